#include "views/code_pattern.h"

namespace vorn {

ScanText ScanTextOf(const disasm::InstructionLine& line) {
  ScanText text;
  bool blank_before = false;
  for (int column = disasm::kMnemonicColumn; column < disasm::kLineLength; ++column) {
    char c = line.chars[static_cast<std::size_t>(column)];
    if (c == 0) break;
    if (c == ' ') {
      blank_before = true;
      continue;
    }
    if (blank_before && text.length > 0) text.chars[text.length++] = ' ';
    blank_before = false;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    text.chars[text.length++] = c;
  }
  return text;
}

namespace {

// Greedy, going back to the latest "?" when a plain character fails: the
// answer is the one of trying every split, in time text x pattern at worst.
bool MatchesWhole(std::string_view text, std::string_view pattern) {
  constexpr std::size_t kNone = std::string_view::npos;
  std::size_t t = 0, p = 0;
  std::size_t star = kNone, resume = 0;  // the latest "?" and where its run ends now
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '?') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != kNone) {
      p = star + 1;
      t = ++resume;  // the "?" takes one character more
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '?') ++p;
  return p == pattern.size();
}

// The length of the pattern without a final blank and "?" run: the operand
// field it stands for may be empty, and the text of an instruction without
// operands ends at its mnemonic, with no blank behind it.
std::size_t WithoutEmptyOperands(std::string_view pattern) {
  std::size_t end = pattern.size();
  while (end > 0 && pattern[end - 1] == '?') --end;
  if (end == pattern.size() || end == 0 || pattern[end - 1] != ' ') return pattern.size();
  return end - 1;
}

}  // namespace

bool MatchesPattern(std::string_view text, std::string_view pattern) {
  if (MatchesWhole(text, pattern)) return true;
  const std::size_t shorter = WithoutEmptyOperands(pattern);
  return shorter < pattern.size() && MatchesWhole(text, pattern.substr(0, shorter));
}

}  // namespace vorn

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

// Greedy, going back to the latest "?" when a plain character fails: the
// answer is the one of trying every split, in time text x pattern at worst.
bool MatchesPattern(std::string_view text, std::string_view pattern) {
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

}  // namespace vorn

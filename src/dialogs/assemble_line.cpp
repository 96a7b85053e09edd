#include "dialogs/assemble_line.h"

#include <algorithm>
#include <cctype>

#include "asm/assemble_text.h"
#include "base/strings.h"
#include "console/console.h"
#include "console/messages.h"
#include "dialogs/asm_window.h"
#include "disasm/decoder.h"
#include "state/code_view_state.h"

namespace vorn {
namespace {

// The decoder fills a fixed character array; the text wanted here begins at the mnemonic's column
// and ends at the first zero, or at the array's end if there is none.
std::string TextFromMnemonic(const disasm::InstructionLine& line) {
  const auto first = line.chars.begin() + disasm::kMnemonicColumn;
  const auto end = std::find(first, line.chars.end(), '\0');
  std::string text(first, end);
  SqueezeBlanks(text);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The pattern is stored in lower case and cut to leave room for a terminating zero, on which
// TextPatternOf relies to find its end.
void SetTextPattern(SearchState& search, std::string_view text) {
  search.text_pattern.fill('\0');
  const std::size_t n = std::min(text.size(), search.text_pattern.size() - 1);
  for (std::size_t i = 0; i < n; ++i) {
    search.text_pattern[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
  }
}

std::string TextPatternOf(const SearchState& search) {
  const auto end = std::find(search.text_pattern.begin(), search.text_pattern.end(), '\0');
  return {search.text_pattern.begin(), end};
}

}  // namespace

DefaultAsmLine DecodeDefaultLine(const disasm::DecoderState& decoder, std::span<const std::uint8_t> offered,
                                 std::uint32_t address, std::int32_t base_offset) {
  // Bytes past the offered ones read as zeros, so the decoded length can exceed what was offered;
  // StepAsmLine checks for that before it copies.
  std::array<std::uint8_t, disasm::kDecodeReach> padded{};
  std::copy_n(offered.begin(), std::min(offered.size(), padded.size()), padded.begin());
  disasm::DecoderState state = decoder;
  state.last_first_byte = 0;  // a prefix line above does not carry its sizes into this one
  disasm::SyncOperandSizes(state);
  state.quiet_immediates = 1;
  disasm::InstructionLine line;
  const disasm::DecodeSource source{padded.data(), address, address, base_offset};
  DefaultAsmLine result;
  result.length = disasm::DecodeInstruction(state, line, source, nullptr, disasm::TopLevel::kYes);
  result.text = TextFromMnemonic(line);
  return result;
}

AsmLineStep StepAsmLine(std::string& text, const AsmLineInput& input, SearchState& search, AsmOutput out) {
  if (input.text_search_allowed && text.find('?') != std::string::npos) {
    SetTextPattern(search, text);
    return {AsmLineOutcome::kTextSearch, 0, {}};
  }
  if (text.empty()) return {AsmLineOutcome::kEmpty, 0, {}};
  const DefaultAsmLine* original = input.default_line;
  if (original != nullptr && text == original->text && original->length > 0 &&
      static_cast<std::size_t>(original->length) <= std::min(input.offered.size(), out.size())) {
    std::copy_n(input.offered.begin(), original->length, out.begin());
    return {AsmLineOutcome::kAssembled, original->length, {}};
  }
  const assembler::AsmResult result = assembler::AssembleInPlace(text, input.target);
  if (!result.ok()) return {AsmLineOutcome::kError, 0, result.message()};
  std::copy(result.code().begin(), result.code().end(), out.begin());
  return {AsmLineOutcome::kAssembled, result.length(), {}};
}

int AssembleLine(Console& console, const AsmLineParts& parts, std::span<const std::uint8_t> offered,
                 std::uint32_t address, int row_offset, AsmOutput out) {
  std::fill_n(out.begin(), 4, 0);
  const bool from_code_view = parts.in_code_view;
  DefaultAsmLine original;
  std::string text;
  if (!offered.empty()) {
    original = DecodeDefaultLine(parts.decoder, offered, address, parts.base_offset);
    text = original.text;
  } else if (from_code_view && !parts.assembled_into_pattern) {
    text = TextPatternOf(parts.search);
  }
  const AsmLineInput input{{parts.decoder.default_size, address, parts.base_offset},
                           offered,
                           offered.empty() ? nullptr : &original,
                           from_code_view};
  for (;;) {
    if (!AsmWindow(console, text, row_offset, kAsmHelpSection)) return 0;
    const AsmLineStep step = StepAsmLine(text, input, parts.search, out);
    switch (step.outcome) {
      case AsmLineOutcome::kAssembled: return step.count;
      case AsmLineOutcome::kTextSearch:
        console.PushKey(kTextSearchKey);
        console.PushKey(key::kEsc);
        return 0;
      case AsmLineOutcome::kEmpty: console.PushKey(key::kEnter); return 0;
      case AsmLineOutcome::kError: ShowError(console, step.message); break;
    }
  }
}

}  // namespace vorn

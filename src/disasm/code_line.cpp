#include "disasm/code_line.h"

#include <cstring>

#include "base/hex_text.h"

namespace vorn::disasm {

uint16_t BuildCodeLine(DecoderState& state, InstructionLine& line, const DecodeSource& source,
                       ReferenceList* references) {
  line.Clear();
  const uint32_t shown_offset = source.file_offset + static_cast<uint32_t>(source.base_offset);
  HexValueToText(shown_offset, line.chars.data() + kOffsetColumn, 4);
  line.chars[kColonColumn] = ':';
  if (source.file_offset >= source.file_length) return 1;
  SyncOperandSizes(state);
  return DecodeInstruction(state, line, source, references, TopLevel::kYes);
}

CodeLineText DumpText(const InstructionLine& line) {
  // Everything behind the text is zero or blank, so the end is found from the
  // back, eight zero bytes at a time where it can.
  const char* chars = line.chars.data();
  int end = kLineLength;
  for (std::uint64_t word = 0; end - 8 >= kOffsetColumn; end -= 8) {
    std::memcpy(&word, chars + end - 8, sizeof word);
    if (word != 0) break;
  }
  while (end > kOffsetColumn && (chars[end - 1] == 0 || chars[end - 1] == ' ')) --end;
  CodeLineText text;
  for (int column = kOffsetColumn; column < end; ++column) {
    const char c = chars[column];
    text.chars[static_cast<std::size_t>(column - kOffsetColumn)] = c == 0 ? ' ' : c;
  }
  text.length = static_cast<std::size_t>(end - kOffsetColumn);
  return text;
}

}  // namespace vorn::disasm

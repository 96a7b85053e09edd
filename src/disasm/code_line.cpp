#include "disasm/code_line.h"

#include "disasm/hex_text.h"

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
  CodeLineText text;
  for (int column = kOffsetColumn; column < kLineLength; ++column) {
    const char c = line.chars[static_cast<std::size_t>(column)];
    const std::size_t position = static_cast<std::size_t>(column - kOffsetColumn);
    text.chars[position] = c == 0 ? ' ' : c;
    if (c != 0 && c != ' ') text.length = position + 1;
  }
  return text;
}

}  // namespace vorn::disasm

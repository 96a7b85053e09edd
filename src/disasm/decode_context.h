// What the operand forms and prefix rules share during one decode.
#pragma once

#include <algorithm>
#include <cstdint>

#include "disasm/decoder_state.h"
#include "disasm/references.h"

namespace vorn::disasm {

// Blanks in columns 41-47, then the name over them without a terminator.
inline void WriteMnemonic(InstructionLine& line, const char* name) {
  char* field = line.chars.data() + kMnemonicColumn;
  std::fill_n(field, kMnemonicWidth, ' ');
  for (char* end = line.chars.data() + kLineLength - 1; *name != 0 && field < end;) *field++ = *name++;
}

struct DecodeContext {
  DecoderState& state;
  InstructionLine& line;
  const DecodeSource& source;
  ReferenceList* references;

  // File offset of a byte of this instruction.
  uint32_t FileOffsetOf(const uint8_t* byte) const {
    return source.file_offset + static_cast<uint32_t>(byte - source.bytes);
  }
};

}  // namespace vorn::disasm

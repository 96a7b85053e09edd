// What the operand forms and prefix rules share during one decode.
#pragma once

#include <cstdint>

#include "disasm/decoder_state.h"
#include "disasm/references.h"

namespace vorn::disasm {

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

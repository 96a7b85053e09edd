// The operand forms of the opcode maps: each reads the bytes after its opcode,
// writes the operands at column 48 and returns the instruction's length from
// the (last) opcode byte, or 0 for an invalid encoding.
#pragma once

#include <cstdint>

#include "disasm/decode_context.h"
#include "disasm/opcode_map.h"

namespace vorn::disasm {

// Runs the form of an opcode that is no prefix and no 0F escape; opcode points
// at the (last) opcode byte. The ModRM and SIB fields of the decoder state
// must already hold the two bytes after it.
uint16_t RunOperandForm(DecodeContext& context, const uint8_t* opcode, OperandForm form);

}  // namespace vorn::disasm

// The operand forms of the opcode maps: each reads the bytes after its opcode,
// writes the operands at column 48 and returns the instruction's length from
// the (last) opcode byte, or 0 for an invalid encoding.
#pragma once

#include <cstdint>

#include "disasm/decode_context.h"
#include "disasm/opcode_map.h"

namespace vorn::disasm {

// Runs the form of an opcode, an operand form or one of the decoder's own
// (the prefixes and 0F), with one indirect call; opcode points at the (last)
// opcode byte. The ModRM and SIB fields of the decoder state must already
// hold the two bytes after it. An invalid encoding gives one byte of "???  ".
uint16_t RunForm(DecodeContext& context, const uint8_t* opcode, OperandForm form);

}  // namespace vorn::disasm

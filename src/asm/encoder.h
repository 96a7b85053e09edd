// The instruction encoder: the parsed line and its operands in, machine code
// out.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "asm/asm_operand.h"
#include "asm/encoding.h"

namespace vorn::assembler {

// Encodes the line that ParseLine parsed into op1..op3 for the code size and
// address of target. Returns the number of bytes written to output (1 to
// 15), or an error code (kInvalidOperand .. kSizeMismatch); on an error
// output is left untouched.
int EncodeInstruction(std::string_view line, const AsmOperand& op1, const AsmOperand& op2, const AsmOperand& op3,
                      std::span<uint8_t, kMaxInstructionLength> output, const AsmTarget& target);

}  // namespace vorn::assembler

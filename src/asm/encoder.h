// The instruction encoder: the parsed line and its operands in, machine code
// out.
#pragma once

#include <string_view>

#include "asm/asm_operand.h"
#include "asm/encoding.h"

namespace vorn::assembler {

// Encodes the line that ParseLine parsed into parsed for the code size and
// address of target: 1 to 15 bytes, or the error (kInvalidOperand ..
// kSizeMismatch) and the operand it concerns.
AsmResult EncodeInstruction(std::string_view line, const ParsedLine& parsed, const AsmTarget& target);

}  // namespace vorn::assembler

// A crypt line from its text: the assembler's parser reads it, the crypt
// compiler takes what the parser found.
#pragma once

#include <string>
#include <string_view>

#include "asm/asm_operand.h"
#include "crypt/crypt_compile.h"
#include "crypt/crypt_program.h"

namespace vorn::crypt {

// What the crypt compiler needs of one operand record of the parser: an 8-
// or 16-bit general register, a number written outside brackets without a
// size keyword, nothing, or anything else with the size the parser gave it.
CryptOperand CryptOperandOf(const assembler::AsmOperand& operand);

// Parses text with the assembler's parser, which turns it to lower case in
// place (so that after an error the user sees what was read), and takes the
// line into the program on line (0-based) when it compiles. On any result
// but kDone the program is untouched.
CryptLineResult CompileCryptLine(CryptProgram& program, std::string& text, int line);

inline constexpr std::string_view kLineTooLongMessage = "Line too long: at most 15 characters";

// The message for a refused line: the assembler's, or that the line is too
// long to keep; empty for kDone.
constexpr std::string_view CryptLineMessage(CryptLineResult result) {
  if (result == CryptLineResult::kLineTooLong) return kLineTooLongMessage;
  return assembler::AsmMessage(static_cast<assembler::AsmError>(result));
}

}  // namespace vorn::crypt

// The assembler line's parser: the rep prefix, the mnemonic word and up to
// three operands, each into one AsmOperand record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "asm/asm_operand.h"

namespace vorn::assembler {

// Clears parsed, turns line into lower case in place and parses it into
// parsed. Returns nothing, or for a line the grammar refuses kInvalidOperand
// and the operand being read (kNone for the rep prefix or what follows a
// third operand).
// In 64-bit code (code_size 64) the names, size keywords and address forms
// of that code are read too, and numbers take 64 bits.
std::optional<AsmFault> ParseLine(std::string& line, ParsedLine& parsed, uint16_t code_size = 16);

// The mnemonic word of a parsed line: the first word, or the second when
// the line starts with a rep prefix. A word ends at a blank.
std::string_view MnemonicWord(std::string_view line, RepPrefix rep);

}  // namespace vorn::assembler

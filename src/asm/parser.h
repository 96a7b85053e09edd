// The assembler line's parser: the rep prefix, the mnemonic word and up to
// three operands, each into one AsmOperand record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "asm/asm_operand.h"

namespace vorn::assembler {

// Clears parsed, turns line into lower case in place and parses it into
// parsed. Returns nothing, or for a line the grammar refuses kInvalidOperand
// and the operand being read (kNone for the rep prefix or what follows a
// third operand).
std::optional<AsmFault> ParseLine(std::string& line, ParsedLine& parsed);

// The mnemonic word of a parsed line: the first word, or the second when
// the line starts with a rep prefix. A word ends at a blank.
std::string_view MnemonicWord(std::string_view line, RepPrefix rep);

}  // namespace vorn::assembler

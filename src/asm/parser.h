// The assembler line's parser: the rep prefix, the mnemonic word and up to
// three operands, each into one AsmOperand record.
#pragma once

#include <string>
#include <string_view>

#include "asm/asm_operand.h"

namespace vorn::assembler {

// Clears the three records, turns line into lower case in place and parses
// it. Returns 0, or kInvalidOperand (-1) for a line the grammar refuses.
int ParseLine(std::string& line, AsmOperand& op1, AsmOperand& op2, AsmOperand& op3);

// The mnemonic word of a parsed line: the first word, or the second when
// the line starts with a rep prefix (rep_code != 0). A word ends at a blank.
std::string_view MnemonicWord(std::string_view line, int rep_code);

}  // namespace vorn::assembler

// The instruction-text search's matching: the text of a decoded line as the
// search compares it, and the pattern with "?" for any run of characters.
#pragma once

#include <array>
#include <string_view>

#include "disasm/decoder_state.h"

namespace vorn {

// The mnemonic and operands of a line (from column 41 to the terminator),
// each run of blanks made one blank, in lower case, without the blank the
// mnemonic field leaves behind an instruction without operands.
struct ScanText {
  std::array<char, disasm::kLineLength> chars{};
  std::size_t length = 0;

  std::string_view View() const { return {chars.data(), length}; }
};
ScanText ScanTextOf(const disasm::InstructionLine& line);

// Whether the whole text matches the whole pattern: "?" matches any run of
// characters, none included; every other character matches itself. A blank
// and "?" that end the pattern also match no operands at all ("retn ?"
// matches "retn" as well as "retn 00004").
bool MatchesPattern(std::string_view text, std::string_view pattern);

}  // namespace vorn

// One instruction from its text: what the code editor, the pattern entry and
// the batch mode call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "asm/asm_result.h"
#include "asm/encoding.h"

namespace vorn::assembler {

// Parses and encodes text (any case; runs of blanks count as one, as the
// assembler window leaves them) for target.
AsmResult AssembleText(std::string_view text, const AsmTarget& target);

// The same on a line the caller lets it change (lower case, blanks
// squeezed), without a copy.
AsmResult AssembleInPlace(std::string& line, const AsmTarget& target);

inline AsmResult AssembleText(std::string_view text, uint16_t code_size, uint32_t address, int32_t base_offset = 0) {
  return AssembleText(text, AsmTarget{code_size, address, base_offset});
}

}  // namespace vorn::assembler

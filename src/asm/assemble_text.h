// One instruction from its text: what the code editor, the pattern entry and
// the batch mode call.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "asm/asm_operand.h"
#include "asm/encoding.h"

namespace vorn::assembler {

struct AsmResult {
  int status = 0;  // the number of bytes (1..15), or an error code
  std::array<uint8_t, kMaxInstructionLength> bytes{};

  bool ok() const { return status > 0; }
  std::span<const uint8_t> code() const { return {bytes.data(), ok() ? static_cast<std::size_t>(status) : 0u}; }
  std::string_view message() const { return AsmMessage(status); }
};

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

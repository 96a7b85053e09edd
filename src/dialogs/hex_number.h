// The typed hexadecimal numbers of the Goto line and the Base dialog: an
// optional sign, then digits read as an unsigned 32-bit magnitude (a number
// beyond 32 bits counts as FFFFFFFF). Reading stops at the first character
// that is not a digit.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorn {

struct HexNumber {
  char sign = 0;  // '+', '-' or 0 when none was typed
  std::uint32_t magnitude = 0;

  // The number as a 32-bit value, wrapping: "-1" is FFFFFFFF, "-80000000" 80000000.
  std::uint32_t Wrapped() const { return sign == '-' ? 0u - magnitude : magnitude; }
};

HexNumber ReadHexNumber(std::string_view text);

}  // namespace vorn

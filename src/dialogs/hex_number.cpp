/*
 * Splits typed text into a sign and a magnitude; text without leading digits, even a lone sign,
 * gives magnitude 0.
 */
#include "dialogs/hex_number.h"

#include "base/hex_text.h"

namespace vorn {

HexNumber ReadHexNumber(std::string_view text) {
  HexNumber number;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    number.sign = text[0];
    text.remove_prefix(1);
  }
  std::uint64_t value = 0;
  for (char c : text) {
    const int digit = HexDigitValue(c);
    if (digit < 0) break;
    value = value * 16 + static_cast<std::uint64_t>(digit);
    // Tested after each digit, so the 64-bit value stays below 2^36 and cannot overflow: 100000000
    // is capped at its ninth digit.
    if (value > 0xFFFFFFFF) {
      value = 0xFFFFFFFF;
      break;
    }
  }
  number.magnitude = static_cast<std::uint32_t>(value);
  return number;
}

}  // namespace vorn

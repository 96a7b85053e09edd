// Upper-case hexadecimal digits of little-endian numbers.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vorn {

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// The value of a hexadecimal digit in either case; -1 for any other character.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The two digits of every byte value, side by side: the decoder and the
// dumps write millions of them, a pair at a time.
inline constexpr struct HexPairs {
  char digits[256][2];
  constexpr HexPairs() : digits() {
    for (int b = 0; b < 256; ++b) {
      digits[b][0] = kHexDigits[b >> 4];
      digits[b][1] = kHexDigits[b & 0x0F];
    }
  }
} kHexPairs;

// Writes 2 * count digits of the count-byte little-endian number at source,
// most significant digit first, without a terminator. The digits are filled in
// from the end of the destination backwards while the source is read
// forwards, which is what turns little-endian bytes into a readable number.
constexpr void HexToText(const uint8_t* source, char* destination, int count) {
  char* digit = destination + 2 * count;
  for (int i = 0; i < count; ++i) {
    const char* pair = kHexPairs.digits[source[i]];
    digit -= 2;
    if (std::is_constant_evaluated()) {
      digit[0] = pair[0];
      digit[1] = pair[1];
    } else {
      std::memcpy(digit, pair, 2);
    }
  }
}

// The same digits for a value held in a register: 2 * count digits of the low
// count (1..4) bytes of value.
constexpr void HexValueToText(uint32_t value, char* destination, int count) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  HexToText(bytes, destination, count);
}

}  // namespace vorn

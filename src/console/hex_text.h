// Bytes to upper-case hexadecimal digits.
#pragma once

#include <cstdint>

namespace vorn {

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// Writes 2 * count digits. The source is read forwards and the digits are
// filled in from the end backwards, so a little-endian number comes out most
// significant digit first.
inline void HexToText(const std::uint8_t* source, char* destination, int count) {
  char* out = destination + 2 * count;
  for (int i = 0; i < count; ++i) {
    *--out = kHexDigits[source[i] & 0xF];
    *--out = kHexDigits[source[i] >> 4];
  }
}

// The eight digits of a 32-bit value.
inline void HexToText32(std::uint32_t value, char* destination) {
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                 static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
  HexToText(bytes, destination, 4);
}

}  // namespace vorn

// The map of every byte to its upper-case form, shared by the search, the
// settings reader and the Code view's marker keys. Besides the ASCII letters
// it folds the lower-case Cyrillic letters of code page 866; 0xF1 (the
// lower-case io) is left as it is.
#pragma once

#include <array>
#include <cstdint>

namespace vorn {

inline constexpr std::array<std::uint8_t, 256> kUpperCaseTable = [] {
  std::array<std::uint8_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    int upper = byte;
    if (byte >= 0x61 && byte <= 0x7A) upper = byte - 0x20;  // a..z
    if (byte >= 0xA0 && byte <= 0xAF) upper = byte - 0x20;  // code page 866 a..p
    if (byte >= 0xE0 && byte <= 0xEF) upper = byte - 0x50;  // code page 866 r..ya
    table[byte] = static_cast<std::uint8_t>(upper);
  }
  return table;
}();

static_assert(kUpperCaseTable['a'] == 'A' && kUpperCaseTable['z'] == 'Z');
static_assert(kUpperCaseTable[0xA0] == 0x80 && kUpperCaseTable[0xAF] == 0x8F);
static_assert(kUpperCaseTable[0xE0] == 0x90 && kUpperCaseTable[0xEF] == 0x9F);
static_assert(kUpperCaseTable[0xF1] == 0xF1 && kUpperCaseTable['{'] == '{');

}  // namespace vorn

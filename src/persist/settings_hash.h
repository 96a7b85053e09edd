// The 16-bit hash by which the settings file's keywords and value words are
// recognised. The program keeps only the hashes; any word with the same hash
// is read as the same keyword.
//
//   word   the longest run of ASCII letters and digits, upper-cased
//   units  (length + 1) / 2 little-endian 16-bit units; an odd length puts a
//          zero byte into the high half of the last unit
//   hash   XOR over unit i rotated right by (units - 1 - i) mod 16 bits
//
// "Beep": units 4542h, 5045h -> (4542h ror 1) ^ 5045h = 22A1h ^ 5045h = 72E4h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "search/upper_case_table.h"

namespace vorn {

constexpr bool IsWordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The hash of a whole word; the empty word hashes to 0, which no entry has.
constexpr std::uint16_t WordHash(std::string_view word) {
  const std::size_t units = (word.size() + 1) / 2;
  std::uint16_t hash = 0;
  for (std::size_t i = 0; i < units; ++i) {
    const unsigned low = kUpperCaseTable[static_cast<std::uint8_t>(word[2 * i])];
    const unsigned high = 2 * i + 1 < word.size() ? kUpperCaseTable[static_cast<std::uint8_t>(word[2 * i + 1])] : 0;
    const unsigned unit = low | high << 8;
    const unsigned shift = static_cast<unsigned>((units - 1 - i) % 16);
    hash ^= static_cast<std::uint16_t>((unit >> shift | unit << (16 - shift)) & 0xFFFF);
  }
  return hash;
}

struct SettingsWord {
  std::uint16_t hash = 0;
  std::size_t next = 0;  // position after the word and the blanks behind it
};

// Hashes the word at the start of text.
SettingsWord SettingsHash(std::string_view text);

}  // namespace vorn

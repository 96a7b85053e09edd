// The settings hash. The expected values come from a separate implementation
// of the rule (tests/persist/tools/find_setting_words.py), not from this code.
#include <gtest/gtest.h>

#include <string>

#include "persist/settings_hash.h"

namespace vorn {
namespace {

TEST(WordHash, MatchesAnIndependentImplementation) {
  struct Case {
    std::string_view word;
    std::uint16_t hash;
  };
  const Case cases[] = {
      {"", 0x0000},     // no word: matches nothing
      {"A", 0x0041},    // one unit, zero high byte
      {"a", 0x0041},    // upper-cased first
      {"AB", 0x4241},   // one full unit, not rotated
      {"ABC", 0xA163},  // odd length: last unit holds C and a zero byte
      {"abc", 0xA163},
      {"0123456789", 0x6A9B},
      {"Beep", 0x72E4},
      {"On", 0x4E4F},
      {"Off", 0xA361},
      // 32 characters: 16 units, the first rotated by 15.
      {"X1234567890123456789012345678901", 0xBA6A},
      // 52 characters: 26 units, the rotation wraps around at 16.
      {"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", 0xC7EA},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNO"
       "PQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDE",
       0x5DF1},
  };
  for (const Case& c : cases) EXPECT_EQ(WordHash(c.word), c.hash) << '"' << c.word << '"';
}

TEST(SettingsHash, TakesTheLongestRunOfLettersAndDigitsAndSkipsBlanks) {
  struct Case {
    std::string_view text;
    std::string_view word;
    std::size_t next;
  };
  const Case cases[] = {
      // clang-format off
      {"Beep = On", "Beep", 5},
      {"Beep=On", "Beep", 4},
      {"beep \t =", "Beep", 7},
      {"Color9x = 1", "Color9x", 8},
      {"Beep_x = 1", "Beep", 4},   // "_" ends the word
      {"Off ; note", "Off", 4},
      {"= On", "", 0},
      {"", "", 0},
      {"Step  ", "Step", 6},       // blanks up to the end
      {"\xE0\xE1 = 1", "", 0},     // Cyrillic letters are not word characters
      // clang-format on
  };
  for (const Case& c : cases) {
    const SettingsWord got = SettingsHash(c.text);
    EXPECT_EQ(got.hash, WordHash(c.word)) << '"' << c.text << '"';
    EXPECT_EQ(got.next, c.next) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace vorn

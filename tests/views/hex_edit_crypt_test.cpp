// The crypt program in the hex editor: SetCry (F8) opens the crypt window,
// Crypt (F7) runs the program on the unit at the cursor of the page copy and
// moves on, and only Update writes what it changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "views/view_fixture.h"

namespace vorn {
namespace {

using test::TempDir;
using HexEditCryptTest = test::ViewFixture;

constexpr int Digits(std::uint32_t i) { return 13 + 3 * static_cast<int>(i % 16); }

std::vector<KeyCode> Keys(std::vector<KeyCode> keys, const std::string& text) {
  for (unsigned char c : text) keys.push_back(c);
  return keys;
}
std::vector<KeyCode> Then(std::vector<KeyCode> keys, const std::vector<KeyCode>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// F3 (Edit), F8 (SetCry), a one-line program typed on line 1, Esc for
// line 2 and Esc to leave the window: 14 keys for "xor al,55".
std::vector<KeyCode> EnterProgram(const std::string& line) {
  return Then(Keys({key::kF3, key::kF8}, line), {key::kEnter, key::kEsc, key::kEsc});
}

TEST_F(HexEditCryptTest, CryptChangesTheCopyOnlyUntilUpdate) {
  OpenPattern("c.bin", 100);
  const std::vector<KeyCode> program = EnterProgram("xor al,55");
  const std::size_t first_crypt = program.size();
  RunHex(Then(program, {key::kF7, key::kF7, key::kF7, key::kEsc}));
  EXPECT_EQ(Bytes(), TempDir::PatternBytes(0, 100));  // Esc: nothing written

  const testing::Snapshot& done = AtKey(first_crypt + 3);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint8_t want = TempDir::Pattern(i) ^ 0x55;
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", want);
    EXPECT_EQ(done.RowText(1, Digits(i), 2), digits) << i;
    EXPECT_EQ(done.At(1, Digits(i)).attr, Color(kColorChanged)) << i;
  }
  EXPECT_EQ(done.At(1, Digits(3)).attr, Color(kColorNormal));
  EXPECT_EQ(done.cursor_col, Digits(3));  // on the fourth byte
  EXPECT_EQ(state.crypt.program.line_count, 1);
}

TEST_F(HexEditCryptTest, UpdateWritesWhatTheProgramChanged) {
  OpenPattern("c.bin", 100);
  RunHex(Then(EnterProgram("xor al,55"), {key::kF7, key::kF7, key::kF9}));
  std::vector<std::uint8_t> want = TempDir::PatternBytes(0, 100);
  want[0] ^= 0x55;
  want[1] ^= 0x55;
  EXPECT_EQ(Bytes(), want);
}

// Backward, the program walks to the start of the page and stays there.
TEST_F(HexEditCryptTest, BackwardUnitsMoveTheCursorBack) {
  OpenPattern("c.bin", 100);
  const std::vector<KeyCode> keys =
      Then(Keys({key::kF3, key::kF8}, "neg al"), {key::kEnter, key::kEsc, key::kF3, key::kEsc, key::kRight, key::kRight,
                                                  key::kRight, key::kRight, key::kF7, key::kF7, key::kF7, key::kF9});
  RunHex(keys);
  std::vector<std::uint8_t> want = TempDir::PatternBytes(0, 100);
  for (int i = 0; i < 3; ++i)
    want[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(-want[static_cast<std::size_t>(i)]);
  EXPECT_EQ(Bytes(), want);
  EXPECT_EQ(AtKey(keys.size() - 1).cursor_col, Digits(0));
}

// With no program yet, Crypt opens the window; the unit is not touched.
TEST_F(HexEditCryptTest, CryptOnAnEmptyProgramOpensTheWindow) {
  OpenPattern("c.bin", 100);
  const std::vector<KeyCode> keys =
      Then(Keys({key::kF3, key::kF7}, "neg al"), {key::kEnter, key::kEsc, key::kEsc, key::kF7, key::kF9});
  RunHex(keys);
  EXPECT_NE(AtKey(2).RowText(3, 0, 80).find("[F2:Byte/F3:Forward ]"), std::string::npos);
  std::vector<std::uint8_t> want = TempDir::PatternBytes(0, 100);
  want[0] = static_cast<std::uint8_t>(-want[0]);  // once: by the second F7
  EXPECT_EQ(Bytes(), want);
}

TEST_F(HexEditCryptTest, ADivisionErrorLeavesTheCursorAndTheByte) {
  OpenPattern("c.bin", 100);
  const std::vector<KeyCode> keys = Then(EnterProgram("div bl"), {key::kF7, key::kEsc, key::kF9});
  RunHex(keys);
  EXPECT_NE(AtKey(keys.size() - 2).RowText(12, 0, 80).find("Divide by 0"), std::string::npos);
  EXPECT_EQ(AtKey(keys.size() - 1).cursor_col, Digits(0));
  EXPECT_EQ(Bytes(), TempDir::PatternBytes(0, 100));
}

}  // namespace
}  // namespace vorn

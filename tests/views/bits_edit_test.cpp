// The bits editor on a byte, a word and a double word of a copy.
#include "views/bits_edit.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_fixture.h"
#include "views/view_fixture.h"

namespace vorn {
namespace {

using testing::Snapshot;

constexpr int kRow = 12;     // the one content row of a centred window on 25 rows
constexpr int kColumn = 17;  // CenterColumn(46) on 80 columns
constexpr std::uint8_t kNormal = 0x70, kChanged = 0x7F;

class BitsEditTest : public ::testing::Test {
 protected:
  // Runs the editor on bytes with the keys; returns the step it gave.
  std::uint32_t Run(std::vector<std::uint8_t>& bytes, BitsWidth width, std::uint32_t index, std::uint32_t valid,
                    const std::vector<KeyCode>& keys) {
    terminal.PushKeys(keys);
    const std::uint32_t step = BitsEdit(console, bytes, width, index, valid);
    EXPECT_EQ(terminal.KeysLeft(), 0u);
    return step;
  }
  std::string Line(const Snapshot& s) const { return s.RowText(kRow, kColumn, 46); }
  // The cursor's column in the edit line.
  int Cursor(const Snapshot& s) const { return s.cursor_col - kColumn; }

  testing::RecordingTerminal terminal{25, 80};
  Console console{terminal};
};

TEST_F(BitsEditTest, ByteShowsItsBitsAndF2InvertsOne) {
  std::vector<std::uint8_t> bytes{0x41, 0x99};
  EXPECT_EQ(Run(bytes, BitsWidth::kByte, 0, 2, {key::kF2, key::kF9}), 1u);
  const Snapshot& start = terminal.at_take.at(0);
  EXPECT_EQ(Line(start), std::string(27, ' ') + "01000001 \xDD 41      ");
  EXPECT_EQ(Cursor(start), 27);
  EXPECT_EQ(start.cursor_row, kRow);
  const Snapshot& inverted = terminal.at_take.at(1);
  EXPECT_EQ(Line(inverted).substr(27, 13), "11000001 \xDD C1");
  for (int col = 0; col < 46; ++col) {
    const bool changed = col == 27 || col == 38;  // the first bit and the high hex digit
    EXPECT_EQ(inverted.At(kRow, kColumn + col).attr, changed ? kChanged : kNormal) << col;
  }
  EXPECT_EQ(Cursor(inverted), 28);
  EXPECT_EQ(bytes[0], 0xC1);
  EXPECT_EQ(bytes[1], 0x99);
  EXPECT_EQ(console.windows_open(), 0);
}

TEST_F(BitsEditTest, WordShowsTheHighByteOnTheLeft) {
  std::vector<std::uint8_t> bytes{0x34, 0x12};
  EXPECT_EQ(Run(bytes, BitsWidth::kWord, 0, 2, {key::kEsc}), 0u);
  const Snapshot& start = terminal.at_take.at(0);
  EXPECT_EQ(Line(start), std::string(18, ' ') + "00010010 00110100 \xDD 1234    ");
  EXPECT_EQ(Cursor(start), 18);
}

TEST_F(BitsEditTest, DwordEditsAllFourBytesLittleEndian) {
  std::vector<std::uint8_t> bytes{0x78, 0x56, 0x34, 0x12};
  // Home, then "1" over the top bit of byte 3 and End, "0" over bit 0 of byte 0.
  EXPECT_EQ(Run(bytes, BitsWidth::kDword, 0, 4, {key::kEnd, '1', key::kHome, '1', key::kEnter}), 4u);
  EXPECT_EQ(Line(terminal.at_take.at(0)).substr(0, 35), "00010010 00110100 01010110 01111000");
  EXPECT_EQ(Line(terminal.at_take.at(0)).substr(36, 10), "\xDD 12345678");
  EXPECT_EQ(Cursor(terminal.at_take.at(2)), 34);  // Right on 34 stays there
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x79, 0x56, 0x34, 0x92}));
}

TEST_F(BitsEditTest, DwordOnTheLastThreeValidBytesIsRefused) {
  std::vector<std::uint8_t> bytes{1, 2, 3, 0};
  EXPECT_EQ(Run(bytes, BitsWidth::kDword, 7, 10, {}), 0u);
  EXPECT_EQ(terminal.beeps(), 1);
  EXPECT_EQ(terminal.shows(), 0);  // nothing opened
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3, 0}));
}

TEST_F(BitsEditTest, EscAfterChangesLeavesTheBytes) {
  std::vector<std::uint8_t> bytes{0x41};
  EXPECT_EQ(Run(bytes, BitsWidth::kByte, 0, 1, {key::kF2, key::kF2, '1', key::kEsc}), 0u);
  EXPECT_EQ(bytes[0], 0x41);
}

TEST_F(BitsEditTest, OnesFromHomeFillTheByteAndStopOnTheLastColumn) {
  std::vector<std::uint8_t> bytes{0x00};
  std::vector<KeyCode> keys{key::kRight, key::kHome};
  for (int i = 0; i < 8; ++i) keys.push_back('1');
  keys.push_back(key::kLeft);
  keys.push_back(key::kF9);
  EXPECT_EQ(Run(bytes, BitsWidth::kByte, 0, 1, keys), 1u);
  EXPECT_EQ(Cursor(terminal.at_take.at(10)), 34);
  EXPECT_EQ(Cursor(terminal.at_take.at(11)), 33);
  EXPECT_EQ(bytes[0], 0xFF);
}

TEST_F(BitsEditTest, MovesSkipTheBlankBetweenGroupsAndStopAtTheEnds) {
  std::vector<std::uint8_t> bytes{0, 0};
  std::vector<KeyCode> keys{key::kLeft};  // on the first used column: stays
  for (int i = 0; i < 8; ++i) keys.push_back(key::kRight);
  keys.push_back(key::kLeft);
  keys.push_back(key::kEsc);
  Run(bytes, BitsWidth::kWord, 0, 2, keys);
  EXPECT_EQ(Cursor(terminal.at_take.at(1)), 18);
  EXPECT_EQ(Cursor(terminal.at_take.at(8)), 25);
  EXPECT_EQ(Cursor(terminal.at_take.at(9)), 27);  // over the blank at 26
  EXPECT_EQ(Cursor(terminal.at_take.at(10)), 25);
}

TEST_F(BitsEditTest, BackspaceStepsBackAndUndoesThatDigit) {
  std::vector<std::uint8_t> bytes{0x0F};
  // "1" "1" changes the two top bits; Backspace undoes the second; F3 on
  // the first changed one (after Home) gives it back too.
  EXPECT_EQ(Run(bytes, BitsWidth::kByte, 0, 1,
                {key::kBackspace, '1', '1', key::kBackspace, key::kHome, key::kF3, '1', key::kF9}),
            1u);
  EXPECT_EQ(Cursor(terminal.at_take.at(1)), 27);  // Backspace on the first column does nothing
  EXPECT_EQ(Line(terminal.at_take.at(4)).substr(27, 8), "10001111");
  EXPECT_EQ(Cursor(terminal.at_take.at(4)), 28);
  EXPECT_EQ(Line(terminal.at_take.at(6)).substr(27, 8), "00001111");
  EXPECT_EQ(bytes[0], 0x4F);
}

TEST_F(BitsEditTest, OtherKeysBeep) {
  std::vector<std::uint8_t> bytes{0x41};
  EXPECT_EQ(Run(bytes, BitsWidth::kByte, 0, 1, {'2', key::kF9}), 1u);
  EXPECT_EQ(terminal.beeps(), 1);
  EXPECT_EQ(bytes[0], 0x41);
}

// Through the hex editor: Byte on the cursor's byte, Update there moves the
// editor's cursor one byte on, and the editor's Update writes it.
using BitsFromHexEdit = test::ViewFixture;

TEST_F(BitsFromHexEdit, ByteKeyEditsTheCopyAndTheCursorMovesOn) {
  const std::string name = dir.Write("f.bin", {0x41, 0x42, 0x43});
  Open(name);
  RunHex({key::kF3, key::kF4, key::kF2, key::kF9, key::kF6, key::kF9});
  EXPECT_EQ(AtKey(4).cursor_col, 16);  // the editor's cursor on byte 1
  EXPECT_EQ(terminal.beeps(), 1);      // Dword on bytes 1..4 of a 3-byte file
  EXPECT_EQ(test::TempDir::ReadBytes(name), (std::vector<std::uint8_t>{0xC1, 0x42, 0x43}));
}

}  // namespace
}  // namespace vorn

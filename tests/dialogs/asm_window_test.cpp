// The assembler's input window: where it opens, what it edits, and what it
// gives back for Enter and Esc.
#include "dialogs/asm_window.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/console_fixture.h"
#include "console/key_bar.h"

namespace vorn {
namespace {

class AsmWindowTest : public ::testing::Test {
 protected:
  testing::RecordingTerminal terminal_{25, 80};
  Console console_{terminal_};
};

TEST_F(AsmWindowTest, EditsOneLineUnderItsTitleAndSqueezesBlanks) {
  testing::PaintScreen(console_);
  const std::uint8_t flags[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  DrawKeyBar(console_, {"Info  Size  DirectClear ClrReg      Exit        Store Load  ", flags});
  const std::vector<Cell> before = testing::Shown(terminal_);
  std::string line = "nop";
  terminal_.PushText("MOV   AX,  BX");
  terminal_.PushKey(key::kEnter);
  EXPECT_TRUE(AsmWindow(console_, line, 0));
  EXPECT_EQ(line, "MOV AX, BX");  // the parser, not the window, lowers the case

  const testing::Snapshot& first = terminal_.at_take.front();
  // A 70 x 5 image from column 5, row 10: the title over the top line at
  // the left, the field on the middle row.
  EXPECT_EQ(first.RowText(11, 7, 17), "\xC9\xCD Assembler386 \xCD");
  EXPECT_EQ(first.RowText(11, 71, 3), "\xCD\xBB ");
  EXPECT_EQ(first.RowText(12, 9, 4), "nop\xB0");
  EXPECT_EQ(first.At(12, 9).attr, console_.Color(kColorDialogCurrent));
  EXPECT_EQ(first.At(12, 8).attr, console_.Color(kColorDialog));
  EXPECT_EQ(first.At(12, 70).attr, console_.Color(kColorDialogCurrent));  // 62 cells
  EXPECT_EQ(first.At(12, 71).attr, console_.Color(kColorDialog));
  EXPECT_EQ(first.cursor_row, 12);
  EXPECT_EQ(first.cursor_col, 11);  // on the last character
  // The key bar shows no functions while the line is edited.
  EXPECT_EQ(first.RowText(24, 2, 6), "      ");
  EXPECT_EQ(first.At(24, 2).attr, console_.Color(kColorKeyInactive));
  const testing::Snapshot& last = terminal_.at_take.back();
  EXPECT_EQ(last.RowText(12, 9, 14), "MOV   AX,  BX\xB0");
  // Closing gives back what it covered; only the key bar was redrawn.
  const std::vector<Cell> after = testing::Shown(terminal_);
  for (int i = 0; i < 80 * 24; ++i) EXPECT_EQ(after[i], before[i]) << i;
}

TEST_F(AsmWindowTest, EscGivesTheEditedTextBackSqueezedToo) {
  std::string line = "xor  al,55";
  terminal_.PushKeys({key::kEnd, ' ', ' ', 'x', key::kEsc});
  EXPECT_FALSE(AsmWindow(console_, line, 0));
  EXPECT_EQ(line, "xor al,55 x");
}

TEST_F(AsmWindowTest, OpensRowOffsetRowsFromTheCentreAndTakesAtMost62Characters) {
  std::string line(70, 'a');
  terminal_.PushKeys({key::kEnd, 'b', key::kEnter});
  EXPECT_TRUE(AsmWindow(console_, line, -3));
  EXPECT_EQ(line, std::string(62, 'a'));  // cut to the field; no room for "b"
  const testing::Snapshot& first = terminal_.at_take.front();
  EXPECT_EQ(first.RowText(8, 9, 14), " Assembler386 ");
  EXPECT_EQ(first.RowText(9, 9, 62), std::string(62, 'a'));
  EXPECT_EQ(first.cursor_row, 9);
}

}  // namespace
}  // namespace vorn

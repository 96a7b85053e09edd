// Drawing into the screen buffer, geometry and the cursor.
#include "console_fixture.h"

namespace vorn {
namespace {

using testing::Repeat;

// Checks what the console's drawing calls leave on a fake terminal, reading characters with
// RowText and attributes with Attrs, which packs one attribute per byte so that a row can be
// compared with a string literal. The tests often fill the area with a known character first and
// read a cell or more beyond the drawn part, which catches writes that go too far. Drawing calls
// are expected to reach the terminal by themselves. The later tests cover geometry, a terminal
// wider than the buffer, and the cursor.
std::string Attrs(const FakeTerminal& term, int row, int col, int count) {
  std::string s;
  for (int c = col; c < col + count; ++c) s.push_back(static_cast<char>(term.At(row, c).attr));
  return s;
}

TEST(PutCells, ZeroByteIsABlankAndDoesNotEndTheText) {
  FakeTerminal term;
  Console console(term);
  console.FillCells(2, 0, 80, '.', 0x07);
  // The explicit length is needed: a view made from the bare literal would end at the zero byte
  // and lose "cd".
  console.PutCells(2, 10, std::string_view("ab\0cd", 5), 5, 0x1E);
  EXPECT_EQ(term.RowText(2, 9, 7), ".ab cd.");
  EXPECT_EQ(Attrs(term, 2, 9, 7), "\x07\x1E\x1E\x1E\x1E\x1E\x07");
}

TEST(PutCells, RunOnIntoTheNextRowAndStopAtTheEndOfTheBuffer) {
  FakeTerminal term;
  Console console(term);
  // Columns 78 and 79 take "wx"; the cell after column 79 is column 0 of the next row, so "yz"
  // lands there.
  console.PutCells(3, 78, "wxyz", 4, 0x1F);
  EXPECT_EQ(term.RowText(3, 78, 2), "wx");
  EXPECT_EQ(term.RowText(4, 0, 2), "yz");
  console.PutCells(24, 78, "1234", 4, 0x1F);  // past the last cell: dropped
  EXPECT_EQ(term.RowText(24, 78, 2), "12");
  // The dropped "34" must not wrap round to the top of the screen.
  EXPECT_EQ(term.RowText(0, 0, 2), "  ");
}

TEST(PutCells, PaddedAndPerCellAttributeForms) {
  FakeTerminal term;
  Console console(term);
  // Three characters of text in a field of seven: four dots fill the rest, in the same attribute,
  // and column 7 stays as it was.
  console.PutCellsPadded(5, 0, "abc", 3, 7, '.', 0x4E);
  EXPECT_EQ(term.RowText(5, 0, 8), "abc.... ");
  EXPECT_EQ(Attrs(term, 5, 0, 8), "\x4E\x4E\x4E\x4E\x4E\x4E\x4E\x07");

  const std::uint8_t attrs[] = {0x11, 0x22, 0x33};
  // The attribute array runs in step with the text, one entry for each cell written.
  console.PutCellsAttrs(6, 4, "xyz", 3, attrs);
  EXPECT_EQ(term.RowText(6, 4, 3), "xyz");
  EXPECT_EQ(Attrs(term, 6, 4, 3), "\x11\x22\x33");
}

TEST(PutChars, WritesOnlyTheTextAndKeepsAttributes) {
  FakeTerminal term;
  Console console(term);
  console.FillCells(1, 0, 20, 'x', 0x1F);
  // The count is an upper limit, not a field width: three characters are written and the other
  // seven cells keep their x.
  console.PutChars(1, 2, "abc", 10);
  EXPECT_EQ(term.RowText(1, 0, 14), "xxabcxxxxxxxxx");
  EXPECT_EQ(Attrs(term, 1, 0, 14), Repeat(14, '\x1F'));

  // Here a zero byte ends the text, whereas PutCells shows it as a blank and goes on. Columns 2 to
  // 4 therefore still hold the earlier "abc".
  console.PutChars(1, 0, std::string_view("pq\0rs", 5), 5);  // stops at the zero
  EXPECT_EQ(term.RowText(1, 0, 6), "pqabcx");
  console.PutChars(1, 10, "longer text", 3);  // the count limits too
  EXPECT_EQ(term.RowText(1, 8, 7), "xxlonxx");
}

TEST(FillAttr, KeepsCharacters) {
  FakeTerminal term;
  Console console(term);
  console.PutCells(7, 0, "hello", 5, 0x07);
  console.FillAttr(7, 1, 3, 0x5E);
  EXPECT_EQ(term.RowText(7, 0, 5), "hello");
  EXPECT_EQ(Attrs(term, 7, 0, 5), "\x07\x5E\x5E\x5E\x07");
}

TEST(FillThenPutChars, ClearsTheFieldThenWritesTheText) {
  FakeTerminal term;
  Console console(term);
  console.FillCells(8, 0, 80, 'z', 0x07);
  // The width of 6 covers columns 5 to 10; the text takes two of them and the fill character the
  // other four. Columns 4 and 11 show that the neighbours survive.
  console.FillThenPutChars(8, 5, "ab", 6, '\xB0', 0x3F);
  EXPECT_EQ(term.RowText(8, 4, 8), "zab\xB0\xB0\xB0\xB0z");
  EXPECT_EQ(Attrs(term, 8, 4, 8), "\x07\x3F\x3F\x3F\x3F\x3F\x3F\x07");
}

// The indicator bar owns column 0 for 'L' and column 79 for 'R', and clearing must leave that
// column alone. 'P' has no bar, so the full width is cleared.
TEST(ClearLines, ClearsTheContentAreaOfEachIndicatorSetting) {
  struct Case {
    char setting;
    int first_col, width;
  };
  for (const Case& c : {Case{'L', 1, 79}, Case{'P', 0, 80}, Case{'R', 0, 79}}) {
    SCOPED_TRACE(c.setting);
    FakeTerminal term;
    Console console(term);
    console.SetIndicator(c.setting);
    for (int r = 0; r < 25; ++r) console.FillCells(r, 0, 80, '#', 0x07);
    console.ClearLines(3, 2, 0x1B);
    // Rows 3 and 4 are cleared; rows 2 and 5 are checked as well to catch a count that is off by
    // one.
    for (int r = 2; r <= 5; ++r) {
      for (int col = 0; col < 80; ++col) {
        const bool cleared = r >= 3 && r <= 4 && col >= c.first_col && col < c.first_col + c.width;
        EXPECT_EQ(term.At(r, col), (cleared ? Cell{' ', 0x1B} : Cell{'#', 0x07})) << r << "," << col;
      }
    }
  }
}

TEST(Geometry, IsCappedAndFollowsTheIndicatorSetting) {
  FakeTerminal big(90, 150);
  Console capped(big);
  EXPECT_EQ(capped.rows(), 76);
  EXPECT_EQ(capped.cols(), 132);

  struct Case {
    char setting;
    int left, width;
  };
  // A letter other than 'L' and 'P' gives the same layout as 'R': content from column 0, 79 wide.
  for (const Case& c : {Case{'L', 1, 79}, Case{'P', 0, 80}, Case{'X', 0, 79}}) {
    FakeTerminal term;
    Console console(term);
    console.SetIndicator(c.setting);
    EXPECT_EQ(console.left_column(), c.left) << c.setting;
    EXPECT_EQ(console.content_width(), c.width) << c.setting;
  }
  FakeTerminal term;
  Console console(term);
  EXPECT_EQ(console.last_row(), 24);
  EXPECT_EQ(console.content_rows(), 23);
  // Centring is (size - extent) / 2: (25 - 5) / 2 = 10. An extent larger than the screen gives a
  // negative row, which callers have to expect.
  EXPECT_EQ(console.CenterRow(5), 10);
  EXPECT_EQ(console.CenterRow(1), 12);
  EXPECT_EQ(console.CenterRow(30), -2) << "signed, truncating toward zero";
  EXPECT_EQ(console.CenterColumn(48), 16);
  // (80 - 81) / 2 truncates to 0, so one column too many still starts at the left edge.
  EXPECT_EQ(console.CenterColumn(81), 0);
  // Cells are numbered row by row: 2 * 80 + 3.
  EXPECT_EQ(console.CellAddress(2, 3), 163);
}

// The buffer's row length (132) and the terminal's (140) differ here. Using the terminal's width
// to step through the buffer would shift each further row by eight cells.
TEST(Show, MapsBufferRowsOntoAWiderTerminal) {
  FakeTerminal term(30, 140);  // the buffer stops at 132 columns
  Console console(term);
  console.PutCells(1, 130, "abcd", 4, 0x1E);
  EXPECT_EQ(term.RowText(1, 130, 2), "ab");
  EXPECT_EQ(term.RowText(1, 132, 8), Repeat(8, ' ')) << "nothing beyond the buffer's columns";
  EXPECT_EQ(term.RowText(2, 0, 2), "cd");
  console.FillCells(29, 0, 132, '=', 0x07);
  // A full redraw must keep to the buffer's columns too, so column 132 of the last row stays
  // blank.
  console.ShowScreen();
  EXPECT_EQ(term.RowText(29, 0, 132), Repeat(132, '='));
  EXPECT_EQ(term.At(29, 132).ch, ' ');
}

TEST(Cursor, PlacementVisibilityAndShape) {
  FakeTerminal term;
  Console console(term);
  // Hiding takes a flag: false keeps the cursor shape, true also resets it to overwrite. SetCursor
  // makes a hidden cursor visible again.
  console.HideCursor(false);
  EXPECT_FALSE(term.cursor_visible());
  console.SetCursor(4, 9);
  EXPECT_TRUE(term.cursor_visible());
  EXPECT_EQ(term.cursor_row(), 4);
  EXPECT_EQ(term.cursor_col(), 9);
  console.SetCursorShape(true);
  EXPECT_EQ(term.cursor_shape(), CursorShape::kInsert);
  console.HideCursor(false);
  EXPECT_EQ(term.cursor_shape(), CursorShape::kInsert) << "shape kept";
  console.HideCursor(true);
  EXPECT_FALSE(term.cursor_visible());
  EXPECT_EQ(term.cursor_shape(), CursorShape::kOverwrite);
  console.SetCursorShape(true);
  console.SetCursorShape(false);
  EXPECT_EQ(term.cursor_shape(), CursorShape::kOverwrite);
}

}  // namespace
}  // namespace vorn

// The line editor and its framed prompt.
#include <string>

#include "console/string_edit.h"
#include "console_fixture.h"

namespace vorn {
namespace {

using testing::RecordingTerminal;
using testing::Repeat;
using testing::Snapshot;
using namespace key;

// Feeds key scripts to the line editor and checks the returned code, the text it edits in place
// and the picture on the screen. The table covers single editing rules; the tests after it cover
// drawing, insert mode, the help key and the framed prompt AskString. Enter gives 1 and Esc gives
// 0, but the text keeps its changes in both cases. Because the keys are queued before the call, a
// script has to end with a key that ends the edit.
struct EditCase {
  int line;
  const char* text;
  // Both the width of the field and the most characters the text may have; a longer text is cut to
  // it, as "abcdefgh" with 5 becomes "abcde".
  int max;
  // The characters that may be typed; an empty filter accepts the letters used here. A refused
  // character leaves the text alone but still counts as the first key.
  std::string_view filter;
  std::vector<KeyCode> keys;  // the last one ends the edit
  int result;
  const char* want;
};

// text, max, filter | keys | result, text afterwards
const EditCase kEdits[] = {
    {__LINE__, "abcd", 8, {}, {'x', kEnter}, 1, "x"},            // a first character replaces
    {__LINE__, "abcd", 8, {}, {kLeft, 'x', kEnter}, 1, "abxd"},  // cursor starts on the d
    {__LINE__, "abcd", 5, {}, {kEnd, 'x', kEnter}, 1, "abcdx"},
    {__LINE__, "abcd", 5, {}, {kRight, 'x', kEnter}, 1, "abcdx"},
    {__LINE__, "abcd", 4, {}, {kEnd, 'x', kEnter}, 1, "abcd"},  // full: no more
    {__LINE__, "abcd", 4, {}, {kIns, kHome, 'x', kEnter}, 1, "abcd"},
    {__LINE__, "abcd", 8, {}, {kBackspace, kEsc}, 0, "abd"},  // Esc keeps changes
    {__LINE__, "abcd", 8, {}, {'q', 'r', kEsc}, 0, "qr"},
    {__LINE__, "12", 8, kHexFilter, {'g', kUp, 'a', 'F', kEnter}, 1, "aF"},
    {__LINE__, "12", 8, kHexFilter, {'g', kEnd, 'c', kEnter}, 1, "12c"},
    {__LINE__, "7f", 8, kOffsetFilter, {'+', '1', kEnter}, 1, "+1"},
    {__LINE__, "abcd", 8, {}, {kPgDn, kEnter}, 1, ""},
    {__LINE__, "abcd", 8, {}, {kPgUp, 'z', kEnter}, 1, "z"},
    {__LINE__, "abcd", 8, {}, {kLeft, kCtrlEnd, kEnter}, 1, "ab"},  // cursor on the c
    {__LINE__, "abcd", 8, {}, {kHome, kRight, kAltX, kEnter}, 1, "a"},
    {__LINE__, "abcd", 8, {}, {kLeft, kIns, 'x', kEnter}, 1, "abxcd"},
    {__LINE__, "abcd", 8, {}, {kDel, kEnter}, 1, "abc"},
    {__LINE__, "abcd", 8, {}, {kEnd, kDel, kEnter}, 1, "abcd"},
    {__LINE__, "abcd", 8, {}, {kHome, kBackspace, kEnter}, 1, "abcd"},
    {__LINE__, "abcd", 8, {}, {kHome, kDel, kDel, kEnter}, 1, "cd"},
    {__LINE__, "", 8, {}, {'x', 'y', kEnter}, 1, "xy"},
    {__LINE__, "", 8, {}, {kBackspace, kDel, kLeft, kEnter}, 1, ""},
    {__LINE__, "abcd", 8, {}, {kTab, 'x', kEnter}, 1, "abcx"},  // Tab counts as a key
    {__LINE__, "abcd", 8, {}, {kF5, 'x', kEnter}, 1, "xbcd"},   // refused first key: cursor home
    {__LINE__, "abc", 4, {}, {kEnd, 'x', 'y', kEnter}, 1, "abcx"},
    {__LINE__, "ab", 4, {}, {kIns, kEnd, 'x', 'y', 'z', kEnter}, 1, "abxy"},
    {__LINE__, "abcdefgh", 5, {}, {kEnter}, 1, "abcde"},  // kept within the field
};

class StringEditCase : public ::testing::TestWithParam<EditCase> {};

// The first key decides how typing starts. An accepted character replaces the whole text.
// Otherwise the text stays, with the cursor starting on its last character: for "abcd", Left moves
// from the d to the c and x overwrites it, giving "abxd". A refused first key sends the cursor
// home instead, so F5 and x give "xbcd".
TEST_P(StringEditCase, EditsTheText) {
  const EditCase& c = GetParam();
  SCOPED_TRACE(::testing::Message() << __FILE__ << ":" << c.line);
  FakeTerminal term;
  Console console(term);
  // A fresh string for each row, since the editor changes it in place.
  std::string text = c.text;
  term.PushKeys(c.keys);
  EXPECT_EQ(StringEdit(console, 5, 10, text, c.max, c.filter, 0x1E, 0x70), c.result);
  EXPECT_EQ(text, c.want);
  // Keys left over would mean that the edit ended early, which the text alone might not show.
  EXPECT_EQ(term.KeysLeft(), 0u) << "the edit ended on the last key";
  EXPECT_EQ(term.beeps(), 0) << "refused keys do not beep";
}

INSTANTIATE_TEST_SUITE_P(Console, StringEditCase, ::testing::ValuesIn(kEdits));

// The snapshots follow the keys: 0 is the field as opened, 1 after Left, 2 after Ins, 3 after x.
// The final checks read the terminal itself, after Enter.
TEST(StringEdit, DrawsTheFieldAndTheCursor) {
  RecordingTerminal term;
  Console console(term);
  std::string text = "abcd";
  term.PushKeys({kLeft, kIns, 'x', kEnter});
  StringEdit(console, 5, 10, text, 8, {}, 0x1E, 0x70);

  const Snapshot& first = term.at_take.at(0);
  // Eight cells starting at column 10: four characters, then four fill characters. The blanks at
  // columns 9 and 18 lie outside the field.
  EXPECT_EQ(first.RowText(5, 9, 10), " abcd\xB0\xB0\xB0\xB0 ");
  for (int c = 10; c < 18; ++c) EXPECT_EQ(first.At(5, c).attr, 0x1E);
  EXPECT_EQ(first.At(5, 18).attr, 0x07) << "the field ends at max";
  EXPECT_TRUE(first.cursor_visible);
  EXPECT_EQ(first.cursor_row, 5);
  EXPECT_EQ(first.cursor_col, 13) << "on the last character";
  EXPECT_EQ(first.cursor_shape, CursorShape::kOverwrite);

  EXPECT_EQ(term.at_take.at(1).cursor_col, 12);
  EXPECT_EQ(term.at_take.at(2).cursor_shape, CursorShape::kInsert);
  EXPECT_EQ(term.at_take.at(3).RowText(5, 10, 8), "abxcd\xB0\xB0\xB0");
  // The x went in at index 2, and the cursor moved on to index 3, the c that was pushed right.
  EXPECT_EQ(term.at_take.at(3).cursor_col, 13);

  EXPECT_EQ(term.RowText(5, 10, 8), "abxcd\xB0\xB0\xB0");
  for (int c = 10; c < 18; ++c) EXPECT_EQ(term.At(5, c).attr, 0x70) << "done attribute";
  EXPECT_FALSE(term.cursor_visible());
  EXPECT_EQ(term.cursor_shape(), CursorShape::kOverwrite) << "shape reset on leaving";
}

// The first call leaves with insert on. If that carried over, the second would give "abxcd"
// instead of overwriting the c.
TEST(StringEdit, InsertModeStartsOffEveryCall) {
  FakeTerminal term;
  Console console(term);
  std::string text = "abcd";
  term.PushKeys({kIns, kEnter});
  StringEdit(console, 5, 10, text, 8, {}, 0x1E, 0x70);
  term.PushKeys({kLeft, 'x', kEnter});
  StringEdit(console, 5, 10, text, 8, {}, 0x1E, 0x70);
  EXPECT_EQ(text, "abxd");
}

TEST(StringEdit, AltHAsksForTheHelpSection) {
  FakeTerminal term;
  Console console(term);
  std::string text = "abcd";
  term.PushKeys({kAltH, 'x', kEnter});
  StringEdit(console, 5, 10, text, 8, {}, 0x1E, 0x70);
  EXPECT_EQ(term.beeps(), 1) << "no help handler: beep";
  // Unlike a refused key, Alt-H leaves the cursor on the last character.
  EXPECT_EQ(text, "abcx") << "Alt-H was the first key, so x overwrites";

  testing::SeenHelp help;
  console.SetHelpHandler(&help);
  term.PushKeys({kAltH, kEnter});
  StringEdit(console, 5, 10, text, 8, {}, 0x1E, 0x70);
  EXPECT_EQ(help.section, "[StringEdit]");
  // Still 1 from the first call: with a handler set, Alt-H does not beep.
  EXPECT_EQ(term.beeps(), 1);
}

TEST(AskString, EditsInAFramedWindowAndRestoresTheScreen) {
  RecordingTerminal term;
  Console console(term);
  testing::PaintScreen(console);
  // Taken from a painted screen, because on a blank one a window that failed to restore its cells
  // could go unnoticed.
  const std::vector<Cell> before = testing::Shown(term);
  std::string name = "VORN.CRY";
  term.PushKeys({'n', 'e', 'w', kEnter});
  EXPECT_EQ(AskString(console, " Filename for load crypt program ", name), 1);
  EXPECT_EQ(name, "new");
  EXPECT_EQ(testing::Shown(term), before);

  const Snapshot& open = term.at_take.at(0);
  // A 70 x 5 window at the centre; the field is its 62 content columns.
  const int top = 10, left = 5;
  EXPECT_EQ(open.RowText(top + 1, left + 2, 3), "\xC9\xCD\xCD");
  // The title has 33 characters: (70 - 33) / 2 = 18, and the check starts one column earlier to
  // include the frame line on both sides.
  EXPECT_EQ(open.RowText(top + 1, left + 17, 35), "\xCD Filename for load crypt program \xCD");
  EXPECT_EQ(open.RowText(top + 2, left + 2, 66), "\xBA VORN.CRY" + Repeat(54, '\xB0') + " \xBA");
  EXPECT_EQ(open.At(top + 2, left + 4).attr, 0x3F) << "field being edited";
  EXPECT_EQ(open.At(top + 2, left + 3).attr, 0x70) << "window";
  EXPECT_EQ(open.cursor_row, 12);
  // The field starts at column 9 and the cursor stands on the last of the eight characters.
  EXPECT_EQ(open.cursor_col, 9 + 7);
  // The first typed letter replaced the old name, so fill follows "new" directly.
  EXPECT_EQ(term.at_take.at(3).RowText(top + 2, left + 4, 4), "new\xB0");
}

// Backspace removes the A before the cursor, and Esc does not undo it. Callers must therefore go
// by the result, not by whether the name changed.
TEST(AskString, EscReturnsZero) {
  FakeTerminal term;
  Console console(term);
  std::string name = "VORN.SAV";
  term.PushKeys({kBackspace, kEsc});
  EXPECT_EQ(AskString(console, " Filename for savestate ", name), 0);
  EXPECT_EQ(name, "VORN.SV");
  EXPECT_EQ(console.windows_open(), 0);
}

}  // namespace
}  // namespace vorn

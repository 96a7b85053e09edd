// Goto, the Base dialog and the bookmark keys.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/console_fixture.h"
#include "dialogs/base_dialog.h"
#include "dialogs/bookmark_keys.h"
#include "dialogs/goto_offset.h"
#include "support/case_table.h"

namespace vorn {
namespace {

struct GotoCase {
  int line;
  const char* text;
  std::uint32_t current;
  std::int32_t base;
  std::uint32_t length;
  std::uint32_t want;
  GotoStatus status = GotoStatus::kOk;
};

constexpr std::uint32_t kBig = 0xFFFFFFFF;  // a 4 GiB - 1 file: last byte FFFFFFFE
constexpr GotoStatus kOut = GotoStatus::kOutOfFile, kSyntax = GotoStatus::kSyntaxError;

const GotoCase kGotoCases[] = {
    {__LINE__, "", 0x50, 0, 1000, 0},         // the empty field is offset 0
    {__LINE__, "3E8", 0, 0, 1000, 1000},      // the length: behind the last byte
    {__LINE__, "3E9", 0, 0, 1000, 999},       // beyond it: the last byte
    {__LINE__, "110", 0, 0x100, 1000, 0x10},  // absolute values are read as shown
    {__LINE__, "100", 0, 0x100, 1000, 0},
    // Shown numbers below the base lie before the start: out of the file.
    {__LINE__, "FF", 0x20, 0x100, 1000, 0x20, kOut},
    {__LINE__, "", 0x20, 0x100, 1000, 0x20, kOut},
    {__LINE__, "+10", 0x20, 0x100, 1000, 0x30},
    {__LINE__, "-10", 0x20, 0x100, 1000, 0x10},
    {__LINE__, "-20", 0x10, 0, 1000, 999},  // a step before the start: the last byte
    {__LINE__, "+3C8", 0x20, 0, 1000, 1000},
    {__LINE__, "+3C9", 0x20, 0, 1000, 999},
    {__LINE__, "abc", 0, 0, 0x1000, 0xABC},  // either case
    // Above 7FFFFFFF on a 4 GiB - 1 file, and the relative steps near its ends.
    {__LINE__, "80000000", 0, 0, kBig, 0x80000000},
    {__LINE__, "FFFFFFFE", 0, 0, kBig, 0xFFFFFFFE},
    {__LINE__, "FFFFFFFF", 0, 0, kBig, 0xFFFFFFFF},
    {__LINE__, "+20", 0xFFFFFFF0, 0, kBig, 0xFFFFFFFE},  // no wrap to 10
    {__LINE__, "-20", 0x10, 0, kBig, 0xFFFFFFFE},        // no wrap to FFFFFFF0
    {__LINE__, "-80000000", 0xFFFFFFFE, 0, kBig, 0x7FFFFFFE},
    // A base set with "*" at 1000h making byte 0 show as FFFFF800: Goto
    // FFFFF800 goes back to byte 0, the inverse of what is shown.
    {__LINE__, "FFFFF800", 0x1234, -0x800, kBig, 0},
    {__LINE__, "FFFFF801", 0x1234, -0x800, kBig, 1},
    {__LINE__, "10", 0x1234, -0x800, kBig, 0x810},
    // A sign only in the first place, and at most eight digits.
    {__LINE__, "1-2", 0x20, 0, 1000, 0x20, kSyntax},
    {__LINE__, "1+", 0x20, 0, 1000, 0x20, kSyntax},
    {__LINE__, "+-1", 0x20, 0, 1000, 0x20, kSyntax},
    {__LINE__, "123456789", 0x20, 0, 1000, 0x20, kSyntax},
    {__LINE__, "12345678", 0x20, 0, 1000, 999},
    {__LINE__, "-12345678", 0x20, 0, 1000, 999},
    {__LINE__, "+", 0x20, 0, 1000, 0x20},
};

TEST(Goto, TargetsWithAndWithoutBaseOffset) {
  test::ForEachRow(__FILE__, kGotoCases, [](const GotoCase& c) {
    const GotoTargetResult got = GotoTarget(c.text, c.current, c.base, c.length);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.offset, c.want);
  });
}

// Out of the file beeps, a malformed value says so; either way the field
// stays with what was typed, and the next Enter tries again.
TEST(Goto, RefusedValuesKeepTheField) {
  testing::RecordingTerminal terminal(25, 80);
  Console console(terminal);
  terminal.PushKey(key::kEnter);  // the empty field, below the base
  terminal.PushText("1-2");
  terminal.PushKeys({key::kEnter, key::kEsc});  // the message, then its key
  terminal.PushKeys({key::kEnd, key::kBackspace, key::kBackspace});
  terminal.PushText("10");
  terminal.PushKey(key::kEnter);
  std::uint32_t current = 0x40;
  EXPECT_TRUE(GotoOffset(console, current, 0x100, 1000));
  EXPECT_EQ(current, 0x10u);  // "110" shown is byte 10h
  EXPECT_EQ(terminal.beeps(), 1);
  EXPECT_TRUE(terminal.Showed("syntax error"));
  EXPECT_EQ(terminal.at_take[6].RowText(1, 1, 9), "1-2\xB0\xB0\xB0\xB0\xB0\xB0");
  EXPECT_EQ(terminal.at_take.back().RowText(1, 1, 9), "110\xB0\xB0\xB0\xB0\xB0\xB0");
  EXPECT_EQ(terminal.KeysLeft(), 0u);
}

TEST(Goto, EditsOverTheFirstContentRow) {
  testing::RecordingTerminal terminal(25, 80);
  Console console(terminal);
  terminal.PushText("g+1x0");  // g and x are refused
  terminal.PushKey(key::kEnter);
  std::uint32_t current = 0x40;
  EXPECT_TRUE(GotoOffset(console, current, 0, 1000));
  EXPECT_EQ(current, 0x50u);
  EXPECT_EQ(terminal.at_take.back().RowText(1, 1, 9), "+10\xB0\xB0\xB0\xB0\xB0\xB0");
  EXPECT_EQ(terminal.at_take.back().At(1, 1).attr, console.Color(kColorChanged));

  terminal.PushText("12");
  terminal.PushKey(key::kEsc);
  EXPECT_FALSE(GotoOffset(console, current, 0, 1000));
  EXPECT_EQ(current, 0x50u);
}

TEST(BaseTexts, FormatAndParseBack) {
  BaseTable bases;
  bases.values = {0, -256, 0x7FFFFFFF, INT32_MIN, 1, -1, 0x10, 0x100};
  const BaseTexts texts = FormatBases(bases);
  const BaseTexts want = {"+00000000", "-00000100", "+7FFFFFFF", "-80000000",
                          "+00000001", "-00000001", "+00000010", "+00000100"};
  EXPECT_EQ(texts, want);
  BaseTable back;
  ParseBases(texts, back, 0);
  EXPECT_EQ(back.values, bases.values);

  // "*x" makes the byte at the current offset show as x.
  BaseTexts starred = texts;
  starred[0] = "*100";
  starred[1] = "*0";
  starred[2] = "FFFFFFFF";  // a magnitude above 7FFFFFFF wraps
  starred[3] = "123456789";
  ParseBases(starred, back, 0x1000);
  EXPECT_EQ(back.values[0], 0x100 - 0x1000);
  EXPECT_EQ(back.values[1], -0x1000);
  EXPECT_EQ(back.values[2], -1);
  EXPECT_EQ(back.values[3], -1);  // beyond 32 bits: FFFFFFFF
}

TEST(BaseDialog, StarEntryMakesTheCurrentByteShowTheTypedOffset) {
  testing::RecordingTerminal terminal(25, 80);
  Console console(terminal);
  BaseTable bases;
  std::int32_t base_offset = 0;
  terminal.PushKey(key::kDown);
  terminal.PushText("*100");
  terminal.PushKey(key::kEnter);  // ends the edit; the pushed Enter applies the dialog
  BaseDialog(console, bases, base_offset, 0x1000);
  EXPECT_EQ(base_offset, 0x100 - 0x1000);
  EXPECT_EQ(bases.index, 1);
  EXPECT_EQ(bases.values[1], 0x100 - 0x1000);
  EXPECT_EQ(std::uint32_t{0x1000} + static_cast<std::uint32_t>(base_offset), 0x100u);
  // The window: 8 lines of 9 cells under " Base ", the highlight on the second.
  const testing::Snapshot& open = terminal.at_take[0];
  const int row = console.CenterRow(8), col = console.CenterColumn(9);
  EXPECT_EQ(open.RowText(row - 1, col - 1, 11), "\xCD\xCD Base \xCD\xCD\xCD");
  EXPECT_EQ(open.RowText(row, col, 9), "+00000000");
  EXPECT_EQ(open.RowText(row + 7, col, 9), "+00000100");
  EXPECT_EQ(open.At(row, col).attr, console.Color(kColorListCurrent));
  EXPECT_EQ(open.RowText(24, 1, 6), "      ");  // the key bar shows no functions
  EXPECT_EQ(terminal.at_take[1].At(row + 1, col).attr, console.Color(kColorListCurrent));
  EXPECT_EQ(console.windows_open(), 0);
}

TEST(BaseDialog, EscChangesNothing) {
  testing::RecordingTerminal terminal(25, 80);
  Console console(terminal);
  BaseTable bases;
  std::int32_t base_offset = 5;
  // The last line edited to "12", the edit left with Esc, then the dialog.
  terminal.PushKeys({key::kEnd, '1', '2', key::kEsc, key::kEsc});
  BaseDialog(console, bases, base_offset, 0);
  EXPECT_EQ(terminal.at_take[3].RowText(console.CenterRow(8) + 7, console.CenterColumn(9), 2), "12");
  EXPECT_EQ(base_offset, 5);
  EXPECT_EQ(bases.values, BaseTable{}.values);
  EXPECT_EQ(bases.index, 0);
  EXPECT_EQ(terminal.KeysLeft(), 0u);
}

struct BookmarkFixture : ::testing::Test {
  int Press(KeyCode key, int column = 0) { return Bookmark(console, key, column, set, at, length, wrap); }
  std::string Marks() const { return BuildBookmarkIndicator(set).data(); }

  FakeTerminal terminal{25, 80};
  Console console{terminal};
  BookmarkSet set;
  ViewPositions at;
  std::uint32_t length = 0x10000;
  bool wrap = false;
};

TEST_F(BookmarkFixture, NinePlusPresses) {
  for (int i = 0; i < 8; ++i) {
    at.frame = at.current_offset = 0x100u * static_cast<std::uint32_t>(i);
    Press('+', i);
  }
  EXPECT_EQ(Marks(), "1234567\x04");
  EXPECT_EQ(terminal.beeps(), 0);
  Press('+');
  EXPECT_EQ(terminal.beeps(), 1);
  EXPECT_EQ(Marks(), "1234567\x04");
  EXPECT_EQ(FirstFreeBookmark(set), -1);

  EXPECT_EQ(Press(key::kAlt1 + 2, 99), 2);  // the slot's scroll column, lines unwrapped
  EXPECT_EQ(at.frame, 0x200u);
  // clang-format off
  EXPECT_EQ(Marks(), "12\x04" "45678");
  // clang-format on
  wrap = true;
  EXPECT_EQ(Press(key::kAlt8, 99), 99);  // wrapped lines keep the column
  EXPECT_EQ(at.current_offset, 0x700u);
}

TEST_F(BookmarkFixture, RemovingAndGoingBack) {
  EXPECT_EQ(Marks(), "--------");
  at.frame = 0x40;
  at.current_offset = 0x45;
  Press('+');
  at.frame = at.current_offset = 0x1000;
  Press('+');
  Press('-');
  EXPECT_EQ(at.current_offset, 0x1000u);
  Press(key::kAlt1);
  EXPECT_EQ(at.frame, 0x40u);
  EXPECT_EQ(at.current_offset, 0x45u);
  // clang-format off
  EXPECT_EQ(Marks(), "\x04" "2------");
  // clang-format on
  Press(key::kAltMinus);  // only the current one goes
  EXPECT_EQ(Marks(), "-2------");
  Press('-');  // no current bookmark
  EXPECT_EQ(terminal.beeps(), 1);
  Press(key::kAlt0);
  EXPECT_EQ(Marks(), "--------");
  EXPECT_EQ(FirstFreeBookmark(set), 0);
}

TEST_F(BookmarkFixture, ASlotPastTheEndOfAShorterFileMovesToTheEnd) {
  at.frame = at.current_offset = 0x8000;
  Press('+');
  length = 0x8000;  // exactly the offset: behind the last byte, allowed
  Press('-');
  EXPECT_EQ(console.keys_stacked(), 0);
  length = 0x7FFF;
  Press('-');
  EXPECT_EQ(console.keys_stacked(), 1);
  EXPECT_EQ(console.ReadKey(), key::kCtrlEnd);
  length = 0;  // an empty file has no bookmarks to go to
  Press('-');
  EXPECT_EQ(terminal.beeps(), 1);
}

}  // namespace
}  // namespace vorn

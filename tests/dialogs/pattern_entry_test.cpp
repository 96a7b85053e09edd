// The pattern entry window on a scripted 80 x 25 terminal: the editing keys
// as a table, the window cell by cell, and the F7 hook with a stand-in
// assembler.
#include "dialogs/pattern_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_fixture.h"
#include "console/keys.h"
#include "support/case_table.h"

namespace vorn {
namespace {

using testing::RecordingTerminal;
using testing::Repeat;
using testing::Snapshot;

// Where the 3-row window of an 80 x 25 screen puts things.
constexpr int kTitleRow = 10, kAsciiRow = 11, kHexRow = 13, kFieldColumn = 13;
constexpr std::uint8_t kWindow = 0x70, kInput = 0x3F;
constexpr std::uint8_t kShade = 0xB0;

std::string PatternText(const SearchState& search) {
  return std::string(search.pattern.begin(), search.pattern.begin() + search.pattern_length);
}

void SetPattern(SearchState& search, const std::string& bytes) {
  std::copy(bytes.begin(), bytes.end(), search.pattern.begin());
  search.pattern_length = static_cast<std::int16_t>(bytes.size());
}

struct PatternEntry : ::testing::Test {
  int Enter(const std::vector<KeyCode>& keys, PatternAssembler* assembler = nullptr) {
    terminal.PushKeys(keys);
    return EnterSearchPattern(console, search, assembler);
  }

  RecordingTerminal terminal{25, 80};
  Console console{terminal};
  SearchState search;
};

enum Field : bool { kAscii = false, kHex = true };

struct EditCase {
  int line;
  std::string before;  // the pattern when the window opens
  Field field;         // the field active when it opens
  std::vector<KeyCode> keys;
  int result;
  std::string after;
  Field field_after;
};

using namespace key;
const std::string k20(20, 'a');

const EditCase kEditCases[] = {
    // Enter at once searches again for the previous pattern; typing replaces it.
    {__LINE__, "abc", kAscii, {kEnter}, 3, "abc", kAscii},
    {__LINE__, "abc", kAscii, {'x', kEnter}, 1, "x", kAscii},
    // Any other key first keeps the pattern: Right, then typing, overwrites.
    {__LINE__, "abc", kAscii, {kRight, 'x', kEnter}, 3, "axc", kAscii},
    {__LINE__, "abc", kAscii, {kIns, kRight, 'x', kEnter}, 4, "axbc", kAscii},
    {__LINE__, "abc", kAscii, {kEnd, kRight, 'x', kEnter}, 4, "abcx", kAscii},
    {__LINE__, "abc", kAscii, {kEnd, kLeft, kHome, 'x', kEnter}, 3, "xbc", kAscii},
    // A key that is refused clears the pattern all the same when it comes first.
    {__LINE__, "abc", kAscii, {kF5, kEnter}, 0, "", kAscii},
    // Field switches are not counted as keys: typing after them still replaces.
    {__LINE__, "abc", kAscii, {kTab, kTab, 'x', kEnter}, 1, "x", kAscii},
    {__LINE__, "abc", kAscii, {kDown, kEnter}, 3, "abc", kHex},
    // 20 bytes: typing is refused even in overwrite mode, until Del or Backspace frees a place.
    {__LINE__, k20, kAscii, {kRight, 'x', kEnter}, 20, k20, kAscii},
    {__LINE__, k20, kAscii, {kRight, kDel, 'x', kEnter}, 19, "ax" + std::string(17, 'a'), kAscii},
    {__LINE__, k20, kAscii, {kEnd, kBackspace, 'x', kEnter}, 20, std::string(19, 'a') + "x", kAscii},
    {__LINE__, k20, kAscii, {kIns, kHome, kDel, 'x', kEnter}, 20, "x" + std::string(19, 'a'), kAscii},
    // Deleting, cutting and clearing.
    {__LINE__, "abc", kAscii, {kRight, kDel, kEnter}, 2, "ac", kAscii},
    {__LINE__, "abc", kAscii, {kEnd, kDel, kEnter}, 3, "abc", kAscii},
    {__LINE__, "abc", kAscii, {kBackspace, kEnter}, 3, "abc", kAscii},
    {__LINE__, "abc", kAscii, {kEnd, kBackspace, kEnter}, 2, "ab", kAscii},
    {__LINE__, "abcd", kAscii, {kRight, kRight, kAltX, kEnter}, 2, "ab", kAscii},
    {__LINE__, "abcd", kAscii, {kRight, kCtrlEnd, kEnter}, 1, "a", kAscii},
    {__LINE__, "abc", kAscii, {kPgDn, kEnter}, 0, "", kAscii},
    {__LINE__, "abc", kAscii, {kRight, kPgUp, 'x', kEnter}, 1, "x", kAscii},
    // Control characters that are no command become bytes.
    {__LINE__, "", kAscii, {1, kCtrlEnter, kEnter}, 2, "\x01\x0A", kAscii},
    // Esc returns 0 and the pattern keeps what was typed; Enter on nothing is 0.
    {__LINE__, "abc", kAscii, {'x', kEsc}, 0, "x", kAscii},
    {__LINE__, "", kAscii, {kEnter}, 0, "", kAscii},
    // The Hex field: two digits make a byte, in either case.
    {__LINE__, "", kHex, {'4', '1', kEnter}, 1, "A", kHex},
    {__LINE__, "", kHex, {'0', '0', 'f', 'E', kEnter}, 2, std::string("\0\xFE", 2), kHex},
    {__LINE__, "ab", kHex, {kRight, '4', 'g', kF2, '2', kEnter}, 2, "aB", kHex},
    {__LINE__, "ab", kHex, {kIns, kRight, '4', '1', kEnter}, 3, "aAb", kHex},
    {__LINE__, "ab", kHex, {kRight, 'x', kEnter}, 2, "ab", kHex},
    // A half byte: Tab, Up, Down and Esc abandon it and act; Backspace and Del only abandon it.
    {__LINE__, "abc", kHex, {'4', kTab, kEnter}, 0, "", kAscii},
    {__LINE__, "ab", kHex, {kRight, '4', kUp, kEnter}, 2, "ab", kAscii},
    {__LINE__, "ab", kHex, {kRight, '4', kBackspace, kEnter}, 2, "ab", kHex},
    {__LINE__, "ab", kHex, {kRight, '4', kDel, kEnter}, 2, "ab", kHex},
    {__LINE__, "ab", kHex, {kRight, '4', kEsc}, 0, "ab", kHex},
    // 20 bytes in the Hex field: the first digit is refused, so the next key acts.
    {__LINE__, k20, kHex, {kRight, '4', '1', kEnter}, 20, k20, kHex},
};

TEST_F(PatternEntry, EditingKeysFollowTheTable) {
  test::ForEachRow(__FILE__, kEditCases, [&](const EditCase& c) {
    search = SearchState{};
    SetPattern(search, c.before);
    search.exact_match = c.field;
    EXPECT_EQ(Enter(c.keys), c.result);
    EXPECT_EQ(PatternText(search), c.after);
    EXPECT_EQ(search.exact_match, static_cast<bool>(c.field_after));
    EXPECT_EQ(terminal.KeysLeft(), 0u);
    EXPECT_EQ(console.windows_open(), 0);
  });
}

TEST_F(PatternEntry, FoldsThePatternWhetherAcceptedOrCancelled) {
  search.folded_pattern.fill('?');
  Enter({'a', 0xE1, 0xA5, kEsc});
  EXPECT_EQ(std::string(search.folded_pattern.begin(), search.folded_pattern.begin() + 4), "A\x91\x85?");
  Enter({'z', kEnter});
  EXPECT_EQ(search.folded_pattern[0], 'Z');
}

TEST_F(PatternEntry, DirectionAndAreaTogglesStayAfterEsc) {
  SetPattern(search, "abc");
  Enter({kF2, kF4, kEsc});
  EXPECT_TRUE(search.backward);
  EXPECT_TRUE(search.block_only);
  EXPECT_EQ(PatternText(search), "abc");  // command keys keep the pattern
  const Snapshot& shown = terminal.at_take.back();
  EXPECT_EQ(shown.RowText(kTitleRow, 7, 22), "[F2:Backward/F4:Block]");
  Enter({kF2, kF4, kEnter});
  EXPECT_FALSE(search.backward);
  EXPECT_FALSE(search.block_only);
}

// The window as the first key finds it, with the Hex field active and a
// zero byte in the pattern.
TEST_F(PatternEntry, WindowCellByCell) {
  SetPattern(search, std::string("A\0b", 3));
  search.exact_match = true;
  Enter({kEnter});
  const Snapshot& s = terminal.at_take.front();
  EXPECT_EQ(s.RowText(kTitleRow, 3, 74), "  \xC9\xCD[F2:Forward /F4:Full ]" + Repeat(45, '\xCD') + "\xBB  ");
  EXPECT_EQ(s.RowText(kAsciiRow, 5, 70), "\xBA ASCII:A b" + Repeat(17, '\xB0') + Repeat(41, ' ') + "\xBA");
  EXPECT_EQ(s.RowText(12, 5, 70), "\xBA" + Repeat(68, ' ') + "\xBA");
  EXPECT_EQ(s.RowText(kHexRow, 5, 70), "\xBA   Hex:41 00 62 " + Repeat(51, '\xB0') + " \xBA");
  for (int col = 0; col < 60; ++col) {
    EXPECT_EQ(s.At(kHexRow, kFieldColumn + col).attr, kInput) << col;
    EXPECT_EQ(s.At(kAsciiRow, kFieldColumn + col).attr, kWindow) << col;
  }
  EXPECT_EQ(s.At(kAsciiRow, 7).attr, kWindow);
  EXPECT_EQ(s.At(kHexRow, kFieldColumn + 60).attr, kWindow);
  EXPECT_TRUE(s.cursor_visible);
  EXPECT_EQ(s.cursor_row, kHexRow);
  EXPECT_EQ(s.cursor_col, kFieldColumn);
  EXPECT_EQ(s.cursor_shape, CursorShape::kOverwrite);
  // Every label but Asm is active; the entry has no assembler here.
  EXPECT_EQ(s.RowText(24, 10, 6), "Direct");
  EXPECT_EQ(s.At(24, 10).attr, 0x30);
  EXPECT_EQ(s.RowText(24, 26, 6), "Area  ");
  EXPECT_EQ(s.RowText(24, 50, 6), "Asm   ");
  EXPECT_EQ(s.At(24, 50).attr, 0x37);
  EXPECT_EQ(s.At(24, 2).attr, 0x30);
  // Leaving repaints the active field in the window colour and hides the cursor;
  // closing gives back what the window covered.
  EXPECT_FALSE(terminal.cursor_visible());
  EXPECT_EQ(terminal.At(kHexRow, kFieldColumn).ch, ' ');
}

TEST_F(PatternEntry, CursorFollowsTheFieldAndTheMode) {
  SetPattern(search, "abcd");
  Enter({kRight, kRight, kIns, kTab, kEnter});
  const Snapshot& ascii = terminal.at_take[3];  // after Ins, before Tab
  EXPECT_EQ(ascii.cursor_row, kAsciiRow);
  EXPECT_EQ(ascii.cursor_col, kFieldColumn + 2);
  EXPECT_EQ(ascii.cursor_shape, CursorShape::kInsert);
  EXPECT_EQ(ascii.At(kAsciiRow, kFieldColumn).attr, kInput);
  EXPECT_EQ(ascii.At(kHexRow, kFieldColumn).attr, kWindow);
  const Snapshot& hex = terminal.at_take[4];
  EXPECT_EQ(hex.cursor_row, kHexRow);
  EXPECT_EQ(hex.cursor_col, kFieldColumn + 6);
}

TEST_F(PatternEntry, HalfTypedByteShowsWhereItGoes) {
  SetPattern(search, "ab");
  search.exact_match = true;
  // What the Hex field showed when the second digit was read.
  const auto while_half_typed = [&](const std::vector<KeyCode>& keys, size_t second_digit, int cells) {
    const size_t before = terminal.at_take.size();
    Enter(keys);
    const Snapshot& s = terminal.at_take.at(before + second_digit);
    EXPECT_EQ(s.cursor_row, kHexRow);
    return std::make_pair(s.RowText(kHexRow, kFieldColumn, cells), s.cursor_col - kFieldColumn);
  };
  // Overwrite in the middle: only the first cell changes.
  EXPECT_EQ(while_half_typed({kRight, '4', '1', kEnter}, 2, 7), std::make_pair(std::string("61 42 \xB0"), 4));
  // At the end: a dot in the second cell and a blank in the third.
  EXPECT_EQ(while_half_typed({kEnd, '7', '3', kEnter}, 2, 10), std::make_pair(std::string("61 41 7. \xB0"), 7));
  // Insert mode in the middle: the bytes from the cursor make room.
  EXPECT_EQ(while_half_typed({kIns, kRight, 'c', '3', kEnter}, 3, 13),
            std::make_pair(std::string("61 c. 41 73 \xB0"), 4));
  // clang-format off
  EXPECT_EQ(PatternText(search), "a\xC3" "As");
  // clang-format on
}

TEST_F(PatternEntry, ReplaceWindowShowsBothPatterns) {
  SetPattern(search, "ab");
  search.replacement[0] = 'X';
  search.replace_length = 1;
  terminal.PushKeys({kEnter, 'Y', 'Z', kEnter});
  EXPECT_EQ(EnterReplacePatterns(console, search, nullptr), 2);
  EXPECT_EQ(PatternText(search), "ab");
  EXPECT_EQ(std::string(search.replacement.begin(), search.replacement.begin() + 2), "YZ");
  // The 7-row window: pattern on its rows 1 and 3, the replacement on 5 and 7.
  const Snapshot& first = terminal.at_take.front();
  EXPECT_EQ(first.RowText(8, 7, 22), "[F2:Forward /F4:Full ]");
  EXPECT_EQ(first.RowText(9, 7, 8), "ASCII:ab");
  EXPECT_EQ(first.RowText(12, 7, 66), Repeat(29, '\xC4') + " Replace " + Repeat(28, '\xC4'));
  EXPECT_EQ(first.RowText(13, 7, 7), "ASCII:X");
  EXPECT_EQ(first.RowText(15, 7, 10), "  Hex:58 \xB0");
  EXPECT_EQ(first.At(9, kFieldColumn).attr, kInput);
  EXPECT_EQ(first.At(13, kFieldColumn).attr, kWindow);  // the replacement is plain meanwhile
  EXPECT_EQ(first.At(15, kFieldColumn).attr, kWindow);
  const Snapshot& second = terminal.at_take[1];
  EXPECT_EQ(second.At(9, kFieldColumn).attr, kWindow);
  EXPECT_EQ(second.At(13, kFieldColumn).attr, kInput);
  EXPECT_EQ(second.cursor_row, 13);
  EXPECT_EQ(second.RowText(8, 7, 22), "[F2:Forward /F4:Full ]");
  EXPECT_EQ(console.windows_open(), 0);
}

TEST_F(PatternEntry, ReplaceIsCancelledByEitherEntry) {
  SetPattern(search, "ab");
  terminal.PushKeys({'x', 'y', kEsc});
  EXPECT_EQ(EnterReplacePatterns(console, search, nullptr), 0);
  EXPECT_EQ(terminal.at_take.size(), 3u);  // the replacement was never edited
  EXPECT_EQ(std::string(search.folded_pattern.begin(), search.folded_pattern.begin() + 2), "XY");
  terminal.PushKeys({kEnter, kPgDn, kEnter});
  EXPECT_EQ(EnterReplacePatterns(console, search, nullptr), 0);
  EXPECT_EQ(search.replace_length, 0);
  EXPECT_EQ(console.windows_open(), 0);
}

// Stands in for the assembler: gives its bytes once, then nothing.
class FakeAssembler : public PatternAssembler {
 public:
  explicit FakeAssembler(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  void EntryOpened() override { ++opened; }
  int Assemble(Console&, std::span<const std::uint8_t> from_cursor, std::uint32_t at,
               std::span<std::uint8_t, kMaxPatternLength> out) override {
    offered.assign(from_cursor.begin(), from_cursor.end());
    address = at;
    ++calls;
    if (calls > 1) return 0;
    std::copy(bytes_.begin(), bytes_.end(), out.begin());
    return static_cast<int>(bytes_.size());
  }
  void Assembled() override { ++assembled; }

  int opened = 0, calls = 0, assembled = 0;
  std::uint32_t address = 0;
  std::vector<std::uint8_t> offered;

 private:
  std::vector<std::uint8_t> bytes_;
};

TEST_F(PatternEntry, AssembledBytesGoInAtTheCursor) {
  FakeAssembler assembler({0x90, 0xCC});
  SetPattern(search, "abcdef");
  EXPECT_EQ(Enter({kRight, kF7, kEnter}, &assembler), 6);
  // clang-format off
  EXPECT_EQ(PatternText(search), "a\x90\xCC" "def");
  // clang-format on
  EXPECT_TRUE(search.exact_match);  // the Hex field became active
  EXPECT_EQ(assembler.opened, 1);
  EXPECT_EQ(assembler.calls, 2);  // F7 was pushed again for the next instruction
  EXPECT_EQ(assembler.assembled, 1);
  EXPECT_EQ(assembler.address, 3u);                           // the second call came at the new cursor
  EXPECT_EQ(terminal.at_take.front().At(24, 50).attr, 0x30);  // Asm is active with an assembler
}

TEST_F(PatternEntry, AssembledBytesThatDoNotFitAreRefused) {
  FakeAssembler insert({1, 2, 3});
  SetPattern(search, std::string(19, 'a'));
  EXPECT_EQ(Enter({kIns, kF7, kEnter}, &insert), 19);
  EXPECT_EQ(PatternText(search), std::string(19, 'a'));
  EXPECT_EQ(insert.offered.size(), 19u);
  EXPECT_EQ(insert.address, 0u);
  EXPECT_EQ(insert.assembled, 0);
  EXPECT_EQ(terminal.beeps(), 1);
  EXPECT_EQ(console.keys_stacked(), 0);

  // Overwrite mode: 3 bytes from index 18 would pass the capacity; from 17 they fit.
  terminal.SetClock(2'000'000);
  FakeAssembler late({1, 2, 3});
  EXPECT_EQ(Enter({kEnd, kLeft, kF7, kEnter}, &late), 19);
  EXPECT_EQ(late.offered, std::vector<std::uint8_t>{'a'});
  EXPECT_EQ(terminal.beeps(), 2);
  FakeAssembler fits({1, 2, 3});
  EXPECT_EQ(Enter({kEnd, kLeft, kLeft, kF7, kEnter}, &fits), 20);
  EXPECT_EQ(PatternText(search), std::string(17, 'a') + "\x01\x02\x03");
}

TEST_F(PatternEntry, AsmWithoutAnAssemblerBeeps) {
  SetPattern(search, "ab");
  EXPECT_EQ(Enter({kF7, kEnter}), 2);
  EXPECT_EQ(PatternText(search), "ab");
  EXPECT_FALSE(search.exact_match);
  EXPECT_EQ(terminal.beeps(), 1);
}

}  // namespace
}  // namespace vorn

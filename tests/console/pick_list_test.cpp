// The pick list: movement, results, drawing, and the simple menu form.
#include <array>
#include <string>

#include "console/key_bar.h"
#include "console/pick_list.h"
#include "console_fixture.h"

namespace vorn {
namespace {

using testing::RecordingTerminal;
using testing::Repeat;
using testing::Snapshot;

// Scripts the pick lists through a fake terminal: each test queues its keys first, calls the list,
// which runs until one of them closes it, and then checks the result. The caller's top and current
// are passed by reference, so the movement tests read the scroll state back from them. The drawing
// tests use a recording terminal, whose at_take entry n is the screen as it stood when key n was
// read, counting from 0. A script therefore has to end with a key that closes the list.
std::vector<std::string> NumberedItems(int count) {
  std::vector<std::string> items;
  for (int i = 0; i < count; ++i) items.push_back("item " + std::to_string(i));
  return items;
}

// The views point into the strings of items, so the vector must stay alive and unchanged while the
// list is open. The tests keep it in a named local for that reason.
std::vector<std::string_view> Views(const std::vector<std::string>& items) { return {items.begin(), items.end()}; }

// One row of the movement table: the state before a single key and the state wanted after it.
// Items and rows are counted from 0, so with a height of 10 and top 10 the list shows items 10 to
// 19.
struct MoveCase {
  // Set from __LINE__ in the table, so that a failure can name the row it came from.
  int line;
  int count, height, top, current;
  KeyCode key;
  // PgDn moves top on by the height, at most to count - height, and puts current on the last
  // visible item: from top 5 of 30 items, top becomes 15 and current 15 + 9 = 24. PgUp moves top
  // back by the height, not below 0, and puts current on it: from 12 both become 2.
  int want_top, want_current;
};

// count, height, top, current | key | top, current after it
constexpr MoveCase kMoves[] = {
    {__LINE__, 3, 10, 0, 2, key::kDown, 0, 2},  // Down on the last item
    {__LINE__, 3, 10, 0, 0, key::kUp, 0, 0},    // Up on the first item
    {__LINE__, 3, 10, 0, 0, key::kPgDn, 0, 2},  // PgDn goes to the last item
    {__LINE__, 3, 10, 0, 1, key::kEnd, 0, 2},
    {__LINE__, 3, 10, 0, 2, key::kHome, 0, 0},
    {__LINE__, 3, 10, 0, 2, key::kPgUp, 0, 0},
    {__LINE__, 3, 10, 0, 0, key::kDown, 0, 1},
    {__LINE__, 20, 10, 0, 3, key::kEnd, 10, 19},  // End shows 10..19
    {__LINE__, 20, 10, 0, 3, key::kPgDn, 10, 19},
    {__LINE__, 20, 10, 5, 7, key::kPgDn, 10, 19},  // top at most count - height
    {__LINE__, 30, 10, 5, 7, key::kPgDn, 15, 24},
    {__LINE__, 20, 10, 10, 15, key::kPgUp, 0, 0},
    {__LINE__, 20, 10, 12, 15, key::kPgUp, 2, 2},
    {__LINE__, 20, 10, 0, 9, key::kDown, 1, 10},  // scrolls by one at the bottom
    {__LINE__, 20, 10, 10, 10, key::kUp, 9, 9},   // and at the top
    {__LINE__, 20, 10, 10, 19, key::kDown, 10, 19},
    {__LINE__, 20, 10, 10, 15, key::kHome, 0, 0},
    {__LINE__, 20, 10, 4, 6, 'x', 4, 6},       // other keys are ignored
    {__LINE__, 20, 10, 4, 6, key::kF2, 4, 6},  // F keys too, unless they select
    {__LINE__, 0, 5, 3, 5, key::kEnd, 3, 5},   // an empty list only takes
    {__LINE__, 0, 5, 3, 5, key::kDown, 3, 5},  // Home and Up
    {__LINE__, 0, 5, 3, 5, key::kPgDn, 3, 5},
    {__LINE__, 0, 5, 3, 5, key::kPgUp, 3, 5},
    {__LINE__, 0, 5, 3, 5, key::kUp, 3, 4},
    {__LINE__, 0, 5, 3, 5, key::kHome, 0, 0},
};

class PickListMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(PickListMove, FollowsTheMovementTable) {
  const MoveCase& c = GetParam();
  SCOPED_TRACE(::testing::Message() << __FILE__ << ":" << c.line);
  FakeTerminal term(40, 80);
  Console console(term);
  const std::vector<std::string> items = NumberedItems(c.count);
  // Copies, because the table is constant and PickList writes to both.
  int top = c.top, current = c.current;
  // Esc closes the list without moving anything, so top and current still hold what the key under
  // test left, and the result is -1 for each row.
  term.PushKeys({c.key, key::kEsc});
  EXPECT_EQ(
      PickList(console, Views(items), c.height, 20, top, current, " List ", {}, FKeys::kIgnored, 0x30, 0x31, 0x0F), -1);
  EXPECT_EQ(top, c.want_top);
  EXPECT_EQ(current, c.want_current);
}

INSTANTIATE_TEST_SUITE_P(Console, PickListMove, ::testing::ValuesIn(kMoves));

// Enter returns the current index, Esc returns -1, and F keys return their number less one when
// they select. Twelve items make F10 a real index (9) although five rows are visible.
TEST(PickList, ResultsOfEnterEscAndFKeys) {
  struct Case {
    std::vector<KeyCode> keys;
    FKeys fkeys;
    int result;
  };
  const Case cases[] = {
      {{key::kDown, key::kEnter}, FKeys::kIgnored, 1},
      {{key::kEsc}, FKeys::kSelect, -1},
      {{key::kF3}, FKeys::kSelect, 2},
      {{key::kF10}, FKeys::kSelect, 9},
      {{key::kF1}, FKeys::kSelect, 0},
      {{key::kF3, key::kEsc}, FKeys::kIgnored, -1},
  };
  for (const Case& c : cases) {
    FakeTerminal term;
    Console console(term);
    const std::vector<std::string> items = NumberedItems(12);
    int top = 0, current = 0;
    term.PushKeys(c.keys);
    EXPECT_EQ(PickList(console, Views(items), 5, 20, top, current, {}, {}, c.fkeys, 0x30, 0x31, 0x0F), c.result)
        << "first key " << c.keys[0];
    // The list must take its window down again whichever key ended it.
    EXPECT_EQ(console.windows_open(), 0);
  }
}

TEST(PickList, DrawsItemsInTheirColoursAndMarksCutItems) {
  RecordingTerminal term;
  Console console(term);
  // The key bar is drawn first so that there is text on row 24 for the open list to blank out.
  DrawKeyNumbers(console);
  DrawKeyBar(console, {"Info  Help  ", nullptr});
  const std::vector<std::string> items = {"short", "ABCDEFGHIJKLMN", "exactly 10"};
  int top = 0, current = 1;
  // Two keys give two snapshots: the first before Down is handled, with item 1 current, the second
  // before Esc, with item 2 current.
  term.PushKeys({key::kDown, key::kEsc});
  PickList(console, Views(items), 5, 10, top, current, {}, {}, FKeys::kIgnored, 0x30, 0x31, 0x0F);

  const Snapshot& first = term.at_take.at(0);
  // The content area itself is centred, so its first row is 10 and its first column 35; the frame
  // lies one row above it and two columns to its left.
  const int row = console.CenterRow(5), col = console.CenterColumn(10);
  EXPECT_EQ(first.RowText(row, col, 10), "short     ");
  // Fourteen characters do not fit in ten columns: nine are shown and the tenth cell holds the
  // marker.
  EXPECT_EQ(first.RowText(row + 1, col, 10), "ABCDEFGHI\x10");
  EXPECT_EQ(first.RowText(row + 2, col, 10), "exactly 10") << "fits: no marker";
  for (int c = 0; c < 10; ++c) {
    EXPECT_EQ(first.At(row, col + c).attr, 0x31);
    EXPECT_EQ(first.At(row + 1, col + c).attr, 0x0F) << "the current item";
    EXPECT_EQ(first.At(row + 3, col + c), (Cell{' ', 0x30})) << "no item: window blank";
  }
  EXPECT_EQ(first.At(row - 1, col - 2).ch, 0xC9) << "frame corner";
  EXPECT_EQ(first.RowText(24, 2, 6), "      ") << "no key functions while the list is open";

  // Moving on must also repaint the item that was left, or two rows would look current.
  const Snapshot& second = term.at_take.at(1);
  EXPECT_EQ(second.At(row + 1, col).attr, 0x31);
  EXPECT_EQ(second.At(row + 2, col).attr, 0x0F);
}

// An F key gives its index as the result but leaves current at 0, while Down and Enter change
// both. The index is not limited to the items: F4 returns 3 with three modes.
TEST(SimplePickList, MenuOfFKeys) {
  const std::array<std::string_view, 3> modes = {"F1: Text", "F2: Hex", "F3: Decode"};
  struct Case {
    std::vector<KeyCode> keys;
    int result, current;
  };
  const Case cases[] = {
      {{key::kF2}, 1, 0},
      {{key::kF4}, 3, 0},  // the caller's "next" key comes back as its index
      {{key::kDown, key::kDown, key::kEnter}, 2, 2},
      {{key::kEsc}, -1, 0},
  };
  for (const Case& c : cases) {
    RecordingTerminal term;
    Console console(term);
    int current = 0;
    term.PushKeys(c.keys);
    EXPECT_EQ(SimplePickList(console, modes, current, " Select mode ", "[F4: next]"), c.result);
    EXPECT_EQ(current, c.current);

    // Three rows of 25 columns in the list colours.
    const Snapshot& open = term.at_take.at(0);
    const int row = console.CenterRow(3), col = console.CenterColumn(25);
    EXPECT_EQ(open.RowText(row, col, 25), "F1: Text" + Repeat(17, ' '));
    EXPECT_EQ(open.RowText(row + 2, col, 25), "F3: Decode" + Repeat(15, ' '));
    EXPECT_EQ(open.At(row, col).attr, 0x0F);
    EXPECT_EQ(open.At(row + 1, col).attr, 0x31);
    EXPECT_EQ(open.At(row - 1, col).attr, 0x30);
    // Title and bottom text are centred over the 25 columns: (25 - 13) / 2 = 6 and (25 - 10) / 2 =
    // 7.
    EXPECT_EQ(open.RowText(row - 1, col + 6, 13), " Select mode ");
    EXPECT_EQ(open.RowText(row + 3, col + 7, 10), "[F4: next]");
  }
}

}  // namespace
}  // namespace vorn

// Search and replace from the Text view: the page comes to the line that
// holds the match, and the match is coloured where it stands on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "views/search_fixture.h"
#include "views/text_view.h"

namespace vorn {
namespace {

using testing::Snapshot;

constexpr int kLeft = 1, kWidth = 79;
constexpr std::uint8_t kNormal = 0x1B, kCurrent = 0x71;

class TextSearch : public test::SearchFixture {
 protected:
  ViewMode Run(const std::vector<KeyCode>& keys, bool wrap = false, bool tabs = false) {
    state.text.wrap = wrap;
    state.text.tabs = tabs;
    state.text.line_width = wrap ? kWidth : kUnwrappedLineWidth;
    terminal.PushKeys(keys);
    terminal.PushKey(key::kF10);
    const ViewMode next = TextView(console, ViewPartsOf(state));
    EXPECT_EQ(terminal.KeysLeft(), 0u) << "keys left unread";
    return next;
  }
  // The columns of row coloured as the found match.
  static std::vector<int> MatchColumns(const Snapshot& s, int row) {
    std::vector<int> columns;
    for (int col = kLeft; col < kLeft + kWidth; ++col) {
      if (s.At(row, col).attr == kCurrent) columns.push_back(col - kLeft);
    }
    return columns;
  }
};

// 100,000 bytes of 80-byte lines; "needle" at 49,150 lies just past the
// first window, where the scan leaves the window starting a few bytes
// before the match.
std::string LongFileWithNeedle() {
  std::string text;
  while (text.size() < 100'000) text += std::string(78, '.') + "\r\n";
  text.replace(49'150, 6, "needle");
  return text;
}

TEST_F(TextSearch, MatchPastTheFirstWindowShowsItsWholeLine) {
  OpenBytes(LongFileWithNeedle());
  Run({key::kF7, 'n', 'e', 'e', 'd', 'l', 'e', key::kEnter});
  EXPECT_EQ(state.positions.frame, 49'120u);  // the start of the line, 30 bytes before the match
  EXPECT_EQ(state.positions.current_offset, 49'150u);
  const Snapshot& s = Last();
  EXPECT_EQ(s.RowText(1, kLeft + 28, 10), "..needle..");
  EXPECT_EQ(MatchColumns(s, 1), (std::vector<int>{30, 31, 32, 33, 34, 35}));
  EXPECT_EQ(s.At(1, kLeft + 29).attr, kNormal);
  EXPECT_EQ(s.RowText(0, 29, 8), "0000BFFE");
}

// Tabs count 5 on the way back to a line's start but take up to 8 columns on
// screen: the match lands on the second row of its wrapped line.
TEST_F(TextSearch, MatchIsColouredOnTheRowItStandsOn) {
  OpenBytes("first line\r\n" + std::string(15, '\t') + "needle\r\nlast line\r\n");
  Run({key::kF7, 'N', 'E', 'E', 'D', 'L', 'E', key::kEnter}, true, true);
  EXPECT_EQ(state.positions.frame, 12u);
  const Snapshot& s = Last();
  EXPECT_TRUE(MatchColumns(s, 1).empty());
  // Ten tabs fill the first row; five more put the match at column 40 of the second.
  EXPECT_EQ(s.RowText(2, kLeft + 40, 6), "needle");
  EXPECT_EQ(MatchColumns(s, 2), (std::vector<int>{40, 41, 42, 43, 44, 45}));
}

TEST_F(TextSearch, NextSearchKeysAndTheEndOfTheFile) {
  OpenBytes("one\r\ntwo\r\none\r\n");
  Run({key::kF7, 'o', 'n', 'e', key::kEnter, key::kCtrlF7});
  EXPECT_EQ(state.search.found_offset, 10u);
  EXPECT_EQ(state.positions.frame, 10u);
  terminal.at_take.clear();
  Run({key::kShiftF7, key::kEnter});
  EXPECT_NE(ScreenWith(12, "Target not found"), nullptr);
  EXPECT_EQ(state.positions.frame, 10u);
}

TEST_F(TextSearch, BackwardSearchInAnEmptyFileEnds) {
  OpenBytes("");
  Run({key::kF7, key::kF2, 'a', key::kEnter, key::kEnter});
  EXPECT_NE(ScreenWith(12, "Target not found"), nullptr);
  EXPECT_TRUE(state.search.backward);
}

TEST_F(TextSearch, ReplaceAnswersOnTheTextPage) {
  OpenBytes("hello world\r\nsay Hello\r\n");
  terminal.PushKeys({key::kCtrlF3, 'h', 'e', 'l', 'l', 'o', key::kEnter, 'H', 'E', 'Y', 'O', 'U', key::kEnter});
  Later({'Y', 'Y', key::kEnter});
  Run({});
  EXPECT_EQ(FileText(), "HEYOU world\r\nsay HEYOU\r\n");
  // Each question stands over the page of its match, the match coloured.
  const Snapshot* first = ScreenWith(12, "(Y)es, (N)o, (A)ll ?");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->RowText(1, kLeft, 11), "hello world");
  EXPECT_EQ(MatchColumns(*first, 1), (std::vector<int>{0, 1, 2, 3, 4}));
  const Snapshot* second =
      ScreenWith(12, "(Y)es, (N)o, (A)ll ?", static_cast<size_t>(first - &terminal.at_take[0]) + 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->RowText(1, kLeft, 9), "say Hello");
  EXPECT_EQ(MatchColumns(*second, 1), (std::vector<int>{4, 5, 6, 7, 8}));
  EXPECT_NE(ScreenWith(12, "Total replaces: 2"), nullptr);
  // Afterwards the page shows what the file holds.
  EXPECT_EQ(Last().RowText(1, kLeft, 9), "say HEYOU");
  EXPECT_EQ(state.search.found_offset, 17u);
  EXPECT_EQ(state.positions.frame, 13u);
  EXPECT_EQ(MatchColumns(Last(), 1), (std::vector<int>{4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace vorn

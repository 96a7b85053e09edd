// Search, next search and replace from the Hex view, checked on the screen
// the user sees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_bar.h"
#include "views/hex_view.h"
#include "views/search_fixture.h"

namespace vorn {
namespace {

using testing::Snapshot;

constexpr std::uint8_t kNormal = 0x1B, kCurrent = 0x71;

class HexSearch : public test::SearchFixture {
 protected:
  // A file of dots with the given bytes at the given offsets.
  void OpenDots(std::uint32_t length, std::vector<std::pair<std::uint32_t, std::string>> patches) {
    std::string bytes(length, '.');
    for (const auto& [at, text] : patches) bytes.replace(at, text.size(), text);
    OpenBytes(bytes);
  }
};

TEST_F(HexSearch, F7FindsAHexPatternAndHighlightsTheMatch) {
  OpenDots(4096, {{0x123, "AB"}});
  EXPECT_EQ(RunHex({key::kF7, '4', '1', '4', '2', key::kEnter}), ViewMode::kExit);
  EXPECT_EQ(state.positions.current_offset, 0x123u);
  EXPECT_EQ(state.positions.frame, 0x120u);
  const Snapshot& s = Last();  // as F10 found it
  EXPECT_EQ(s.RowText(1, 1, 30), " 00000120:  2E 2E 2E 41-42 2E ");
  for (int col : {22, 23, 65}) EXPECT_EQ(s.At(1, col).attr, kCurrent) << col;
  for (int col : {19, 20, 25, 26, 66}) EXPECT_EQ(s.At(1, col).attr, kNormal) << col;
  EXPECT_EQ(s.RowText(0, 29, 8), "00000123");
  EXPECT_TRUE(state.search.exact_match);  // the Hex view searches exactly
  // The search and next-search labels are live.
  EXPECT_EQ(s.At(24, 50).attr, 0x30);
}

TEST_F(HexSearch, NextSearchKeysGoOnAndStopAtTheEnd) {
  OpenDots(4096, {{0x10, "ZZ"}, {0x400, "ZZ"}, {0xF00, "ZZ"}});
  state.search.pattern[0] = state.search.pattern[1] = 'Z';
  state.search.pattern_length = 2;
  state.search.found_offset = 0x10;
  EXPECT_EQ(RunHex({key::kCtrlF7, key::kShiftF7}), ViewMode::kExit);
  EXPECT_EQ(state.positions.current_offset, 0xF00u);
  EXPECT_EQ(state.positions.frame, 0xF00u);
  terminal.at_take.clear();
  RunHex({key::kCtrlEnter, key::kEnter});
  EXPECT_EQ(state.positions.current_offset, 0xF00u);  // nothing behind the last match
  EXPECT_EQ(terminal.at_take[1].RowText(12, 20, 40).find("Target not found") != std::string::npos, true);
}

TEST_F(HexSearch, NextSearchWithoutAPatternOpensTheEntry) {
  OpenDots(256, {{0x80, "Q"}});
  EXPECT_EQ(RunHex({key::kCtrlF7, '5', '1', key::kEnter}), ViewMode::kExit);
  EXPECT_EQ(state.positions.current_offset, 0x80u);
  EXPECT_EQ(terminal.at_take[1].RowText(10, 7, 22), "[F2:Forward /F4:Full ]");
}

TEST_F(HexSearch, ReplaceShowsEachMatchAndWritesIt) {
  OpenDots(4096, {{0x50, "A"}, {0x150, "A"}});
  terminal.PushKeys({key::kCtrlF3, '4', '1', key::kEnter, '4', '2', '4', '2', key::kEnter});
  Later({'Y', 'Y', key::kEnter});
  EXPECT_EQ(RunHex({}), ViewMode::kExit);
  const std::string file = FileText();
  EXPECT_EQ(file.substr(0x4F, 4), ".BB.");
  EXPECT_EQ(file.substr(0x14F, 4), ".BB.");
  // The view went to the last match.
  EXPECT_EQ(state.positions.current_offset, 0x150u);
  EXPECT_EQ(state.positions.frame, 0x150u);
  // The first question: the match's line at the top of the page, highlighted.
  const Snapshot* question = ScreenWith(12, "(Y)es, (N)o, (A)ll ?");
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->RowText(1, 1, 20), " 00000050:  41 2E 2E");
  EXPECT_EQ(question->At(1, 13).attr, kCurrent);
  EXPECT_NE(question->RowText(11, 0, 80).find(" Replace "), std::string::npos);
  // The count at the end, over the last match with its replacement.
  const Snapshot& total = terminal.at_take[terminal.at_take.size() - 2];
  EXPECT_NE(total.RowText(12, 0, 80).find("Total replaces: 2"), std::string::npos);
  EXPECT_EQ(Last().RowText(1, 1, 20), " 00000150:  42 42 2E");
  EXPECT_EQ(Last().RowText(0, 19, 1), "U");
}

// The question shows every byte of the match in the cursor's colour, in
// the digits and the characters, over a blank key bar.
TEST_F(HexSearch, ReplaceQuestionShowsTheWholeMatchOverABlankBar) {
  OpenDots(4096, {{0x53, "ABC"}});
  terminal.PushKeys({key::kCtrlF3, '4', '1', '4', '2', '4', '3', key::kEnter, '4', '4', key::kEnter});
  Later({'N', key::kEnter});
  EXPECT_EQ(RunHex({}), ViewMode::kExit);
  const Snapshot* question = ScreenWith(12, "(Y)es, (N)o, (A)ll ?");
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->RowText(1, 1, 30), " 00000050:  2E 2E 2E 41-42 43 ");
  for (int col : {22, 23, 25, 26, 28, 29, 65, 66, 67}) EXPECT_EQ(question->At(1, col).attr, kCurrent) << col;
  for (int col : {19, 20, 31, 32, 64, 68}) EXPECT_EQ(question->At(1, col).attr, kNormal) << col;
  EXPECT_EQ(question->RowText(24, 1, 79), std::string(kKeyNumberLine.substr(1, 79)));
}

}  // namespace
}  // namespace vorn

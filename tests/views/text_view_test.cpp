// The Text view on the screen, through the scripted terminal: what each key
// shows, cell by cell.
#include "views/text_view.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/console_fixture.h"
#include "views/file_window.h"

namespace vorn {
namespace {

constexpr int kLeft = 1, kWidth = 79;  // 80 columns, the indicator in column 0

// The alphabet over and over: character i of a long line is 'a' + i % 26.
std::string Letters(int count, int from = 0) {
  std::string s;
  for (int i = from; i < from + count; ++i) s.push_back(static_cast<char>('a' + i % 26));
  return s;
}

std::string Lines(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "line " + std::to_string(i) + "\r\n";
  return s;
}

// One run of the view over a small file.
struct TextScreen {
  explicit TextScreen(const std::string& bytes, bool wrap = false, bool tabs = false) {
    state.files.buffer = test::WindowOf(bytes);
    state.text.wrap = wrap;
    state.text.tabs = tabs;
    state.text.line_width = wrap ? kWidth : kUnwrappedLineWidth;
  }
  // Runs the view on keys, F10 added.
  ViewMode Run(std::vector<KeyCode> keys) {
    keys.push_back(key::kF10);
    terminal.PushKeys(keys);
    return TextView(console, ViewPartsOf(state));
  }
  // Content row r (from 1) as the user saw it when the k-th key was taken.
  // (Keys the view pushes itself are not taken from the terminal.)
  std::string Row(int k, int r) const { return terminal.at_take.at(static_cast<size_t>(k)).RowText(r, kLeft, kWidth); }
  std::string ScrollText(int k) const { return terminal.at_take.at(static_cast<size_t>(k)).RowText(0, 38, 3); }

  testing::RecordingTerminal terminal{25, 80};
  Console console{terminal};
  ProgramState state;
};

std::string Padded(const std::string& text) {
  std::string s = text.substr(0, kWidth);
  s.resize(kWidth, ' ');
  return s;
}

TEST(TextViewScreen, UnwrappedLongLineAndTheRightLimit) {
  TextScreen screen(Letters(400));
  std::vector<KeyCode> keys(300, key::kRight);
  screen.Run(keys);
  EXPECT_EQ(screen.Row(0, 1), Letters(kWidth));
  EXPECT_EQ(screen.Row(0, 2), Letters(kWidth, 296));  // the 297th character goes on below
  EXPECT_EQ(screen.ScrollText(0), "  0");
  EXPECT_EQ(screen.ScrollText(216), "216");
  EXPECT_EQ(screen.ScrollText(217), "217");
  EXPECT_EQ(screen.ScrollText(300), "217");  // Right stops at 296 - 79
  EXPECT_EQ(screen.Row(300, 1), Letters(kWidth, 217));
  EXPECT_EQ(screen.Row(300, 2), Padded(""));  // the rest of the line is shorter than 217
}

TEST(TextViewScreen, WrappedThousandCharacterLineAndDown) {
  // More lines behind it, so that the page does not reach the end.
  TextScreen screen(Letters(1000) + "\r\n" + Lines(20), true);
  screen.Run({key::kDown});
  for (int r = 1; r <= 12; ++r) EXPECT_EQ(screen.Row(0, r), Letters(kWidth, (r - 1) * kWidth)) << r;
  EXPECT_EQ(screen.Row(0, 13), Padded(Letters(1000 - 12 * kWidth, 12 * kWidth)));
  EXPECT_EQ(screen.Row(1, 1), Letters(kWidth, kWidth));  // one screen line further
  EXPECT_EQ(screen.state.positions.frame, 79u);
  EXPECT_EQ(screen.state.positions.current_offset, 79u);
}

TEST(TextViewScreen, TabsOnAndOffAndTheLabelsThatNameTheNextAction) {
  TextScreen screen("a\tb", false, true);
  screen.Run({key::kCtrlF6, key::kF2});
  EXPECT_EQ(screen.Row(0, 1), Padded("a       b"));
  EXPECT_EQ(screen.Row(1, 1), Padded("a\tb"));  // the glyph of 9 between the two
  EXPECT_FALSE(screen.state.text.tabs);
  EXPECT_EQ(screen.terminal.at_take[0].RowText(24, 10, 6), "Wrap  ");
  EXPECT_EQ(screen.terminal.at_take[2].RowText(24, 10, 6), "Unwrap");
  EXPECT_EQ(screen.state.text.line_width, kWidth);
}

TEST(TextViewScreen, DownAndPgDnOnTheLastPageBeepAndKeepThePage) {
  for (KeyCode key : {key::kDown, key::kPgDn}) {
    TextScreen last_page(Lines(23));  // exactly one page: its end is the file's
    last_page.Run({key});
    EXPECT_EQ(last_page.terminal.beeps(), 1);
    EXPECT_EQ(last_page.state.positions.frame, 0u);
    EXPECT_EQ(last_page.Row(1, 1), Padded("line 0"));
    EXPECT_EQ(last_page.Row(1, 23), Padded("line 22"));

    TextScreen one_more(Lines(24));
    one_more.Run({key});
    EXPECT_EQ(one_more.terminal.beeps(), 0);
    EXPECT_EQ(one_more.Row(1, 1), Padded(key == key::kDown ? "line 1" : "line 23"));
  }
}

TEST(TextViewScreen, CtrlEndOnAFileEndingWithALineEnd) {
  TextScreen screen(Lines(40));
  screen.Run({key::kCtrlEnd});
  // The pushed PgUp shows the last page: 22 lines and the empty line behind
  // the last line end.
  EXPECT_EQ(screen.Row(1, 1), Padded("line 18"));
  EXPECT_EQ(screen.Row(1, 22), Padded("line 39"));
  EXPECT_EQ(screen.Row(1, 23), Padded(""));
  EXPECT_EQ(screen.state.search.found_offset, screen.state.files.buffer.last);
  EXPECT_EQ(screen.state.positions.page_end, screen.state.files.buffer.length);
}

TEST(TextViewScreen, EndHomeAndTheStepKeys) {
  TextScreen screen(std::string(50, 's') + "\r\n" + Letters(120));
  screen.state.text.horizontal_step = 20;
  screen.Run({key::kEnd, key::kHome, key::kCtrlRight, key::kCtrlRight, key::kCtrlRight, key::kCtrlLeft});
  EXPECT_EQ(screen.ScrollText(1), " 41");
  EXPECT_EQ(screen.Row(1, 2), Letters(kWidth, 41));
  EXPECT_EQ(screen.ScrollText(2), "  0");
  EXPECT_EQ(screen.ScrollText(5), " 60");
  EXPECT_EQ(screen.ScrollText(6), " 40");
}

TEST(TextViewScreen, LineFeedMenu) {
  TextScreen screen("ab\r\ncd\rx");
  screen.Run({key::kF6, key::kF3, key::kF6, key::kF6});
  EXPECT_EQ(screen.Row(2, 1), Padded("ab\r"));  // LF: the CR shows
  EXPECT_EQ(screen.Row(2, 2), Padded("cd\rx"));
  // F6 in the menu: the kind after the stored one (LF -> NULL).
  EXPECT_EQ(screen.state.text.line_feed, LineFeedKind::kNull);
}

TEST(TextViewScreen, KeysThatLeaveTheView) {
  TextScreen enter("abc");
  enter.terminal.PushKey(key::kEnter);
  EXPECT_EQ(TextView(enter.console, ViewPartsOf(enter.state)), ViewMode::kHex);
  TextScreen esc("abc");
  esc.terminal.PushKey(key::kEsc);
  EXPECT_EQ(TextView(esc.console, ViewPartsOf(esc.state)), ViewMode::kExit);
  EXPECT_TRUE(esc.state.files.file.flags.keep_time_stamp);
}

TEST(TextViewScreen, RefusedKeysBeepAndRedrawNothing) {
  TextScreen screen("abc");
  screen.Run({'x', key::kF3});
  EXPECT_EQ(screen.terminal.beeps(), 1);  // one sound per ten seconds
  EXPECT_EQ(screen.terminal.KeysLeft(), 0u);
}

// The Text view has no block and no base: the keys the Hex and Code views
// have for them beep here and change nothing.
TEST(TextViewScreen, TheBlockAndBaseKeysOfTheOtherViewsBeep) {
  for (const KeyCode key : {KeyCode{'*'}, key::kCtrlF2, key::kCtrlF5}) {
    TextScreen screen("abc");
    EXPECT_EQ(screen.Run({key}), ViewMode::kExit) << key;
    EXPECT_EQ(screen.terminal.beeps(), 1) << key;
    EXPECT_EQ(screen.state.block.state, BlockState::kNone) << key;
    EXPECT_EQ(screen.terminal.KeysLeft(), 0u) << key;
  }
}

}  // namespace
}  // namespace vorn

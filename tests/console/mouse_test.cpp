// The mouse in the console's own loops: clicks on the key bar are its keys
// (in the layer shown), the wheel moves three lines, a click chooses in a
// pick list, a click beside a message box answers it.
#include <string>
#include <vector>

#include "console/key_bar.h"
#include "console/messages.h"
#include "console/pick_list.h"
#include "console_fixture.h"

namespace vorn {
namespace {

using testing::RecordingTerminal;
using MK = MouseReport::Kind;

constexpr std::string_view kNormal = "Info  Help  Edit  Mode  SearchGoto  Block ReReadNxtFilQuit  ";
constexpr std::string_view kCtrl = "CInfo CHelp CEdit CMode CSrch CGoto CBlk  CRead CNext CQuit ";
constexpr std::string_view kAlt = "AOne  ATwo                                            AZero ";

MouseReport Click(int row, int col) { return {MK::kClick, row, col}; }

struct BarClick {
  int layer_presses;
  int col;  // on row 24, "L" setting: label i from column 2 + 8i, its number before it
  KeyCode key;
};
constexpr BarClick kBarClicks[] = {
    // clang-format off
    {0, 2, key::kF1},         {0, 7, key::kF1},  {0, 1, key::kF1},  // the label's cells and its number
    {0, 33, key::kF5},        {0, 72, key::kF10}, {0, 79, key::kF10},
    {1, 33, key::kCtrlF5},    {1, 74, key::kCtrlF10},
    {2, 2, key::kAlt1},       {2, 74, key::kAlt0},
    // clang-format on
};

TEST(MouseOnTheKeyBar, AClickOnALabelIsItsKeyInTheLayerShown) {
  for (const BarClick& c : kBarClicks) {
    FakeTerminal term;
    Console console(term);
    for (int i = 0; i < c.layer_presses; ++i) term.PushKey(key::kLayerKey);
    term.PushMouse(Click(24, c.col));
    EXPECT_EQ(ReadKeyWithBar(console, {kNormal}, {kCtrl}, KeyInput::kCommands, {kAlt}), c.key)
        << c.layer_presses << " presses, column " << c.col;
  }
}

TEST(MouseOnTheKeyBar, WhileCtrlIsHeldAClickIsTheCtrlKey) {
  FakeTerminal term;
  Console console(term);
  term.PushCtrl(true);
  term.PushMouse(Click(24, 18));
  EXPECT_EQ(ReadKeyWithBar(console, {kNormal}, {kCtrl}), key::kCtrlF3);
}

TEST(MouseOnTheKeyBar, ClicksOnThePictureReachOnlyALoopThatTakesThem) {
  FakeTerminal term;
  Console console(term);
  term.PushMouse(Click(5, 10));
  term.PushKey('a');
  EXPECT_EQ(ReadKeyWithBar(console, {kNormal}, {kCtrl}), 'a') << "no loop takes clicks: passed over";

  const Console::ClickScope clicks(console);
  term.PushMouse(Click(5, 10));
  EXPECT_EQ(ReadKeyWithBar(console, {kNormal}, {kCtrl}), kMouseKey);
  EXPECT_EQ(console.last_mouse(), Click(5, 10));

  // A dialog's window over the picture keeps its clicks from the view.
  console.OpenWindow(1, 40, BuildFrame(1, 40, {}, Align::kCenter, {}, Align::kCenter, {}, Align::kLeft), 0x70, 0);
  term.PushMouse(Click(5, 10));
  term.PushKey('b');
  EXPECT_EQ(ReadKeyWithBar(console, {kNormal}, {kCtrl}), 'b');
  console.CloseWindow();
}

TEST(MouseWheel, MovesThreeLines) {
  FakeTerminal term;
  Console console(term);
  term.PushMouse({MK::kWheelDown, 3, 3});
  term.PushMouse({MK::kWheelUp, 3, 3});
  std::vector<KeyCode> keys;
  for (int i = 0; i < 6; ++i) keys.push_back(ReadKeyWithBar(console, {kNormal}, {kCtrl}));
  EXPECT_EQ(keys, (std::vector<KeyCode>{key::kDown, key::kDown, key::kDown, key::kUp, key::kUp, key::kUp}));
}

TEST(MouseInAPickList, AClickOnAnItemChoosesItAndOneBesideThemDoesNothing) {
  const std::vector<std::string_view> items = {"first", "second", "third"};
  // The list of 3 rows, 25 wide: its window (33 x 7) from row 9, column 23;
  // the items from row 11, columns 27 to 51.
  struct Case {
    MouseReport mouse;
    int result;
  };
  const Case cases[] = {
      // clang-format off
      {Click(12, 27), 1}, {Click(13, 51), 2}, {Click(11, 30), 0},
      {Click(10, 30), -1}, {Click(12, 52), -1}, {Click(3, 3), -1},  // frame, beside, outside: then Esc
      // clang-format on
  };
  for (const Case& c : cases) {
    FakeTerminal term;
    Console console(term);
    term.PushMouse(c.mouse);
    term.PushKey(key::kEsc);
    int top = 0, current = 0;
    EXPECT_EQ(PickList(console, items, 3, 25, top, current, " List ", {}, FKeys::kIgnored, 0x30, 0x31, 0x0F), c.result)
        << c.mouse.row << "," << c.mouse.col;
  }
}

TEST(MouseInAPickList, TheWheelMovesTheHighlight) {
  FakeTerminal term;
  Console console(term);
  const std::vector<std::string_view> items = {"first", "second", "third"};
  term.PushMouse({MK::kWheelDown, 12, 30});
  term.PushMouse({MK::kWheelDown, 12, 30});
  term.PushMouse({MK::kWheelUp, 12, 30});
  term.PushKey(key::kEnter);
  int top = 0, current = 0;
  EXPECT_EQ(PickList(console, items, 3, 25, top, current, " List ", {}, FKeys::kIgnored, 0x30, 0x31, 0x0F), 1);
}

TEST(MouseOnAMessageBox, AClickBesideItIsEscAndOneOnItNoAnswer) {
  FakeTerminal term;
  Console console(term);
  // The box of a short text: 48 x 5 from row 10, column 16.
  term.PushMouse(Click(12, 30));  // on the box
  term.PushMouse({MK::kWheelDown, 1, 1});
  term.PushMouse(Click(2, 2));  // beside it
  EXPECT_EQ(MessageBox(console, "Question", {}, {}, 0), key::kEsc);
  EXPECT_EQ(term.KeysLeft(), 0u);

  term.PushMouse(Click(12, 30));
  term.PushKey('y');
  EXPECT_EQ(AskYesNo(console, "Question"), 'Y');
}

}  // namespace
}  // namespace vorn

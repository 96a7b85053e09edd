// The key loop every view runs: which part of the view each key reaches,
// in which order, and what draws in between.
#include "views/view.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "term/fake_terminal.h"

namespace vorn {
namespace {

// Takes 'm' as a movement key and 'c' as its own command, and writes down
// every call the loop makes.
class LoggingView final : public View {
 public:
  std::string log;

  void Draw() override { log += "draw "; }
  void Relayout() override { log += "relayout "; }
  ViewKeyBar KeyBar() override { return ViewKeyBar({}, {}, kKeyAlways); }
  void Click(const MouseReport& mouse) override { log += "click" + std::to_string(mouse.row) + " "; }
  bool MoveKey(KeyCode key) override {
    if (key == 'm') log += "move ";
    return key == 'm';
  }
  KeyOutcome CommandKey(KeyCode key) override {
    if (key == 'c') log += "command ";
    return {key == 'c', std::nullopt};
  }
  void RefuseKey(KeyCode key) override { log += "refuse" + std::string(1, static_cast<char>(key)) + " "; }
  void AfterKey() override { log += "after | "; }
};

TEST(ViewLoop, EachKeyReachesTheFirstPartThatTakesIt) {
  FakeTerminal term;
  Console console(term);
  ProgramState state;
  ViewParts parts = ViewPartsOf(state);
  LoggingView view;
  term.PushMouse({MouseReport::Kind::kClick, 5, 10});
  term.PushKeys({'m', 'c', 'x'});
  term.PushResize(30, 100);
  term.PushKey(key::kF10);  // a shared key: it ends the program
  EXPECT_EQ(RunViewLoop(console, ViewMode::kHex, parts, view), ViewMode::kExit);
  EXPECT_EQ(view.log, "draw click5 after | draw move after | draw command after | draw refusex after | draw relayout ");
  EXPECT_EQ(term.beeps(), 0) << "refusing is the view's";
}

}  // namespace
}  // namespace vorn

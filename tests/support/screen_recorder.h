// A scripted terminal that remembers the screen as it stood whenever a key
// was taken, so that a box that is closed again can still be checked.
#pragma once

#include <string>
#include <vector>

#include "term/fake_terminal.h"

namespace vorn::test {

class ScreenRecorder : public FakeTerminal {
 public:
  using FakeTerminal::FakeTerminal;
  KeyCode TakeKey() override {
    std::string screen;
    for (int r = 0; r < Size().rows; ++r) screen += RowText(r) + "\n";
    screens.push_back(screen);
    return FakeTerminal::TakeKey();
  }
  bool Showed(const std::string& text) const {
    for (const std::string& screen : screens) {
      if (screen.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> screens;
};

}  // namespace vorn::test

#include "shell/select_mode.h"

#include <string_view>

#include "console/console.h"

namespace vorn {

int SelectMode(Console& console, int current_mode) {
  static constexpr std::string_view kItems[] = {"F1: Text", "F2: Hex", "F3: Decode"};
  int highlighted = (current_mode >= kModeText && current_mode <= kModeCode) ? current_mode - 1 : 0;
  const int choice = console.SimplePickList(kItems, highlighted, " Select mode ", "[F4: next]");
  if (choice >= 0 && choice <= 2) return choice + 1;     // Enter, F1, F2, F3
  if (choice == 3) return (highlighted + 1) % 3 + 1;     // F4: the mode after the highlighted one
  if (choice == -1) return kModeExit;                    // Esc
  return -1;                                             // F5..F10
}

}  // namespace vorn

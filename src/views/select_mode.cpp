/*
 * Shows the three modes in a pick list and turns the result into a mode: 0 to 2 pick an item, 3
 * the mode after the highlighted one, anything else none.
 */
#include "views/select_mode.h"

#include <array>
#include <string_view>

#include "console/pick_list.h"

namespace vorn {

std::optional<ViewMode> SelectMode(Console& console, ViewMode current_mode) {
  static constexpr std::string_view kItems[] = {"F1: Text", "F2: Hex", "F3: Decode"};
  static constexpr std::array<ViewMode, 3> kModes = {ViewMode::kText, ViewMode::kHex, ViewMode::kCode};
  // Relies on Text, Hex and Code being numbered 1 to 3, in the order of kModes.
  int highlighted = current_mode == ViewMode::kExit ? 0 : static_cast<int>(current_mode) - 1;
  const int choice = SimplePickList(console, kItems, highlighted, " Select mode ", "[F4: next]");
  if (choice >= 0 && choice <= 2) return kModes[static_cast<size_t>(choice)];      // Enter, F1, F2, F3
  if (choice == 3) return NextViewMode(kModes[static_cast<size_t>(highlighted)]);  // F4
  return std::nullopt;                                                             // Esc, F5..F10
}

}  // namespace vorn

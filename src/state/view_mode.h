// The view the mode loop runs; a view returns the next one.
#pragma once

#include <cstdint>

namespace vorn {

// The numbers are those of the save-state file and of the mode menu's items.
enum class ViewMode : std::uint8_t {
  kExit = 0,  // leave the program
  kText = 1,
  kHex = 2,
  kCode = 3,
};

// How a view is entered: afresh, with its entry steps (the Hex view aligns
// its page, for one), or resumed as it was left, when the mode it asked for
// could not be run and the key that asked only beeped.
enum class ViewEntry : std::uint8_t { kFresh, kResume };

// Text -> Hex -> Code -> Text, as Enter and the menu's F4 step.
constexpr ViewMode NextViewMode(ViewMode mode) {
  switch (mode) {
    case ViewMode::kText: return ViewMode::kHex;
    case ViewMode::kHex: return ViewMode::kCode;
    default: return ViewMode::kText;
  }
}

}  // namespace vorn

// The 21 screen attributes; every drawing takes its colours from here.
#pragma once

#include <array>
#include <cstdint>

namespace vorn {

enum ColorEntry : int {
  kColorNormal = 0,          // text of the views, the goto line
  kColorCurrent = 1,         // byte or line at the current offset, found match
  kColorBlock = 2,           // the marked block
  kColorChanged = 3,         // bytes changed by an editor; goto field while edited
  kColorAdded = 4,           // bytes added past the end of the file
  kColorError = 5,           // error message box
  kColorBusy = 6,            // "Processing..." box
  kColorStatus = 7,          // status line, title line
  kColorKeyNumbers = 8,      // key number line under the key bar
  kColorKeyActive = 9,       // active key bar label
  kColorKeyInactive = 10,    // inactive key bar label
  kColorIndicator = 11,      // position indicator column
  kColorDialog = 12,         // dialog window
  kColorDialogChanged = 13,  // dialog: changed value
  kColorDialogCurrent = 14,  // dialog: current item / input field
  kColorList = 15,           // list window
  kColorListItem = 16,       // list item
  kColorListCurrent = 17,    // current list item
  kColorHelp = 18,           // help window
  kColorHelpText = 19,       // help text line
  kColorHelpCurrent = 20,    // current help line
  kColorCount = 21,
};

using ColorTable = std::array<std::uint8_t, kColorCount>;

inline constexpr ColorTable kDefaultColors = {
    0x1B, 0x71, 0x5E, 0x1E, 0x1D, 0x4E, 0x2E, 0x70, 0x07, 0x30, 0x37,
    0x02, 0x70, 0x7F, 0x3F, 0x30, 0x31, 0x0F, 0x20, 0x2E, 0x0F,
};
static_assert(kDefaultColors.size() == 21);

}  // namespace vorn

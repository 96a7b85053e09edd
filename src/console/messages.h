// Message boxes, the yes/no prompt, the busy notice and the fatal exit.
#pragma once

#include <string_view>

#include "term/terminal.h"

namespace vorn {

class Console;

// Title of the error boxes: the product word between two 0xFA dots.
// clang-format off
inline constexpr std::string_view kMessageTitle = "\xFA" "Vorn" "\xFA";
// clang-format on

// Shows text in a one-line window until a key; returns the key with a
// lower-case letter folded to upper case (an extended key answers as Esc,
// every other key comes back unchanged). A detail (which file, and why) goes
// on a second line under the text; one too long for the screen keeps its
// end, after "...". Like every text on the screen it is shown as glyphs,
// never as control characters.
KeyCode MessageBox(Console& console, std::string_view text, std::string_view title, std::string_view bottom,
                   int row_offset, std::string_view detail = {});
// Beeps and shows text under the product title, and the detail under it.
KeyCode ShowError(Console& console, std::string_view text, std::string_view detail = {});
KeyCode AskYesNo(Console& console, std::string_view question);
// "Processing..." (or text) in a box that stays up, flushed at once, while a
// long operation runs without reading keys.
void ShowBusy(Console& console, std::string_view text = {});
void HideBusy(Console& console);

// Exits the program after showing the message in an error box, over the
// detail (which file, and why) when there is one; the message is printed
// again below the user's screen once it is back, with the name of the file
// it concerns, if any.
[[noreturn]] void FatalError(Console& console, std::string_view message, std::string_view file = {},
                             std::string_view detail = {});

}  // namespace vorn

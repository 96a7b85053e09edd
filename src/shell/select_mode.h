// The " Select mode " menu behind F4 in every view.
#pragma once

namespace vorn {

class Console;

enum ViewMode : int { kModeExit = 0, kModeText = 1, kModeHex = 2, kModeCode = 3 };

// Returns the chosen mode 1..3, 0 for Esc, -1 for F5..F10; the last two both
// mean that the calling view goes on.
int SelectMode(Console& console, int current_mode);

}  // namespace vorn

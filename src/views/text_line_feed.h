// The " Select "Line Feed" " menu behind F6 in the Text view.
#pragma once

#include "state/text_settings.h"

namespace vorn {

class Console;

// Enter or F1..F4 choose a kind, F6 the one after the current kind; Esc and
// the other function keys keep it.
void SelectLineFeed(Console& console, TextSettings& settings);

}  // namespace vorn

// The " Select mode " menu behind F4 in every view.
#pragma once

#include <optional>

#include "state/view_mode.h"

namespace vorn {

class Console;

// The chosen mode; nothing for Esc and F5..F10, which both mean that the
// calling view goes on. Choosing the current mode enters that view again.
std::optional<ViewMode> SelectMode(Console& console, ViewMode current_mode);

}  // namespace vorn

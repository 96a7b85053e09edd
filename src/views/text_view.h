// The Text view: the file as lines of characters.
#pragma once

#include "state/program_state.h"
#include "state/view_mode.h"

namespace vorn {

class Console;

// Runs the view's key loop; returns the next view mode.
ViewMode TextView(Console& console, ViewParts parts);

}  // namespace vorn

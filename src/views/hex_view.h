// The Hex view: the file as lines of 16 bytes.
#pragma once

#include "state/program_state.h"
#include "state/view_mode.h"

namespace vorn {

class Console;

// Runs the view's key loop; returns the next view mode. A resumed view
// keeps its page as it was left.
ViewMode HexView(Console& console, ViewParts parts, ViewEntry entry = ViewEntry::kFresh);

}  // namespace vorn

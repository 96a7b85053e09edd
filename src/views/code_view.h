// The Code view: the file as x86 disassembly, one instruction per row, with
// a byte-granular cursor and markers on the branches of the page.
#pragma once

#include "state/program_state.h"
#include "state/view_mode.h"

namespace vorn {

class Console;

// Runs the view's key loop; returns the next view mode.
ViewMode CodeView(Console& console, CodeViewParts parts);

// Lays the page out afresh from the frame (at entry and after the 16/32
// key), bringing the frame to the cursor when the page does not reach it.
void RedrawFromScratch(Console& console, CodeViewParts& parts);

}  // namespace vorn

// ReRead (Ctrl-F4 in every view): the file read again as it is now.
#pragma once

#include "files/block.h"
#include "files/file_access.h"
#include "search/search_state.h"
#include "state/view_positions.h"

namespace vorn {

class Console;

// Reads the window around the frame again. When another program saved the
// file by renaming a new one over its name, that new file is opened first,
// as opening does; when it can't be, a box says why and the old file is
// read again. A file grown past 4 GiB - 1 is shown up to there, and a box
// says so; a file now shorter than the position brings the position and
// the frame back inside it. A read failure ends the program.
void ReRead(Console& console, FileAccess& files, ViewPositions& at, Block& block, SearchState& search);

}  // namespace vorn

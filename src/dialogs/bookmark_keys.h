// The bookmark keys of the views: "+" stores the position in the first free
// slot, "-" goes back to the current bookmark, Alt-1 .. Alt-8 go to a slot,
// Alt-0 empties all slots and Alt-minus the current one.
#pragma once

#include <cstdint>

#include "state/bookmarks.h"
#include "state/view_positions.h"
#include "term/terminal.h"

namespace vorn {

class Console;

bool IsBookmarkKey(KeyCode key);

// Acts on a bookmark key for the set of the view in use and returns the
// scroll column: the slot's when going to a slot while lines do not wrap,
// else column. A slot that can't be gone to, or no free slot for "+", beeps.
// A slot beyond the end of a file that has become shorter pushes Ctrl-End,
// so the view moves to the end.
int Bookmark(Console& console, KeyCode key, int column, BookmarkSet& set, ViewPositions& at, std::uint32_t length,
             bool wrap);

}  // namespace vorn

// Cursor and page movement of the Code view. The cursor is a byte offset;
// the page is laid out from the frame, one instruction per row, so moving
// up steps back over instructions and moving by a byte re-synchronises the
// disassembly at that byte.
#pragma once

#include "state/program_state.h"
#include "term/terminal.h"

namespace vorn {

class Console;

// Moves for the movement keys (Up, Down, Left, Right, PgUp, PgDn,
// Ctrl-PgUp, Ctrl-PgDn, Ctrl-Home, Ctrl-End, Ins); cursor_row is the row
// of the cursor's line on the page laid out last (content rows when off
// the page). False when the key is not one of them.
bool CodeMoveKey(Console& console, CodeViewParts& parts, KeyCode key, int cursor_row);

// After the file shrank under the view (a ReRead, another program), or "0"
// went back to a place recorded in a longer file: puts cursor and frame
// back inside the file as Ctrl-End would.
void ClampToFile(Console& console, CodeViewParts& parts);

}  // namespace vorn

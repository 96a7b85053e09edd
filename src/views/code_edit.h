// The code editor: the Code view's page edited on a copy, as hexadecimal
// digits in the byte column or one instruction at a time through the
// assembler window, written back on Update (F9) or after Trunc (F10).
#pragma once

#include "state/program_state.h"
#include "views/hex_edit.h"

namespace vorn {

class Console;

// Edits the page the Code view shows from its frame, the cursor starting at
// the current offset (inside the page).
EditResult CodeEdit(Console& console, CodeViewParts parts);

}  // namespace vorn

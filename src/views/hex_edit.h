// The hex editor: the Hex view's page edited as hexadecimal digits or as
// characters on a copy, written back on Update (F9) or after Trunc (F10).
#pragma once

#include "state/program_state.h"

namespace vorn {

class Console;

// What an editor call ended with.
enum class EditResult : int {
  kNotWritable = -1,  // the file could not be opened for writing; nothing was edited
  kLeft = 0,          // left with Esc; nothing more was written
  kWritten = 2,       // the page was written by Update or after Trunc
};

// Edits the page the Hex view shows, the cursor starting at the current
// offset (inside the page).
EditResult HexEdit(Console& console, ViewParts parts);

}  // namespace vorn

// The program state and the save-state file's record, both ways: what a
// save takes from the state, and what a resumed start or a start with file
// names takes back.
#pragma once

#include <string>

#include "persist/save_state_file.h"
#include "state/program_state.h"
#include "state/view_mode.h"

namespace vorn {

// The record of the state in hand: the open file, the view in use, the
// positions, the block, bookmarks and bases, the Text view's settings, the
// 16/32 code size and the search state.
SavedState CaptureState(const ViewParts& parts, ViewMode current);

// Resuming: the whole record into the state. The Text view's line width
// follows the restored wrap flag, and a bookmark's scroll column is kept to
// what a screen of content_width columns can scroll to. The file to open is
// the record's file_name; its positions are checked when it is opened.
void RestoreState(const SavedState& saved, ProgramState& state, int content_width);

// Starting with file names: the search state alone, the last match at 0.
void TakeSearchState(const SavedState& saved, SearchState& search);

}  // namespace vorn

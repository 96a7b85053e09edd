// Saving the state of a run (Ctrl-F10 in every view) and reading it back at
// start-up.
#pragma once

#include <string>

#include "persist/settings.h"
#include "state/program_state.h"
#include "state/view_mode.h"

namespace vorn {

class Console;

inline constexpr std::string_view kSaveStateTitle = " Filename for savestate ";

// Ctrl-F10: asks for the file's name (editing the save-state name in place;
// Esc writes nothing) and writes the state of the view in use. The new file
// is written beside the old one and renamed over it only once all of it is
// written and synced, so a failure never damages a save file that was there.
// "Can't create file" is shown when the file can't be made, is read-only,
// or the name stands for the examined file or a file of the files list; a
// failed write ends the program with "Write error" and its reason. Then the
// after-save setting may push Esc or F10 for the view.
void SaveState(Console& console, ViewParts& parts, ViewMode current);

enum class LoadOutcome : std::uint8_t {
  kNothing,      // no file, or one refused while file names were given
  kSearchTaken,  // file names were given: the search state was taken
  kResumed,      // no file name: the whole state was restored
};

// Start-up, after the settings and the file list. Without file names
// (resume) the saved state is restored, and a missing or refused file ends
// the program ("Can't open savefile", "Invalid data in savefile"). With file
// names only the search state is taken; a refused file is shown and the
// program goes on with the files named.
LoadOutcome LoadState(Console& console, ProgramState& state, bool resume, std::string& file_to_open);

}  // namespace vorn

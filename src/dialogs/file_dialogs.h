// The file operations as the user meets them: opening with its status line
// and "File not found" prompt, the messages of failures, and the Files list
// with the next/previous file keys. The functions whose names end in OrExit
// end the program through FatalError when the file layer reports a failure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/file_switch.h"
#include "files/block.h"
#include "files/file_access.h"
#include "search/search_state.h"
#include "state/view_positions.h"

namespace vorn {

class Console;

// The file's leaf name in the status line (cells 5..17), as OpenFile shows it.
void ShowLeafName(Console& console, std::string_view name);

// Closes the current file and opens name: shows its leaf name in the status
// line, clears the per-file flags and the Code view's reference target,
// offers to create a missing file (any key but "C" ends the program), keeps
// the positions when they fit the file, reads the window and takes the
// header paragraph count from the file's first bytes. The caller then applies
// the Text view's settings for a new file.
void OpenFile(Console& console, FileAccess& files, ViewPositions& at, Block& block, SearchState& search,
              const std::string& name);

// Opens name for reading and writing, creating it when missing, and returns
// the handle. "Can't create file" ends the program.
int CreateFileOrExit(Console& console, const std::string& name);
// The same, but a failure is shown and kNoHandle returned.
int CreateFileOrShowError(Console& console, const std::string& name);

// Makes the file writable before a first write; shows "Read-only mode" and
// returns false when it can't be.
bool EnsureWritableOrShowError(Console& console, CurrentFile& file);

// The window operations; a read failure ends the program with "Read error".
// A reload that finds the file grown past 4 GiB - 1 shows it up to there
// and says so in an error box.
void FillBufferOrExit(Console& console, FileAccess& files);
void EnsureRangeOrExit(Console& console, FileAccess& files, std::uint32_t offset, std::uint16_t span,
                       std::uint32_t frame);
void ReloadAroundFrameOrExit(Console& console, FileAccess& files, std::uint32_t frame);

// The Files list (F9). Enter throws FileSwitch for the highlighted entry; Esc
// leaves the list where it was scrolled, the open file's entry unchanged.
void ShowFileList(Console& console, FileList& list);

// Ctrl-F9 and Ctrl-F8: throw FileSwitch for the next (previous) entry. Do
// nothing with fewer than two names.
void NextFile(FileList& list);
void PrevFile(FileList& list);

}  // namespace vorn

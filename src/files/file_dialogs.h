// The file operations as the user meets them: opening with its status line
// and "File not found" prompt, the messages of failures, and the Files list
// with the next/previous file keys. Conditions that make going on impossible
// end the program through FatalError.
#pragma once

#include <cstdint>
#include <string>

#include "files/block.h"
#include "files/file_access.h"
#include "files/file_switch.h"
#include "search/search_state.h"

namespace vorn {

class Console;

// Closes the current file and opens name: shows its leaf name in the status
// line, clears the per-file flags, offers to create a missing file (any key
// but "C" ends the program), keeps the positions when they fit the file and
// reads the window. The caller then looks for an executable header and
// applies the Text view's settings for a new file.
void OpenFile(Console& console, FileAccess& files, Block& block, SearchState& search,
              const std::string& name);

enum class CreateFailure : std::uint8_t { kFatal, kReport };
// Opens name for reading and writing, creating it when missing. On failure
// "Can't create file" ends the program (kFatal) or is shown, and kNoHandle
// is returned (kReport).
int CreateFile(Console& console, const std::string& name, CreateFailure on_failure);

// Makes the file writable before a first write; shows "Read-only mode" when
// it can't be. Returns the write state: write only when it is nonzero.
std::int16_t EnsureWritable(Console& console, CurrentFile& file);

// The window operations; a read failure ends the program with "Read error".
void FillBuffer(Console& console, FileAccess& files);
void EnsureRange(Console& console, FileAccess& files, std::uint32_t offset, std::uint16_t span);
void ReloadAroundFrame(Console& console, FileAccess& files);

// The Files list (F9). Enter throws FileSwitch for the highlighted entry; Esc
// leaves the list where it was scrolled, the open file's entry unchanged.
void ShowFileList(Console& console, FileList& list);

// Ctrl-F9 and Ctrl-F8: throw FileSwitch for the next (previous) entry. Do
// nothing with fewer than two names.
void NextFile(FileList& list);
void PrevFile(FileList& list);

}  // namespace vorn

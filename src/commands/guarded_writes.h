// The guarded writes as the user meets them: the message of a failed write,
// the state letter and window kept honest after a write of the examined
// file, and the truncation question.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "files/file_access.h"
#include "files/file_status.h"
#include "files/whole_write.h"

namespace vorn {

class Console;

// Shows the result's message with the system's reason ("Write error: No
// space left on device"), and the name of the file written on a second line;
// nothing for a result that is fine.
void ShowWriteError(Console& console, const WriteResult& result, std::string_view file);

// After a write of the examined file that may have changed it: the state
// letter says "U" and the window is read again at its place (a failed read
// ends the program). Nothing when no byte may have reached the file.
void NoteExaminedFileWritten(Console& console, FileAccess& files, const WriteResult& result);

// Writes bytes into the examined file at offset, synced, all or nothing.
// When they reached the file whole, the window shows them without being
// read again and the state letter says "U". A failed write leaves the file
// as it was (kUnchanged); only when even that failed is the window read
// again. The result is the caller's to report.
WriteResult WriteIntoExaminedFile(Console& console, FileAccess& files, std::uint32_t offset,
                                  std::span<const std::uint8_t> bytes);
// The same for several pieces at once, in one write and one sync.
WriteResult WriteIntoExaminedFile(Console& console, FileAccess& files, std::span<const WritePiece> pieces);

// Asks "Truncate file at current offset" and on Y cuts the examined file
// (made writable beforehand) at offset. True when the file's size changed:
// the length is then offset and the state letter "U", and the caller reads
// the window again. A failed cut or sync is shown; a failed cut and any
// answer but Y give false.
bool TruncateAt(Console& console, FileAccess& files, std::uint32_t offset);

}  // namespace vorn

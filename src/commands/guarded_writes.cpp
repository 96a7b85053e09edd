/*
 * Brings the buffer and the write state into line after the examined file is written or cut. The
 * file is changed first, and the WriteResult then decides what follows. A result that is ok() lets
 * the window be patched in memory, while touched on a failed one means the file may differ from
 * the window, which is then read again.
 */
#include "commands/guarded_writes.h"

#include "console/messages.h"
#include "dialogs/file_dialogs.h"
#include "files/file_write.h"
#include "files/whole_write.h"

namespace vorn {

void ShowWriteError(Console& console, const WriteResult& result, std::string_view file) {
  if (!result.ok()) ShowError(console, WriteMessage(result), file);
}

void NoteExaminedFileWritten(Console& console, FileAccess& files, const WriteResult& result) {
  if (!result.touched) return;
  files.file.flags.write_state = WriteState::kUpdated;
  FillBufferOrExit(console, files);
}

WriteResult WriteIntoExaminedFile(Console& console, FileAccess& files, std::uint32_t offset,
                                  std::span<const std::uint8_t> bytes) {
  const WritePiece piece{offset, bytes};
  return WriteIntoExaminedFile(console, files, {&piece, 1});
}

WriteResult WriteIntoExaminedFile(Console& console, FileAccess& files, std::span<const WritePiece> pieces) {
  const WriteResult written = WriteAllOrNothing(files.file.handle, pieces);
  if (!written.ok()) {
    NoteExaminedFileWritten(console, files, written);
    return written;
  }
  for (const WritePiece& piece : pieces) CopyWrittenIntoWindow(files.buffer, piece.offset, piece.bytes);
  files.file.flags.write_state = WriteState::kUpdated;
  return written;
}

bool TruncateAt(Console& console, FileAccess& files, std::uint32_t offset) {
  if (AskYesNo(console, "Truncate file at current offset") != 'Y') return false;
  const WriteResult cut = TruncateFile(files.file.handle, offset);
  ShowWriteError(console, cut, files.file.name);
  // A result can carry an error and still be touched, so this test, not ok(), decides whether the
  // length must follow.
  if (!cut.touched) return false;
  files.file.flags.write_state = WriteState::kUpdated;
  files.buffer.length = offset;
  // For an empty file last stays 0, since offset - 1 would wrap to 0xFFFFFFFF.
  files.buffer.last = offset == 0 ? 0 : offset - 1;
  return true;
}

}  // namespace vorn

// What went wrong with the examined file. The file operations return one of
// these; the dialogs turn it into the message the user sees.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

enum class FileStatus : std::uint8_t {
  kOk,
  kNotFound,  // the name names nothing
  kCantOpen,  // no access, or a directory, FIFO, socket or character device
  kTooLarge,  // longer than 4 GiB - 1: offsets are 32-bit in every format of the program
  kCantCreate,
  kReadError,
  kReadOnlyMode,  // the file could not be made writable; it stays open for reading
  kCantRestore,   // the saved mode or time stamp could not be put back at closing
  kWriteError,    // a write failed or was short, or would end beyond 4 GiB - 1
  kFlushError,    // the bytes were written but could not be synced
  kEndOfInput,    // a block file holds fewer bytes than asked for
  kReplaced,      // the file's name now names another file, or none
  kCutShort,      // the file is shorter than the bytes that were shown of it
  kStopped,       // Esc stopped a long operation
};

// The message shown for a status; empty for kOk.
std::string_view StatusMessage(FileStatus status);

// What a failed write leaves in the file, beyond its status.
enum class WriteTrace : std::uint8_t {
  kNone,       // nothing more to say
  kUnchanged,  // the bytes that had landed were given their old values back
  kPartlyNew,  // putting them back failed: first .. first + count - 1 hold new bytes
  kCounted,    // a transfer: count bytes reached the destination
};

// The outcome of a write, a sync, a cut or a copy: what went wrong, the
// system's reason, and whether a byte may have reached the file (then the
// window is stale and the file counts as written, whatever the status).
struct WriteResult {
  FileStatus status = FileStatus::kOk;
  int error = 0;         // errno of the call that failed; 0 when there is none
  bool touched = false;  // some bytes may have reached the file
  WriteTrace trace = WriteTrace::kNone;
  std::uint32_t first = 0;  // kPartlyNew: the first offset holding new bytes
  std::uint32_t count = 0;  // kPartlyNew: bytes from first on; kCounted: bytes written

  bool ok() const { return status == FileStatus::kOk; }
};

// The status's message followed by the system's reason and what the file
// holds now, as in "Write error: No space left on device; nothing was
// changed"; the status's message alone when there is neither. At most
// kMaxMessageLength characters, so that the message box fits an 80-column
// screen. prefix replaces the status's message when it is given.
inline constexpr std::size_t kMaxMessageLength = 72;
std::string WriteMessage(const WriteResult& result, std::string_view prefix = {});

}  // namespace vorn

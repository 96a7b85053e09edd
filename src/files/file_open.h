// Opening, creating, making writable and closing the examined file. Only
// regular files and block devices are opened; nothing here blocks on a FIFO
// or takes a terminal as controlling terminal.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "files/block.h"
#include "files/current_file.h"
#include "files/file_status.h"

namespace vorn {

// The largest file the program handles: offsets are 32-bit.
inline constexpr std::uint64_t kMaxFileLength = 0xFFFFFFFF;

enum class WriteAccess : std::uint8_t {
  kWritable,     // the owner's write bit is set
  kNotWritable,  // it is not, or the name could not be examined
  kMissing,      // nothing has that name
};

// The write-access test of opening: the owner's write permission bit stands
// for the file's read-only attribute.
WriteAccess TestWriteAccess(const std::string& name);

// Opens file.name for reading into file.handle and saves its mode and times.
// kNotFound, kCantOpen or kTooLarge on failure (file.handle stays kNoHandle),
// with the system's reason in *error where given (0 when there is none).
FileStatus OpenReadOnly(CurrentFile& file, int* error = nullptr);

struct CreateResult {
  FileStatus status;  // kOk or kCantCreate
  int handle;         // kNoHandle on failure
  int error = 0;      // the system's reason of a failure, or 0
};
// Opens name for reading and writing, creating it (mode 0666 less the umask)
// when missing; an existing file is not truncated.
CreateResult CreateFile(const std::string& name);

// Makes the open file writable: adds the owner's write bit through the open
// handle when it is missing, reopens the name for reading and writing and
// gives the mode back at once (the new handle stays writable). The new
// handle must be the same file (device and inode) before the old one is
// closed. kOk with write state 1 (or the state it already had), or
// kReadOnlyMode with the old handle still open for reading only and the
// mode put back; closing restores a mode that could not be put back.
FileStatus EnsureWritable(CurrentFile& file);

// Closes the file: a written file gets its saved access and modification
// times back when keep time stamp is set, and its original mode when
// EnsureWritable changed it. A block still being marked is dropped. Does
// nothing when no file is open. kCantRestore when a time stamp or the mode
// could not be put back (the file is closed all the same).
FileStatus CloseFile(CurrentFile& file, Block& block);

// Which files an open accepts.
enum class FileKind : std::uint8_t {
  kExaminable,  // a regular file or block device of at most 4 GiB - 1
  kRegular,     // a regular file of any length (the block files)
};

struct OpenedFile {
  FileStatus status = FileStatus::kCantOpen;  // kOk, kNotFound, kCantOpen or kTooLarge
  int handle = kNoHandle;
  // Why it failed: errno of the open, EISDIR for a folder; 0 for a file of
  // another kind or a reason the system did not give.
  int error = 0;
  struct stat info {};  // fstat of the handle
};
// Opens name with flags (and create_mode for O_CREAT) without blocking on a
// FIFO or taking a terminal, refuses what is not of the kind, and gives a
// blocking handle.
OpenedFile OpenChecked(const std::string& name, int flags, FileKind kind, mode_t create_mode = 0);

// Whether two status records, or two open handles, are the same file.
bool SameFile(const struct stat& a, const struct stat& b);
bool SameFile(int a, int b);

// The length of an open regular file or block device. kTooLarge (with length
// set to kMaxFileLength) when it is longer; kReadError when it can't be asked.
FileStatus QueryLength(int handle, std::uint32_t& length);

}  // namespace vorn

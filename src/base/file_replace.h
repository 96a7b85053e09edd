// Writing a small file of the program's own (the save-state and crypt
// files) so that a failure never damages the file that was there: the bytes
// go to a new file beside it, which is synced and then renamed over the old
// one. The new file is made without a name where the file system allows it
// and linked in only once complete, so that no ending of the process leaves
// a partial file behind.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vorn {

enum class ReplaceStatus : std::uint8_t {
  kDone,
  // the file can't be made or opened for writing: the name is no regular
  // file, the file is not writable by the user, or neither the folder nor
  // the file takes the bytes
  kCannotCreate,
  kWriteError,  // a write, the sync, the rename or the folder's sync failed
};

struct ReplaceResult {
  ReplaceStatus status = ReplaceStatus::kDone;
  int error = 0;  // errno of the call that failed a write; 0 when there is none
};

// The name a new file has between being linked in and being renamed over
// path; one left by an ended process is removed by the next replacement.
std::string ReplacementName(const std::string& path);

// Replaces the file path with bytes. A name that is a symbolic link replaces
// the file it points to and keeps the link; the new file takes the old one's
// mode and, where allowed, its owner. On any failure the new file is removed
// and the old one is as it was. When the folder can't take a new file but
// the old one is writable, the bytes are written over it in place and synced.
ReplaceResult ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace vorn

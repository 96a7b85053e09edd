// Writing a small file of the program's own (the save-state and crypt
// files) so that a failure never damages the file that was there: the bytes
// go to a new file beside it, which is synced and then renamed over the old
// one.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vorn {

enum class ReplaceStatus : std::uint8_t {
  kDone,
  kCannotCreate,  // the new file could not be made, or the name is no regular file
  kWriteError,    // a write, the sync, the rename or the folder's sync failed
};

// Replaces the file path with bytes. A name that is a symbolic link replaces
// the file it points to and keeps the link; the new file takes the old one's
// mode and, where allowed, its owner. On any failure the new file is removed
// and the old one is as it was.
ReplaceStatus ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace vorn

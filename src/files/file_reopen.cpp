// Reopening the examined file by name when the name has gone to another file.
#include "files/file_reopen.h"

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "files/file_open.h"

namespace vorn {
namespace {

bool SameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the name and the handle are different files; false when either
// can't be examined (a name that names nothing leaves the open file as the
// only one there is).
bool NameMovedAway(const CurrentFile& file) {
  struct stat named {
  }, opened{};
  if (stat(file.name.c_str(), &named) != 0 || fstat(file.handle, &opened) != 0) return false;
  return !SameInode(named, opened);
}

bool SameOpenFile(int a, int b) {
  struct stat first {
  }, second{};
  return fstat(a, &first) == 0 && fstat(b, &second) == 0 && SameInode(first, second);
}

}  // namespace

FileStatus CheckStillShown(const CurrentFile& file, std::uint64_t shown_end) {
  struct stat named {
  }, opened{};
  if (fstat(file.handle, &opened) != 0) return FileStatus::kReplaced;
  if (stat(file.name.c_str(), &named) != 0 || !SameInode(named, opened)) return FileStatus::kReplaced;
  if (S_ISREG(opened.st_mode) && static_cast<std::uint64_t>(opened.st_size) < shown_end) return FileStatus::kCutShort;
  return FileStatus::kOk;
}

ReopenResult ReopenIfReplaced(CurrentFile& file, Block& block) {
  if (file.handle == kNoHandle || !NameMovedAway(file)) return {};
  CurrentFile fresh;
  fresh.name = file.name;
  fresh.writable_at_open = TestWriteAccess(fresh.name) == WriteAccess::kWritable;
  const FileStatus status = OpenReadOnly(fresh);
  if (status == FileStatus::kNotFound) return {};  // gone again since the look
  if (status != FileStatus::kOk) return {status, false};
  // The name may have come back to the open file since the look.
  if (SameOpenFile(fresh.handle, file.handle)) {
    close(fresh.handle);
    return {};
  }
  // The file left behind is treated as a file switched away from.
  file.flags.keep_time_stamp = true;
  CloseFile(file, block);
  file = std::move(fresh);
  return {FileStatus::kOk, true};
}

}  // namespace vorn

// Opening and closing the examined file on POSIX.
#include "files/file_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vorn {
namespace {

static_assert(sizeof(off_t) >= 8, "file offsets must reach past 4 GiB to refuse such files");

constexpr mode_t kPermissionBits = 07777;

// A regular file or a block device; a directory, FIFO, socket or character
// device is no file to examine.
bool IsExaminable(const struct stat& info) {
  return S_ISREG(info.st_mode) || S_ISBLK(info.st_mode);
}

FileStatus LengthOf(int handle, const struct stat& info, std::uint64_t& length) {
  if (S_ISBLK(info.st_mode)) {
    // A block device reports no size in its status; its end is where seeking ends.
    const off_t end = lseek(handle, 0, SEEK_END);
    if (end < 0) return FileStatus::kReadError;
    length = static_cast<std::uint64_t>(end);
  } else {
    length = static_cast<std::uint64_t>(info.st_size);
  }
  return FileStatus::kOk;
}

struct Opened {
  FileStatus status = FileStatus::kCantOpen;
  int handle = kNoHandle;
  struct stat info {};
};

int CloseKeepingErrno(int handle) {
  const int saved = errno;
  const int result = close(handle);
  errno = saved;
  return result;
}

// Opens without blocking (a FIFO with no writer would wait for one) and
// without taking a terminal as controlling terminal, refuses what is not a
// file to examine, then makes the handle blocking again.
Opened OpenChecked(const std::string& name, int flags, mode_t create_mode = 0) {
  Opened opened;
  const int handle = open(name.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, create_mode);
  if (handle < 0) {
    opened.status = errno == ENOENT ? FileStatus::kNotFound : FileStatus::kCantOpen;
    return opened;
  }
  std::uint64_t length = 0;
  FileStatus status = FileStatus::kCantOpen;
  if (fstat(handle, &opened.info) == 0 && IsExaminable(opened.info)) {
    status = LengthOf(handle, opened.info, length) == FileStatus::kOk ? FileStatus::kOk
                                                                      : FileStatus::kCantOpen;
    if (status == FileStatus::kOk && length > kMaxFileLength) status = FileStatus::kTooLarge;
  }
  if (status == FileStatus::kOk) {
    const int current = fcntl(handle, F_GETFL);
    if (current < 0 || fcntl(handle, F_SETFL, current & ~O_NONBLOCK) < 0)
      status = FileStatus::kCantOpen;
  }
  if (status != FileStatus::kOk) {
    CloseKeepingErrno(handle);
    opened.status = status;
    return opened;
  }
  opened.status = FileStatus::kOk;
  opened.handle = handle;
  return opened;
}

}  // namespace

WriteAccess TestWriteAccess(const std::string& name) {
  struct stat info {};
  if (stat(name.c_str(), &info) != 0) {
    return errno == ENOENT ? WriteAccess::kMissing : WriteAccess::kNotWritable;
  }
  return (info.st_mode & S_IWUSR) != 0 ? WriteAccess::kWritable : WriteAccess::kNotWritable;
}

FileStatus OpenReadOnly(CurrentFile& file) {
  const Opened opened = OpenChecked(file.name, O_RDONLY);
  if (opened.status != FileStatus::kOk) return opened.status;
  file.handle = opened.handle;
  file.mode_changed = false;
  file.saved.mode = opened.info.st_mode;
  file.saved.access_time = opened.info.st_atim;
  file.saved.modify_time = opened.info.st_mtim;
  return FileStatus::kOk;
}

CreateResult CreateFile(const std::string& name) {
  // 0666: read and write for everyone the umask lets through, as any new file.
  const Opened opened = OpenChecked(name, O_RDWR | O_CREAT, 0666);
  if (opened.status != FileStatus::kOk) return {FileStatus::kCantCreate, kNoHandle};
  return {FileStatus::kOk, opened.handle};
}

FileStatus EnsureWritable(CurrentFile& file) {
  if (file.flags.write_state != WriteState::kNone) return FileStatus::kOk;
  if (file.handle == kNoHandle) return FileStatus::kReadOnlyMode;
  const mode_t original = file.saved.mode & kPermissionBits;
  bool added_write_bit = false;
  if ((original & S_IWUSR) == 0) {
    if (fchmod(file.handle, original | S_IWUSR) != 0) return FileStatus::kReadOnlyMode;
    added_write_bit = true;
  }
  const Opened opened = OpenChecked(file.name, O_RDWR);
  if (opened.status != FileStatus::kOk) {
    // Still the read-only handle; the file keeps the mode it had.
    if (added_write_bit) fchmod(file.handle, original);
    return FileStatus::kReadOnlyMode;
  }
  close(file.handle);
  file.handle = opened.handle;
  file.mode_changed = file.mode_changed || added_write_bit;
  file.flags.write_state = WriteState::kOpen;
  return FileStatus::kOk;
}

FileStatus CloseFile(CurrentFile& file, Block& block) {
  if (file.handle == kNoHandle) return FileStatus::kOk;
  FileStatus status = FileStatus::kOk;
  if (file.flags.keep_time_stamp && file.flags.write_state == WriteState::kUpdated) {
    const timespec times[2] = {file.saved.access_time, file.saved.modify_time};
    if (futimens(file.handle, times) != 0) status = FileStatus::kCantRestore;
  }
  if (file.mode_changed) {
    // Changing the mode leaves the access and modification times alone.
    if (fchmod(file.handle, file.saved.mode & kPermissionBits) != 0)
      status = FileStatus::kCantRestore;
    file.mode_changed = false;
  }
  close(file.handle);
  file.handle = kNoHandle;
  if (block.state != BlockState::kMarked) block.state = BlockState::kNone;
  return status;
}

FileStatus QueryLength(int handle, std::uint32_t& length) {
  struct stat info {};
  std::uint64_t measured = 0;
  if (fstat(handle, &info) != 0 || LengthOf(handle, info, measured) != FileStatus::kOk) {
    return FileStatus::kReadError;
  }
  if (measured > kMaxFileLength) {
    length = static_cast<std::uint32_t>(kMaxFileLength);
    return FileStatus::kTooLarge;
  }
  length = static_cast<std::uint32_t>(measured);
  return FileStatus::kOk;
}

}  // namespace vorn

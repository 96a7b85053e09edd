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
bool IsExaminable(const struct stat& info) { return S_ISREG(info.st_mode) || S_ISBLK(info.st_mode); }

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

int CloseKeepingErrno(int handle) {
  const int saved = errno;
  const int result = close(handle);
  errno = saved;
  return result;
}

FileStatus CheckKind(int handle, const struct stat& info, FileKind kind) {
  if (kind == FileKind::kRegular) return S_ISREG(info.st_mode) ? FileStatus::kOk : FileStatus::kCantOpen;
  if (!IsExaminable(info)) return FileStatus::kCantOpen;
  std::uint64_t length = 0;
  if (LengthOf(handle, info, length) != FileStatus::kOk) return FileStatus::kCantOpen;
  return length > kMaxFileLength ? FileStatus::kTooLarge : FileStatus::kOk;
}

}  // namespace

// Opens without blocking (a FIFO with no writer would wait for one) and
// without taking a terminal as controlling terminal, refuses what is not of
// the kind asked for, then makes the handle blocking again.
OpenedFile OpenChecked(const std::string& name, int flags, FileKind kind, mode_t create_mode) {
  OpenedFile opened;
  const int handle = open(name.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, create_mode);
  if (handle < 0) {
    opened.error = errno;
    opened.status = errno == ENOENT ? FileStatus::kNotFound : FileStatus::kCantOpen;
    return opened;
  }
  FileStatus status = fstat(handle, &opened.info) == 0 ? CheckKind(handle, opened.info, kind) : FileStatus::kCantOpen;
  if (status == FileStatus::kOk) {
    const int current = fcntl(handle, F_GETFL);
    if (current < 0 || fcntl(handle, F_SETFL, current & ~O_NONBLOCK) < 0) status = FileStatus::kCantOpen;
  }
  if (status != FileStatus::kOk) {
    if (S_ISDIR(opened.info.st_mode)) opened.error = EISDIR;
    CloseKeepingErrno(handle);
    opened.status = status;
    return opened;
  }
  opened.status = FileStatus::kOk;
  opened.handle = handle;
  return opened;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool SameFile(int a, int b) {
  struct stat first {
  }, second{};
  return fstat(a, &first) == 0 && fstat(b, &second) == 0 && SameFile(first, second);
}

WriteAccess TestWriteAccess(const std::string& name) {
  struct stat info {};
  if (stat(name.c_str(), &info) != 0) {
    return errno == ENOENT ? WriteAccess::kMissing : WriteAccess::kNotWritable;
  }
  return (info.st_mode & S_IWUSR) != 0 ? WriteAccess::kWritable : WriteAccess::kNotWritable;
}

FileStatus OpenReadOnly(CurrentFile& file, int* error) {
  const OpenedFile opened = OpenChecked(file.name, O_RDONLY, FileKind::kExaminable);
  if (error != nullptr) *error = opened.error;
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
  const OpenedFile opened = OpenChecked(name, O_RDWR | O_CREAT, FileKind::kExaminable, 0666);
  if (opened.status != FileStatus::kOk) return {FileStatus::kCantCreate, kNoHandle, opened.error};
  return {FileStatus::kOk, opened.handle};
}

FileStatus EnsureWritable(CurrentFile& file) {
  if (file.flags.write_state != WriteState::kNone) return FileStatus::kOk;
  if (file.handle == kNoHandle) return FileStatus::kReadOnlyMode;
  struct stat examined {};
  if (fstat(file.handle, &examined) != 0) return FileStatus::kReadOnlyMode;
  // The mode is changed through the open handle, so it is the examined file's
  // even when the name now stands for another one.
  const mode_t mode = examined.st_mode & kPermissionBits;
  const bool add_write_bit = (mode & S_IWUSR) == 0;
  if (add_write_bit && fchmod(file.handle, mode | S_IWUSR) != 0) return FileStatus::kReadOnlyMode;
  // The read-only handle stays open until the new one is known to be good: a
  // file that can't be reopened (a running program, a file deleted or
  // replaced under its name) is still shown, with its mode as it was.
  const OpenedFile opened = OpenChecked(file.name, O_RDWR, FileKind::kExaminable);
  const bool same = opened.status == FileStatus::kOk && SameFile(opened.info, examined);
  if (!same) {
    if (opened.handle != kNoHandle) close(opened.handle);
    if (add_write_bit) fchmod(file.handle, mode);
    return FileStatus::kReadOnlyMode;
  }
  close(file.handle);
  file.handle = opened.handle;
  // The handle stays writable once open, so the mode goes back at once: no
  // ending of the process, SIGKILL included, can leave it changed. Should
  // that fail, closing tries again.
  if (add_write_bit && fchmod(file.handle, mode) != 0) {
    file.mode_changed = true;
    file.saved.mode = examined.st_mode;  // what closing puts back
  }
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
    if (fchmod(file.handle, file.saved.mode & kPermissionBits) != 0) status = FileStatus::kCantRestore;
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

#include "base/file_replace.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>

namespace vorn {
namespace {

constexpr std::string_view kReplacementSuffix = ".vorn-new";

// 0 when all of bytes were written, else the errno of the write that failed.
int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return 0;
}

int SyncAll(int fd) {
  while (fsync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

// Linux releases the descriptor even when close reports an error, which
// can be the first news of a lost write.
int CloseReporting(int fd) { return close(fd) == 0 ? 0 : errno; }

// The file a name stands for: a symbolic link is followed, so the write
// replaces the file it points to and keeps the link.
std::string ResolveLink(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
  const std::unique_ptr<char, decltype(&free)> real(realpath(path.c_str(), nullptr), &free);
  return real ? std::string(real.get()) : path;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A read-only file stays as it is, also for a user whom the system lets
// write anything: opening it for writing is what the user would be refused.
bool WritableByUser(const std::string& path, const struct stat& status) {
  return (status.st_mode & 0222) != 0 && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Best effort: only a privileged user may give a file to another owner, and
// the write goes on without it.
void KeepOwner(int fd, const struct stat& old) {
  if (fchown(fd, old.st_uid, old.st_gid) != 0) return;
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The rename lasts only once the folder that holds the name is synced too.
// A file system that cannot sync a folder says EINVAL; the data is synced.
int SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = SyncAll(fd);
  if (error == EINVAL) error = 0;
  close(fd);
  return error;
}

// A replacement file that a process ended before renaming it: a writer holds
// the lock on its file until it is renamed, so an unlocked one is left over.
void RemoveLeftover(const std::string& name) {
  const int fd = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  // clang-format off
  struct stat opened {}, named {};
  // clang-format on
  if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      lstat(name.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
    unlink(name.c_str());
  }
  close(fd);
}

// A file without a name in directory, or, where the file system makes no
// such files, one under the replacement name. -1 with errno on failure.
int OpenNewFile(const std::string& directory, const std::string& replacement, bool& named) {
  named = false;
  const int fd = open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  // A kernel without unnamed files says EISDIR, a file system without them EOPNOTSUPP.
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  named = true;
  return open(replacement.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// Gives the unnamed file of fd the name. Through /proc any user may; without
// it only a privileged one.
int LinkIn(int fd, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  const int error = errno;
  return linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : error;
}

ReplaceResult Failed(int error) { return {ReplaceStatus::kWriteError, error}; }

// The folder can't take a new file: the bytes go over the old one, as an
// open for writing would put them, and are synced.
ReplaceResult WriteInPlace(const std::string& target, std::span<const std::uint8_t> bytes) {
  const int fd = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {ReplaceStatus::kCannotCreate, 0};
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return {ReplaceStatus::kCannotCreate, 0};
  }
  int error = WriteAll(fd, bytes);
  if (error == 0 && ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) error = errno;
  if (error == 0) error = SyncAll(fd);
  const int closed = CloseReporting(fd);
  if (error == 0) error = closed;
  return error == 0 ? ReplaceResult{} : Failed(error);
}

}  // namespace

std::string ReplacementName(const std::string& path) { return ResolveLink(path) + std::string(kReplacementSuffix); }

ReplaceResult ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::string target = ResolveLink(path);
  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && (!S_ISREG(old.st_mode) || !WritableByUser(target, old))) return {ReplaceStatus::kCannotCreate, 0};

  const std::string replacement = ReplacementName(target);
  RemoveLeftover(replacement);
  bool named = false;
  const int fd = OpenNewFile(DirectoryOf(target), replacement, named);
  if (fd < 0) {
    // EEXIST: another process is writing the same file just now.
    if (exists && errno != EEXIST) return WriteInPlace(target, bytes);
    return {ReplaceStatus::kCannotCreate, 0};
  }
  // Held until the rename: the file is being written, not left over.
  flock(fd, LOCK_EX | LOCK_NB);
  if (exists) KeepOwner(fd, old);
  int error = fchmod(fd, exists ? old.st_mode & 07777 : NewFileMode()) == 0 ? 0 : errno;
  if (error == 0) error = WriteAll(fd, bytes);
  if (error == 0) error = SyncAll(fd);
  if (error == 0 && !named) {
    error = LinkIn(fd, replacement);
    named = error == 0;
  }
  const int closed = CloseReporting(fd);
  // EEXIST: another process is writing the same file just now.
  if (error == EEXIST && !named) return {ReplaceStatus::kCannotCreate, 0};
  if (error == 0) error = closed;
  if (error == 0 && rename(replacement.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    if (named) unlink(replacement.c_str());
    return Failed(error);
  }
  error = SyncDirectory(DirectoryOf(target));
  return error == 0 ? ReplaceResult{} : Failed(error);
}

}  // namespace vorn

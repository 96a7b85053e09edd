#include "crypt/crypt_store.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <span>

#include "crypt/crypt_file.h"

namespace vorn::crypt {
namespace {

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

// Up to bytes.size() bytes from the start of the file; the count read.
std::size_t ReadUpTo(int fd, std::span<std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

// The file a name stands for: a symbolic link is followed, so storing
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

// Best effort: only a privileged user may give a file to another owner, and
// the store goes on without it.
bool KeepOwner(int fd, const struct stat& old) { return fchown(fd, old.st_uid, old.st_gid) == 0; }

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The rename lasts only once the folder that holds the name is synced too.
// A file system that cannot sync a folder says EINVAL; the data is synced.
bool SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0 || errno == EINVAL;
  close(fd);
  return synced;
}

}  // namespace

std::string_view CryptFileMessage(CryptFileStatus status) {
  switch (status) {
    case CryptFileStatus::kDone: return {};
    case CryptFileStatus::kCannotCreate: return "Can't create file";
    case CryptFileStatus::kWriteError: return "Write error";
    case CryptFileStatus::kCannotOpen: return "Can't open file";
    case CryptFileStatus::kInvalidData: return "Invalid data in crypt-file";
  }
  return {};
}

CryptFileStatus StoreCryptFile(const std::string& path, const CryptProgram& program) {
  const std::string target = ResolveLink(path);
  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return CryptFileStatus::kCannotCreate;

  std::string temporary = target + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return CryptFileStatus::kCannotCreate;
  // The new file takes the old one's mode and, where allowed, its owner.
  if (exists) KeepOwner(fd, old);
  const CryptFileBytes bytes = BuildCryptFile(program);
  bool written = fchmod(fd, exists ? old.st_mode & 07777 : NewFileMode()) == 0 &&
                 WriteAll(fd, bytes) && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written || rename(temporary.c_str(), target.c_str()) != 0) {
    unlink(temporary.c_str());
    return CryptFileStatus::kWriteError;
  }
  return SyncDirectory(DirectoryOf(target)) ? CryptFileStatus::kDone : CryptFileStatus::kWriteError;
}

CryptFileStatus LoadCryptFile(const std::string& path, CryptProgram& program) {
  // Non-blocking, so that a FIFO given as the name cannot hang the open.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return CryptFileStatus::kCannotOpen;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return CryptFileStatus::kCannotOpen;
  }
  CryptFileBytes bytes{};
  const std::size_t length = ReadUpTo(fd, bytes);
  close(fd);
  const std::span<const std::uint8_t> read(bytes.data(), length);
  return ReadCryptFile(read, program) == CryptReadResult::kLoaded ? CryptFileStatus::kDone
                                                                  : CryptFileStatus::kInvalidData;
}

}  // namespace vorn::crypt

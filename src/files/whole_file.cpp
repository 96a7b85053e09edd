#include "files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vorn {
namespace {

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

FileStatus ReadWholeFile(const std::string& name, std::size_t limit, std::string& bytes) {
  bytes.clear();
  // Non-blocking, so that a FIFO of that name can't hold up the start.
  const Descriptor file{open(name.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)};
  if (file.fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileStatus::kNotFound : FileStatus::kCantOpen;
  struct stat st;
  if (fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return FileStatus::kCantOpen;
  // One byte more than the limit tells a file that is too long, even one
  // that grows while it is read.
  bytes.resize(limit + 1);
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = read(file.fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      bytes.clear();
      return FileStatus::kReadError;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > limit) {
    bytes.resize(limit);
    return FileStatus::kTooLarge;
  }
  bytes.resize(got);
  return FileStatus::kOk;
}

}  // namespace vorn

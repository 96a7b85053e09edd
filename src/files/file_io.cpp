#include "files/file_io.h"

#include <unistd.h>

#include <cerrno>

namespace vorn {

int ReadFully(int handle, std::uint8_t* into, std::uint32_t count, std::uint64_t offset, std::uint32_t& got) {
  got = 0;
  while (got < count) {
    const ssize_t n = pread(handle, into + got, count - got, static_cast<off_t>(offset + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    got += static_cast<std::uint32_t>(n);
  }
  return 0;
}

int WriteFully(int handle, const std::uint8_t* from, std::uint32_t count, std::uint64_t offset,
               std::uint32_t& written) {
  written = 0;
  while (written < count) {
    const ssize_t n = pwrite(handle, from + written, count - written, static_cast<off_t>(offset + written));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A regular file never takes nothing without saying why; don't spin on it.
    if (n == 0) return EIO;
    written += static_cast<std::uint32_t>(n);
  }
  return 0;
}

}  // namespace vorn

#include "files/file_io.h"

#include <unistd.h>

#include <cerrno>

namespace vorn {
namespace {

// Repeats a positioned transfer until count bytes are done, going on after
// short transfers and interruptions. A transfer of nothing gives on_nothing:
// for a read the file ends there, a write must not spin on it.
template <typename Transfer>
int Repeat(Transfer transfer, std::uint32_t count, std::uint32_t& done, int on_nothing) {
  done = 0;
  while (done < count) {
    const ssize_t n = transfer(done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return on_nothing;
    done += static_cast<std::uint32_t>(n);
  }
  return 0;
}

}  // namespace

int ReadFully(int handle, std::uint8_t* into, std::uint32_t count, std::uint64_t offset, std::uint32_t& got) {
  const auto read_at = [&](std::uint32_t done) {
    return pread(handle, into + done, count - done, static_cast<off_t>(offset + done));
  };
  return Repeat(read_at, count, got, 0);
}

int WriteFully(int handle, const std::uint8_t* from, std::uint32_t count, std::uint64_t offset,
               std::uint32_t& written) {
  const auto write_at = [&](std::uint32_t done) {
    return pwrite(handle, from + done, count - done, static_cast<off_t>(offset + done));
  };
  return Repeat(write_at, count, written, EIO);
}

}  // namespace vorn

// Small POSIX helpers for the tty: whole writes, reads with a timeout, the
// monotonic clock, the size and the Linux console's shift state.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "term/terminal.h"

namespace vorn::tty_io {

enum class WriteStatus : std::uint8_t {
  kDone,     // every byte written
  kGaveWay,  // stopped for a pending exit signal, or the time allowed ran out
  kGone,     // the terminal is gone (EIO after a hangup, ...)
};

// Writes all of data with as few write() calls as the kernel allows (one,
// unless it takes less). fd should be non-blocking (see OpenNonBlocking):
// while the terminal takes nothing, it waits on fd and on wake_fd (the
// signal pipe, or -1), and gives way as soon as give_way() says so, or once
// wait_limit_ms (-1: none) of waiting has passed. So a terminal that stopped
// reading cannot hold the program when it is told to end.
template <typename GiveWay>
WriteStatus WriteAll(int fd, std::string_view data, int wake_fd, int wait_limit_ms, GiveWay give_way,
                     size_t* written = nullptr);

// A second, non-blocking open of the terminal fd is on (/proc/self/fd), so
// writes can give way without changing the descriptor the shell shares;
// fd itself when that cannot be had. The caller closes it when it differs.
int OpenNonBlocking(int fd);

enum class PollResult : std::uint8_t { kNothing, kInput, kWake, kInputAndWake, kHangup };
// Waits up to timeout_ms (-1: no limit) for input on fd or a byte on wake_fd.
PollResult Poll(int fd, int wake_fd, int timeout_ms);

std::int64_t MonotonicMs();

// TIOCGWINSZ; false when the size is unknown.
bool WindowSize(int fd, TermSize& size);

// TIOCLINUX subcode 6 (the console's shift state: bit 2 = Ctrl), or -1 where
// fd is not a Linux virtual console (or not ours to ask).
int LinuxShiftState(int fd);

// Waits until fd takes output or wake_fd has a byte, up to timeout_ms;
// true when fd takes output.
bool WaitWritable(int fd, int wake_fd, int timeout_ms);

template <typename GiveWay>
WriteStatus WriteAll(int fd, std::string_view data, int wake_fd, int wait_limit_ms, GiveWay give_way, size_t* written) {
  size_t done = 0;
  WriteStatus status = WriteStatus::kDone;
  const std::int64_t deadline = wait_limit_ms < 0 ? -1 : MonotonicMs() + wait_limit_ms;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
      status = WriteStatus::kGone;
      break;
    }
    const std::int64_t now = MonotonicMs();
    if (give_way() || (deadline >= 0 && now >= deadline)) {
      status = WriteStatus::kGaveWay;
      break;
    }
    if (n < 0 && errno == EINTR) continue;
    WaitWritable(fd, wake_fd, deadline < 0 ? 1000 : static_cast<int>(deadline - now));
  }
  if (written != nullptr) *written = done;
  return status;
}

}  // namespace vorn::tty_io

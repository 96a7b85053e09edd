/*
 * Stateless wrappers over poll, open, ioctl and the clock. Failures come back as plain values
 * (false, -1, kNothing, the original fd), so the caller's loop decides whether to retry.
 */
#include "term/tty_io.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vorn::tty_io {

bool WaitWritable(int fd, int wake_fd, int timeout_ms) {
  pollfd p[2] = {{fd, POLLOUT, 0}, {wake_fd, POLLIN, 0}};
  poll(p, wake_fd >= 0 ? 2 : 1, timeout_ms);  // EINTR too: the caller looks again
  // A wake byte alone ends the wait but yields false; WriteAll then retries the write and asks
  // give_way() again.
  return (p[0].revents & POLLOUT) != 0;
}

int OpenNonBlocking(int fd) {
  char path[32];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  // Unlike dup(), a fresh open has its own status flags, so O_NONBLOCK stays off the shared
  // description.
  const int copy = open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  return copy >= 0 ? copy : fd;
}

PollResult Poll(int fd, int wake_fd, int timeout_ms) {
  pollfd p[2] = {{fd, POLLIN, 0}, {wake_fd, POLLIN, 0}};
  const int n = poll(p, wake_fd >= 0 ? 2 : 1, timeout_ms);
  if (n <= 0) return PollResult::kNothing;  // timeout, or EINTR: a signal woke us
  const bool input = (p[0].revents & POLLIN) != 0;
  const bool wake = wake_fd >= 0 && (p[1].revents & POLLIN) != 0;
  // Reported only once no input is left, so bytes sent before the hangup are still read.
  if (!input && (p[0].revents & (POLLHUP | POLLERR | POLLNVAL))) return PollResult::kHangup;
  if (input && wake) return PollResult::kInputAndWake;
  return input ? PollResult::kInput : wake ? PollResult::kWake : PollResult::kNothing;
}

std::int64_t MonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

bool WindowSize(int fd, TermSize& size) {
  winsize ws{};
  // size stays untouched on failure, so ReadSize can try another descriptor.
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  size.rows = ws.ws_row;
  size.cols = ws.ws_col;
  return true;
}

int LinuxShiftState(int fd) {
#ifdef TIOCLINUX
  // Carries the subcode in and the shift state out.
  char arg = 6;  // TIOCL_GETSHIFTSTATE
  if (ioctl(fd, TIOCLINUX, &arg) != 0) return -1;
  return static_cast<unsigned char>(arg);
#else
  (void)fd;
  return -1;
#endif
}

}  // namespace vorn::tty_io

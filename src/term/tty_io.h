// Small POSIX helpers for the tty: whole writes, reads with a timeout, the
// monotonic clock, the size and the Linux console's shift state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "term/terminal.h"

namespace vorn::tty_io {

// Writes all of data with as few write() calls as the kernel allows (one,
// unless it takes less), retrying on EINTR and waiting when the tty is full.
// Returns the bytes written; fewer means the terminal is gone.
size_t WriteAll(int fd, std::string_view data);

enum class PollResult : std::uint8_t { kNothing, kInput, kWake, kInputAndWake, kHangup };
// Waits up to timeout_ms (-1: no limit) for input on fd or a byte on wake_fd.
PollResult Poll(int fd, int wake_fd, int timeout_ms);

std::int64_t MonotonicMs();

// TIOCGWINSZ; false when the size is unknown.
bool WindowSize(int fd, TermSize& size);

// TIOCLINUX subcode 6 (the console's shift state: bit 2 = Ctrl), or -1 where
// fd is not a Linux virtual console (or not ours to ask).
int LinuxShiftState(int fd);

}  // namespace vorn::tty_io

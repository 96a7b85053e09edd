// The Terminal operations of the real terminal: drawing, waiting, keys.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "term/sequences.h"
#include "term/tty_io.h"
#include "term/tty_signals.h"
#include "term/tty_terminal.h"

namespace vorn {
namespace {

// The Linux console tells the Ctrl state only when asked: poll this often.
constexpr int kCtrlPollMs = 20;
constexpr int kLinuxCtrlBit = 0x04;
// Reads that FlushTypeAhead decodes before it lets tcflush drop the rest.
constexpr int kMaxDrainReads = 64;
// Longer busy than a key-repeat interval: what came meanwhile is type-ahead.
constexpr std::int64_t kKeyRepeatMs = 30;

int MinTimeout(int a, int b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

}  // namespace

// --- drawing ---------------------------------------------------------------------

void TtyTerminal::Show(std::span<const Cell> cells, int first) {
  const long total = static_cast<long>(target_.cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    const long at = static_cast<long>(first) + static_cast<long>(i);
    if (at >= 0 && at < total) target_.cells[static_cast<size_t>(at)] = cells[i];
  }
}

void TtyTerminal::SetCursor(int row, int col) {
  target_.cursor.row = std::clamp(row, 0, std::max(size_.rows - 1, 0));
  target_.cursor.col = std::clamp(col, 0, std::max(size_.cols - 1, 0));
}

void TtyTerminal::SetCursorVisible(bool visible) { target_.cursor.visible = visible; }

void TtyTerminal::SetCursorShape(CursorShape shape) { target_.cursor.shape = shape; }

void TtyTerminal::Beep() { out_.append(seq::kBell); }

void TtyTerminal::Flush() {
  if (!open_) return;
  HandleSignals();
  RenderFrame(target_, shown_, full_repaint_ ? RepaintMode::kFull : RepaintMode::kChanges, render_options_, out_);
  WriteOut();
  full_repaint_ = false;
}

// One write() per flush (more only if the kernel takes less at a time). A
// terminal that takes nothing is waited for, but only until a signal asks
// the program to end.
void TtyTerminal::WriteOut() {
  if (out_.empty()) return;
  size_t written = 0;
  const tty_io::WriteStatus status = tty_io::WriteAll(
      write_fd_, out_, tty_signals::WakeFd(), -1, [] { return tty_signals::ExitSignal() != 0; }, &written);
  tty_signals::Drain();
  bytes_written_ += written;
  if (status == tty_io::WriteStatus::kGone) hung_up_ = true;
  out_.clear();
}

// --- input -----------------------------------------------------------------------

int TtyTerminal::SampleShiftState() const { return std::max(tty_io::LinuxShiftState(in_fd_), 0); }

// Waits up to timeout_ms for input or a signal, decodes what came, and lets
// the decoder settle a pending ESC whose time is up.
void TtyTerminal::ReadInput(int timeout_ms) {
  const tty_io::PollResult r = tty_io::Poll(in_fd_, tty_signals::WakeFd(), timeout_ms);
  using P = tty_io::PollResult;
  if (r == P::kWake || r == P::kInputAndWake) tty_signals::Drain();
  if (r == P::kHangup) hung_up_ = true;
  if (r == P::kInput || r == P::kInputAndWake) {
    std::uint8_t buffer[4096];
    const ssize_t n = read(in_fd_, buffer, sizeof buffer);
    if (n > 0) {
      decoder_.SetShiftState(ctrl_polled_ ? SampleShiftState() : kNoShiftState);
      decoder_.Feed(std::span<const std::uint8_t>(buffer, static_cast<size_t>(n)), tty_io::MonotonicMs());
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      hung_up_ = true;  // end of file on a tty: it hung up
    }
  }
  decoder_.Tick(tty_io::MonotonicMs());
  RaiseSignalKeys();
  ApplyReplies();
}

// Ctrl-C, Ctrl-\ and Ctrl-Z that came as kitty key events: the tty never
// saw them, so they are raised here and take the usual signal path.
void TtyTerminal::RaiseSignalKeys() {
  switch (decoder_.TakeSignalKey()) {
    case SignalKey::kInterrupt: raise(SIGINT); break;
    case SignalKey::kQuit: raise(SIGQUIT); break;
    case SignalKey::kSuspend: raise(SIGTSTP); break;
    case SignalKey::kNone: break;
  }
}

bool TtyTerminal::CtrlHeld() {
  if (ctrl_polled_) {
    ctrl_reported_ = (SampleShiftState() & kLinuxCtrlBit) != 0;
  } else {
    ctrl_reported_ = kitty_keyboard_ && decoder_.CtrlHeld();
  }
  return ctrl_reported_;
}

bool TtyTerminal::CtrlChanged() {
  const bool before = ctrl_reported_;
  return CtrlHeld() != before;
}

WaitResult TtyTerminal::Wait(int timeout_ms) {
  const WaitResult result = WaitForInput(timeout_ms);
  busy_since_ms_ = tty_io::MonotonicMs();
  return result;
}

WaitResult TtyTerminal::WaitForInput(int timeout_ms) {
  if (!open_) return WaitResult::kSignal;
  Flush();
  const std::int64_t start = tty_io::MonotonicMs();
  for (;;) {
    if (HandleSignals() || hung_up_) return WaitResult::kSignal;
    if (resized_) {
      resized_ = false;
      return WaitResult::kResized;
    }
    if (full_repaint_) Flush();  // after a resume
    if (decoder_.HasKey()) return WaitResult::kKey;
    if (CtrlChanged()) return WaitResult::kCtrlChanged;
    const std::int64_t now = tty_io::MonotonicMs();
    int wait = -1;
    if (timeout_ms >= 0) {
      const std::int64_t left = start + timeout_ms - now;
      if (left <= 0) return WaitResult::kTimeout;
      wait = static_cast<int>(left);
    }
    wait = MinTimeout(wait, decoder_.MsUntilDeadline(now));
    if (ctrl_polled_) wait = MinTimeout(wait, kCtrlPollMs);
    ReadInput(wait);
  }
}

std::optional<TerminalKey> TtyTerminal::PeekKey() {
  if (!open_) return std::nullopt;
  HandleSignals();
  if (!decoder_.HasKey()) ReadInput(0);
  return decoder_.PeekKey();
}

// Keys that came together while the program waited (a burst from a script
// or an ssh packet, a paste) are kept in order. Only when the program was
// busy longer than a key-repeat interval are the keys that came meanwhile
// dropped, so a held key does not pile up behind a slow frame. They are read
// and decoded rather than dropped blindly: a Ctrl release or an answer to a
// query among them still counts, and half a sequence stays to be completed.
// Only a flood beyond that is left to tcflush.
void TtyTerminal::FlushTypeAhead() {
  if (!open_) return;
  if (tty_io::MonotonicMs() - busy_since_ms_ < kKeyRepeatMs) return;
  int reads = 0;
  while (reads < kMaxDrainReads && tty_io::Poll(in_fd_, -1, 0) == tty_io::PollResult::kInput) {
    ReadInput(0);
    ++reads;
  }
  if (reads == kMaxDrainReads) tcflush(in_fd_, TCIFLUSH);
  decoder_.DiscardTypedSince(busy_since_ms_ + 1);
}

int TtyTerminal::ExitSignal() {
  const int sig = tty_signals::ExitSignal();
  if (sig != 0) return sig;
  return hung_up_ ? SIGHUP : 0;
}

std::int64_t TtyTerminal::NowSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace vorn

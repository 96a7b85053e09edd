// Opening, closing and suspending the real terminal. The Terminal operations
// themselves are in tty_terminal_ops.cpp.
#include "term/tty_terminal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "term/sequences.h"
#include "term/tty_io.h"
#include "term/tty_signals.h"

namespace vorn {
namespace {

constexpr int kRestoreWaitMs = 300;

bool SetTermios(int fd, int when, const termios& t) {
  while (tcsetattr(fd, when, &t) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

int EnvNumber(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::atoi(v) : 0;
}

// GNU screen is the terminal (innermost) where it set STY, or where TERM says
// screen and no tmux is in between (tmux also calls itself screen).
bool UnderGnuScreen() {
  const char* term = std::getenv("TERM");
  const bool screen_term = term != nullptr && std::strncmp(term, "screen", 6) == 0;
  return std::getenv("STY") != nullptr || (screen_term && std::getenv("TMUX") == nullptr);
}

// The tty's special characters, where set; a disabled one never matches.
std::uint8_t SpecialChar(const termios& t, int index) {
  const cc_t c = t.c_cc[index];
  return c == _POSIX_VDISABLE ? 0 : static_cast<std::uint8_t>(c);
}

}  // namespace

std::unique_ptr<TtyTerminal> OpenTty(std::string* error, const TtyOptions& options) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (!isatty(STDIN_FILENO)) {
    *error = "standard input is not a terminal";
    return nullptr;
  }
  if (!isatty(STDOUT_FILENO)) {
    *error = "standard output is not a terminal";
    return nullptr;
  }
  std::unique_ptr<TtyTerminal> terminal(new TtyTerminal(STDIN_FILENO, STDOUT_FILENO, options));
  if (!terminal->Start(error)) return nullptr;  // the destructor undoes what was done
  return terminal;
}

TtyTerminal::TtyTerminal(int in_fd, int out_fd, const TtyOptions& options)
    : in_fd_(in_fd), out_fd_(out_fd), write_fd_(tty_io::OpenNonBlocking(out_fd)), options_(options) {
  out_.reserve(64 * 1024);
}

TtyTerminal::~TtyTerminal() {
  Close();
  if (write_fd_ != out_fd_) close(write_fd_);
}

bool TtyTerminal::ReadSize(TermSize& size) const {
  if (tty_io::WindowSize(out_fd_, size) || tty_io::WindowSize(in_fd_, size)) return true;
  size = {EnvNumber("LINES"), EnvNumber("COLUMNS")};
  return size.rows > 0 && size.cols > 0;
}

// After a resize or a resume: the frame takes the terminal's new size, blank
// until the program draws it again, and the next wait reports the change.
void TtyTerminal::FollowSize() {
  TermSize now;
  if (ReadSize(now)) {
    render_options_.visible_rows = now.rows;
    render_options_.visible_cols = now.cols;
    if (now.rows != size_.rows || now.cols != size_.cols) {
      size_ = now;
      const CursorState cursor = target_.cursor;
      target_ = Frame(size_.rows, size_.cols);
      target_.cursor = cursor;
      shown_ = target_;
      resized_ = true;
    }
  }
  full_repaint_ = true;
}

bool TtyTerminal::Start(std::string* error) {
  if (tcgetattr(in_fd_, &saved_) != 0) {
    *error = std::string("cannot read the terminal settings: ") + std::strerror(errno);
    return false;
  }
  if (!ReadSize(size_)) {
    *error = "cannot tell the terminal's size";
    return false;
  }
  DecoderOptions decoder_options;
  decoder_options.esc_timeout_ms = options_.esc_timeout_ms;
  decoder_options.interrupt_char = SpecialChar(saved_, VINTR);
  decoder_options.quit_char = SpecialChar(saved_, VQUIT);
  decoder_options.suspend_char = SpecialChar(saved_, VSUSP);
  decoder_ = KeyDecoder(decoder_options);

  if (!tty_signals::Install(in_fd_, write_fd_, saved_, error)) return false;
  open_ = true;
  if (!EnterRawMode()) {
    *error = std::string("cannot set the terminal to raw mode: ") + std::strerror(errno);
    Close();
    return false;
  }
  ctrl_polled_ = tty_io::LinuxShiftState(in_fd_) >= 0;
  capabilities_ = options_.capabilities;
  // The console's own keyboard state says what it is, whatever TERM says.
  if (ctrl_polled_) capabilities_ = CapabilitiesOf("linux");
  render_options_.linux_console = capabilities_.family == TermFamily::kLinuxConsole;
  under_screen_ = UnderGnuScreen();
  render_options_.erase_keeps_background = !under_screen_;
  render_options_.visible_rows = size_.rows;
  render_options_.visible_cols = size_.cols;
  target_ = Frame(size_.rows, size_.cols);
  shown_ = target_;

  EnterModes();
  // The Linux console and the DEC terminals know none of the queries; the
  // rest ignore what they do not know and answer DA1.
  if (options_.query_terminal && capabilities_.queries) QueryTerminal();
  ApplyReplies();
  WriteOut();
  busy_since_ms_ = tty_io::MonotonicMs();
  return true;
}

// Raw input with ISIG kept: Ctrl-C, Ctrl-\ and Ctrl-Z stay signals. ICRNL
// off, so Enter (CR, 13) and Ctrl-J (LF, 10, the PC's Ctrl-Enter) differ.
bool TtyTerminal::EnterRawMode() {
  raw_ = saved_;
  raw_.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw_.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw_.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw_.c_cflag |= CS8;
  raw_.c_cc[VMIN] = 1;
  raw_.c_cc[VTIME] = 0;
  if (!SetTermios(in_fd_, TCSANOW, raw_)) return false;
  tty_signals::SetActive(true);
  return true;
}

void TtyTerminal::PushMode(std::string_view on, std::string_view off) {
  modes_.Push(on, off, out_);
  UpdateRestore();
}

// Unwound last pushed first: bracketed paste, xterm meta key, cursor shape,
// attributes, cursor visibility, autowrap, the scroll region, and the
// alternate screen last. Each is sent only to a terminal family that has it
// (terminal_family.h): the Linux console has neither paste nor meta mode, a
// DEC VT no alternate screen either.
void TtyTerminal::EnterModes() {
  const bool linux_console = render_options_.linux_console;
  if (capabilities_.alternate_screen) {
    PushMode(seq::kAltScreenOn, seq::kAltScreenOff);
  } else {
    PushMode(seq::kClearScreen, seq::kClearScreen);
  }
  PushMode("", seq::kScrollRegionReset);
  PushMode(seq::kAutowrapOff, seq::kAutowrapOn);
  PushMode(seq::kCursorHide, seq::kCursorShow);
  PushMode("", seq::kSgrReset);
  cursor_restore_mode_ = modes_.Push("", linux_console ? seq::kLinuxCursorDefault : seq::kCursorDefault, out_);
  if (capabilities_.meta_escape) PushMode(seq::kMetaEscapeOn, seq::kMetaEscapeRestore);
  if (capabilities_.bracketed_paste) PushMode(seq::kBracketedPasteOn, seq::kBracketedPasteOff);
  UpdateRestore();
}

void TtyTerminal::SetMouseReporting(bool on) {
  if (!on || mouse_on_ || !open_ || !capabilities_.mouse) return;
  mouse_on_ = true;
  PushMode(seq::kMouseOn, seq::kMouseOff);
  WriteOut();
}

// Asks, DA1 last: terminals answer in order, so DA1's answer means every
// other answer that is coming has come. Nothing waits for the answers: the
// first screen goes out at once, and the answers are taken in with the keys
// as they come (ReadInput). None of them changes what the screen shows (they
// choose how frames are sent, which keys come and what is put back at exit),
// so none calls for a redraw. Keys typed meanwhile are kept.
// GNU screen hands a DCS string on to the terminal outside it, which prints
// what it does not understand over the picture, so the cursor style is not
// asked there (it is put back as the user's default at exit).
void TtyTerminal::QueryTerminal() {
  out_.append(seq::kQueryKitty);
  out_.append(seq::kQuerySync);
  if (!under_screen_) out_.append(seq::kQueryCursorStyle);
  out_.append(seq::kQueryDa1);
  decoder_.SetExpectingReplies(true);
}

// Acts on answers, also late ones: the kitty protocol is switched on only
// after the terminal said it has it, as it must be popped again at exit.
void TtyTerminal::ApplyReplies() {
  const TerminalReplies& r = decoder_.replies();
  if (!kitty_keyboard_ && r.kitty_flags >= 0) {
    kitty_keyboard_ = true;
    PushMode(seq::kKittyPush, seq::kKittyPop);
    PushMode(seq::kFocusReportOn, seq::kFocusReportOff);
  }
  if (!render_options_.synchronized_output && (r.sync_mode == 1 || r.sync_mode == 2)) {
    render_options_.synchronized_output = true;
    UpdateRestore();
  }
  if (r.cursor_style >= 0 && r.cursor_style <= 6) {
    const std::string restore = "\x1b[" + std::to_string(r.cursor_style) + " q";
    modes_.ReplaceOff(cursor_restore_mode_, restore);
    UpdateRestore();
  }
}

// The one restore string, for closing, suspending and the signal handlers:
// a frame cut short must not leave the terminal holding its picture, so
// synchronized output is ended first.
void TtyTerminal::UpdateRestore() {
  restore_.clear();
  if (render_options_.synchronized_output) restore_.append(seq::kSyncEnd);
  restore_ += modes_.LeaveAll();
  tty_signals::SetRestore(restore_);
}

// Tried for a short while at most: a terminal that takes no output must not
// keep the program from ending.
bool TtyTerminal::WriteRestore() {
  size_t written = 0;
  const tty_io::WriteStatus status = tty_io::WriteAll(
      write_fd_, restore_, -1, kRestoreWaitMs, [] { return false; }, &written);
  bytes_written_ += written;
  return status == tty_io::WriteStatus::kDone;
}

// A terminal that took not all of the restore, or has no room left for a
// line behind it, will not take the exit message either, and a blocking
// write of it would keep the program from ending: what is still printed on
// it goes nowhere instead.
void TtyTerminal::DetachStalledOutput() {
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  struct stat tty, err;
  const bool same = fstat(out_fd_, &tty) == 0 && fstat(STDERR_FILENO, &err) == 0 && S_ISCHR(err.st_mode) &&
                    err.st_rdev == tty.st_rdev;
  dup2(null, out_fd_);
  if (same) dup2(null, STDERR_FILENO);
  close(null);
}

void TtyTerminal::Close() {
  if (!open_) return;
  open_ = false;
  if (!WriteRestore() || !tty_io::WaitWritable(write_fd_, -1, kRestoreWaitMs)) DetachStalledOutput();
  // Now, not after the output drained (which may never happen); then the
  // input meant for us is dropped, which the shell would misread.
  SetTermios(in_fd_, TCSANOW, saved_);
  tcflush(in_fd_, TCIFLUSH);
  tty_signals::SetActive(false);
  tty_signals::Uninstall();
}

// Ctrl-Z or kill -TSTP: restore the terminal, stop, and on SIGCONT come back
// exactly as before (modes replayed, everything repainted).
void TtyTerminal::Suspend() {
  WriteRestore();
  SetTermios(in_fd_, TCSANOW, saved_);
  tty_signals::SetActive(false);

  tty_signals::StopSelf();

  tty_signals::TakeContinued();
  // Resumed in the background, this tcsetattr stops us (SIGTTOU) until the
  // shell brings us to the foreground.
  EnterRawMode();
  out_.append(modes_.EnterAll());
  FollowSize();
}

bool TtyTerminal::HandleSignals() {
  if (tty_signals::TakeSuspend()) Suspend();
  if (tty_signals::TakeContinued()) {
    // Stopped by someone else (SIGSTOP): the shell may have reset the tty.
    EnterRawMode();
    full_repaint_ = true;
  }
  if (tty_signals::TakeResize()) FollowSize();
  return ExitSignal() != 0;
}

}  // namespace vorn

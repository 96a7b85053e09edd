#include "term/tty_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vorn::tty_signals {
namespace {

// Every signal whose default action ends the process, but the crashes: the
// program leaves through its orderly exit with status 128 + the signal.
constexpr std::array kNamedExitSignals = {
    // clang-format off
    SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE,  SIGVTALRM,
    SIGPROF, SIGXCPU, SIGSYS,  SIGTRAP, SIGIO,   SIGPWR,
// clang-format on
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// A write past the file size limit raises SIGXFSZ; ignored, the write fails
// with EFBIG instead, a write error like any other that loses no edit.
constexpr std::array kIgnoredSignals = {SIGXFSZ};
constexpr std::array kStateSignals = {SIGTSTP, SIGWINCH, SIGCONT};
constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxSignal = 65;
constexpr size_t kRestoreCapacity = 1024;
// How long the restore may wait for a terminal that takes no output.
constexpr int kRestoreWaitMs = 300;
constexpr int kRestorePollMs = 50;

// State the handlers read. Written only by the main flow, with the length
// cleared while the bytes change, so a handler sees a whole string or none.
volatile sig_atomic_t g_installed = 0;
volatile sig_atomic_t g_active = 0;
volatile sig_atomic_t g_exit_signal = 0;
volatile sig_atomic_t g_suspend = 0;
volatile sig_atomic_t g_resize = 0;
volatile sig_atomic_t g_continued = 0;
volatile sig_atomic_t g_restore_length = 0;
char g_restore[kRestoreCapacity];
int g_pipe[2] = {-1, -1};
int g_in_fd = -1;
int g_out_fd = -1;
termios g_saved;
struct sigaction g_old[kMaxSignal];
bool g_handled[kMaxSignal];
bool g_exit_hook_registered = false;

// A stack overflow's SIGSEGV has no stack left to run on: give it one.
alignas(16) char g_alt_stack[64 * 1024];

// Async-signal-safe: write and poll only, and no longer than kRestoreWaitMs.
void WriteAllSafe(int fd, const char* data, size_t length) {
  int waited = 0;
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n > 0) {
      data += n;
      length -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN && waited < kRestoreWaitMs) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, kRestorePollMs);
      waited += kRestorePollMs;
      continue;
    }
    return;  // the terminal is gone, or takes nothing: nothing more to do
  }
}

void Wake(int sig) {
  const unsigned char byte = static_cast<unsigned char>(sig);
  [[maybe_unused]] const ssize_t n = write(g_pipe[1], &byte, 1);  // full pipe: already awake
}

void OnExitSignal(int sig) {
  const int saved_errno = errno;
  if (g_exit_signal == 0) g_exit_signal = sig;
  Wake(sig);
  errno = saved_errno;
}

void OnStateSignal(int sig) {
  const int saved_errno = errno;
  if (sig == SIGTSTP) {
    g_suspend = 1;
  } else if (sig == SIGWINCH) {
    g_resize = 1;
  } else {
    g_continued = 1;
  }
  Wake(sig);
  errno = saved_errno;
}

void OnCrash(int sig) {
  RestoreNow();
  // SA_RESETHAND put the default action back; with SA_NODEFER the signal is
  // not blocked here, so it takes effect at once (exit status, core dump).
  raise(sig);
}

void RestoreAtExit() { RestoreNow(); }

// Handlers block each other while one runs; a crash handler blocks nothing,
// so the signal it raises again acts at once.
void SetHandler(int sig, void (*handler)(int), int flags) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  if (flags & SA_NODEFER) {
    sigemptyset(&sa.sa_mask);
  } else {
    sigfillset(&sa.sa_mask);
  }
  if (sig > 0 && sig < kMaxSignal && sigaction(sig, &sa, &g_old[sig]) == 0) g_handled[sig] = true;
}

bool MakePipe() {
  if (pipe(g_pipe) != 0) return false;
  for (int fd : g_pipe) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  return true;
}

}  // namespace

int ExitSignalCount() { return static_cast<int>(kNamedExitSignals.size()) + (SIGRTMAX - SIGRTMIN + 1); }

int ExitSignalAt(int index) {
  const int named = static_cast<int>(kNamedExitSignals.size());
  return index < named ? kNamedExitSignals[static_cast<size_t>(index)] : SIGRTMIN + (index - named);
}

bool Install(int in_fd, int out_fd, const termios& saved, std::string* error) {
  if (g_installed) {
    if (error) *error = "the terminal is already open";
    return false;
  }
  if (!MakePipe()) {
    if (error) *error = std::string("cannot create a pipe: ") + std::strerror(errno);
    return false;
  }
  g_in_fd = in_fd;
  g_out_fd = out_fd;
  g_saved = saved;
  g_exit_signal = 0;
  g_suspend = 0;
  g_resize = 0;
  g_continued = 0;
  g_restore_length = 0;
  g_active = 0;

  stack_t ss;
  std::memset(&ss, 0, sizeof ss);
  ss.ss_sp = g_alt_stack;
  ss.ss_size = sizeof g_alt_stack;
  sigaltstack(&ss, nullptr);

  for (int i = 0; i < ExitSignalCount(); ++i) SetHandler(ExitSignalAt(i), OnExitSignal, 0);
  for (int sig : kStateSignals) SetHandler(sig, OnStateSignal, SA_RESTART);
  for (int sig : kIgnoredSignals) SetHandler(sig, SIG_IGN, 0);
  for (int sig : kCrashSignals) SetHandler(sig, OnCrash, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
  // exit() without unwinding (from anywhere) still restores the terminal.
  if (!g_exit_hook_registered) g_exit_hook_registered = std::atexit(RestoreAtExit) == 0;
  g_installed = 1;
  return true;
}

void Uninstall() {
  if (!g_installed) return;
  for (int sig = 1; sig < kMaxSignal; ++sig) {
    if (g_handled[sig]) sigaction(sig, &g_old[sig], nullptr);
    g_handled[sig] = false;
  }
  close(g_pipe[0]);
  close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
  g_active = 0;
  g_installed = 0;
}

int WakeFd() { return g_pipe[0]; }

void Drain() {
  unsigned char buffer[64];
  while (read(g_pipe[0], buffer, sizeof buffer) > 0) {
  }
}

void SetRestore(std::string_view bytes) {
  g_restore_length = 0;
  const size_t n = bytes.size() < kRestoreCapacity ? bytes.size() : kRestoreCapacity;
  std::memcpy(g_restore, bytes.data(), n);
  g_restore_length = static_cast<sig_atomic_t>(n);
}

void SetActive(bool active) { g_active = active ? 1 : 0; }

void RestoreNow() {
  if (!g_active) return;
  g_active = 0;
  WriteAllSafe(g_out_fd, g_restore, static_cast<size_t>(g_restore_length));
  tcsetattr(g_in_fd, TCSANOW, &g_saved);
}

int ExitSignal() { return g_exit_signal; }

namespace {
bool Take(volatile sig_atomic_t& flag) {
  if (!flag) return false;
  flag = 0;
  return true;
}
}  // namespace

bool TakeSuspend() { return Take(g_suspend); }
bool TakeResize() { return Take(g_resize); }
bool TakeContinued() { return Take(g_continued); }

void StopSelf() {
  struct sigaction dfl, ours;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &dfl, &ours);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);  // stopped here until SIGCONT
  sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace vorn::tty_signals

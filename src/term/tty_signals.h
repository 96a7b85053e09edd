// Signal handling for the real terminal. The handlers are process-wide, so
// one terminal at a time owns them.
//
//   every signal whose default ends   set the exit signal and wake the wait
//   the process and that is not a      (self-pipe); installed without
//   crash (INT TERM HUP QUIT USR1      SA_RESTART, so a write the terminal
//   USR2 ALRM PIPE VTALRM PROF XCPU    does not take returns and gives way
//   SYS TRAP IO PWR, real-time)
//   SIGXFSZ                            ignored: a write past the file size
//                                      limit fails with EFBIG instead
//   SIGTSTP SIGWINCH SIGCONT           set a flag and wake the wait; the
//                                      terminal acts on it outside the handler
//   SIGSEGV SIGBUS SIGFPE SIGILL       restore the terminal (write() of a
//   SIGABRT                            prepared string, tcsetattr()) and die
//                                      by the signal
//
// Handlers only touch sig_atomic_t flags and make async-signal-safe calls.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace vorn::tty_signals {

// Installs the handlers and the self-pipe. saved is the termios to restore;
// in_fd the tty, out_fd where the restore is written (non-blocking). Fails
// when another terminal holds them.
bool Install(int in_fd, int out_fd, const termios& saved, std::string* error);
// Puts back the dispositions that were there before and closes the pipe.
void Uninstall();

// The read end of the self-pipe, for poll(); Drain empties it.
int WakeFd();
void Drain();

// The bytes that undo every mode now on; what the crash handler and the
// exit hook send. Marked active while the tty is in raw mode.
void SetRestore(std::string_view bytes);
void SetActive(bool active);
// Restores the terminal now with async-signal-safe calls, once; a terminal
// that takes no output is given a short while, not waited for.
void RestoreNow();

int ExitSignal();  // the first exit signal that arrived, or 0
bool TakeSuspend();
bool TakeResize();
bool TakeContinued();

// Stops the process with the default action of SIGTSTP and returns after
// SIGCONT, with our handler back in place.
void StopSelf();

// The signals that end the program in order, for tests: count and list.
int ExitSignalCount();
int ExitSignalAt(int index);

}  // namespace vorn::tty_signals

// Signal handling for the real terminal. The handlers are process-wide, so
// one terminal at a time owns them.
//
//   SIGINT SIGTERM SIGHUP SIGQUIT  set the exit signal and wake the wait (self-pipe)
//   SIGTSTP SIGWINCH SIGCONT        set a flag and wake the wait; the terminal acts
//                                   on it outside the handler
//   SIGSEGV SIGBUS SIGFPE SIGILL    restore the terminal (write() of a prepared
//   SIGABRT                         string, tcsetattr()) and die by the signal
//
// Handlers only touch sig_atomic_t flags and make async-signal-safe calls.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace vorn::tty_signals {

// Installs the handlers and the self-pipe. saved is the termios to restore;
// in_fd/out_fd the tty. Fails when another terminal holds them.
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
// Restores the terminal now with async-signal-safe calls, once.
void RestoreNow();

int ExitSignal();  // the first of SIGINT/SIGTERM/SIGHUP/SIGQUIT, or 0
bool TakeSuspend();
bool TakeResize();
bool TakeContinued();

// Stops the process with the default action of SIGTSTP and returns after
// SIGCONT, with our handler back in place.
void StopSelf();

}  // namespace vorn::tty_signals

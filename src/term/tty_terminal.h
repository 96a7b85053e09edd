// The real terminal: the process's controlling tty on standard input and
// output, in raw mode on the alternate screen.
//
// While open: no echo, no line editing, flow control off (Ctrl-S/Ctrl-Q are
// keys), ISIG kept (Ctrl-C is SIGINT, Ctrl-Z suspends, Ctrl-\ is SIGQUIT),
// autowrap off, cursor hidden until asked for, bracketed paste on, xterm's
// Alt keys as ESC prefixes. Where the terminal answers the kitty keyboard
// query, its key events are switched on so Ctrl presses and releases are
// seen; on the Linux console the Ctrl state comes from TIOCLINUX. Close (or
// the destructor) puts every mode and the termios back as they were; so do
// crash signals and exit(). Every signal that would end the process ends
// it through ExitSignal instead, and output gives way to it: a terminal that
// stopped reading cannot keep the program from ending.
#pragma once

#include <termios.h>

#include <cstdint>
#include <memory>
#include <string>

#include "term/key_decoder.h"
#include "term/mode_stack.h"
#include "term/renderer.h"
#include "term/terminal.h"
#include "term/terminal_family.h"

namespace vorn {

struct TtyOptions {
  int esc_timeout_ms = 50;     // a lone ESC becomes the Esc key after this
  bool query_terminal = true;  // ask for the kitty protocol, mode 2026, cursor style
  // Which modes and queries the terminal takes; OpenTty fills it from TERM.
  TermCapabilities capabilities = CapabilitiesOfEnvironment();
};

class TtyTerminal final : public Terminal {
 public:
  TtyTerminal(const TtyTerminal&) = delete;
  TtyTerminal& operator=(const TtyTerminal&) = delete;
  ~TtyTerminal() override;

  // Restores the terminal: leaves the alternate screen, puts the cursor and
  // the termios back, gives the signals their old handlers. Idempotent.
  void Close();

  TermSize Size() const override { return size_; }
  void Show(std::span<const Cell> cells, int first) override;
  void SetCursor(int row, int col) override;
  void SetCursorVisible(bool visible) override;
  void SetCursorShape(CursorShape shape) override;
  void Flush() override;
  WaitResult Wait(int timeout_ms) override;
  std::optional<TerminalKey> PeekKey() override;
  // The next decoded key; code 0 when there is none (check PeekKey first).
  TerminalKey PopKey() override { return decoder_.PopKey(); }
  // Pushed once, on the mode stack like the others: off on every way out.
  void SetMouseReporting(bool on) override;
  bool CtrlHeld() override;
  void FlushTypeAhead() override;
  // The first exit signal that arrived (SIGHUP also when the tty hangs up),
  // else 0.
  int ExitSignal() override;
  void Beep() override;  // BEL, sent with the next Flush
  std::int64_t NowSeconds() override;

  // Every byte written to the terminal so far, for measuring output.
  std::uint64_t bytes_written() const { return bytes_written_; }
  bool kitty_keyboard() const { return kitty_keyboard_; }
  bool synchronized_output() const { return render_options_.synchronized_output; }
  bool linux_console() const { return render_options_.linux_console; }
  bool ctrl_polled() const { return ctrl_polled_; }

 private:
  friend std::unique_ptr<TtyTerminal> OpenTty(std::string* error, const TtyOptions& options);
  TtyTerminal(int in_fd, int out_fd, const TtyOptions& options);

  bool Start(std::string* error);
  bool ReadSize(TermSize& size) const;
  void FollowSize();
  bool EnterRawMode();
  void EnterModes();
  void QueryTerminal();
  void ApplyReplies();
  void UpdateRestore();
  bool WriteRestore();  // false when the terminal did not take it all
  void DetachStalledOutput();
  void PushMode(std::string_view on, std::string_view off);

  bool HandleSignals();  // true when an exit signal is pending
  void Suspend();
  void RaiseSignalKeys();
  void ReadInput(int timeout_ms);
  WaitResult WaitForInput(int timeout_ms);
  bool CtrlChanged();
  int SampleShiftState() const;
  void WriteOut();

  int in_fd_;
  int out_fd_;
  int write_fd_;  // out_fd_ opened again without blocking
  TermCapabilities capabilities_;
  bool under_screen_ = false;  // GNU screen: no DCS strings, no erase in colour
  std::string restore_;        // what undoes every mode now on
  // When the program last got control back from a wait: keys read after it
  // came while it was busy.
  std::int64_t busy_since_ms_ = 0;
  TtyOptions options_;
  bool open_ = false;
  termios saved_{};
  termios raw_{};
  TermSize size_;
  KeyDecoder decoder_;
  ModeStack modes_;
  size_t cursor_restore_mode_ = 0;
  std::string out_;
  Frame target_;
  Frame shown_;
  RenderOptions render_options_;
  bool full_repaint_ = true;
  bool resized_ = false;
  bool mouse_on_ = false;  // the size changed and Wait has not said so yet
  bool kitty_keyboard_ = false;
  bool ctrl_polled_ = false;  // Linux console: Ctrl from TIOCLINUX
  bool ctrl_reported_ = false;
  bool hung_up_ = false;
  std::uint64_t bytes_written_ = 0;
};

// Opens the terminal on standard input and output. Returns null with a
// message in *error when they are not a terminal or it cannot be set up.
std::unique_ptr<TtyTerminal> OpenTty(std::string* error, const TtyOptions& options = {});

}  // namespace vorn

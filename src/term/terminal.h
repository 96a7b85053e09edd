// The terminal as the rest of the program sees it: a grid of PC text cells,
// a cursor, and a keyboard that yields PC key codes. TtyTerminal drives a real
// terminal; FakeTerminal scripts one for tests.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace vorn {

// 16-bit key value: a plain character code 1..255, or 0xFF00 | PC scan code
// for an extended key (F1 = 0xFF3B, Up = 0xFF48, ...).
using KeyCode = std::uint16_t;

// One screen cell: a code page 437 character and a PC attribute byte
// (low nibble foreground, bits 4-6 background, bit 7 blink).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct TermSize {
  int rows = 0;
  int cols = 0;
};

// A mouse report: the key kMouseKey stands for it in the key stream, and
// LastMouse tells what it was.
struct MouseReport {
  enum class Kind : std::uint8_t { kNone, kClick, kWheelUp, kWheelDown };
  Kind kind = Kind::kNone;
  int row = 0;  // 0-based screen cell
  int col = 0;
  friend bool operator==(const MouseReport&, const MouseReport&) = default;
};
// A scan code no PC key has.
inline constexpr KeyCode kMouseKey = 0xFFF0;

// A decoded key with what came with it. A bracketed paste arrives as its
// printable characters (code page 437 codes, control characters left out),
// each marked pasted: a field that takes text takes them as typed; a loop
// that takes commands drops them (with one beep for the whole paste), so a
// paste never fires a command.
struct TerminalKey {
  KeyCode code = 0;
  bool pasted = false;
  MouseReport mouse;  // what kMouseKey stood for
  friend bool operator==(const TerminalKey&, const TerminalKey&) = default;
};

enum class CursorShape : std::uint8_t { kInsert, kOverwrite };

enum class WaitResult : std::uint8_t {
  kKey,          // a decoded key is waiting
  kCtrlChanged,  // the Ctrl-held state changed
  kSignal,       // a signal asked the program to end (see TakeExitSignal)
  kTimeout,
  kResized,  // the terminal's size changed: Size() has the new one

};

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Size of the terminal in cells: read when the terminal was opened and
  // again whenever the window changed size (Wait then returns kResized once).
  virtual TermSize Size() const = 0;

  // Hands cells to the terminal: cells[i] becomes cell first + i of a frame
  // Size().cols wide, counted row-major. Nothing is sent before Flush.
  virtual void Show(std::span<const Cell> cells, int first) = 0;
  virtual void SetCursor(int row, int col) = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  virtual void SetCursorShape(CursorShape shape) = 0;
  // Sends whatever differs from what the terminal shows, in one write.
  virtual void Flush() = 0;

  // Waits (after a Flush) until a key is waiting, the Ctrl state changes, an
  // exit signal arrives or timeout_ms passes; timeout_ms < 0 waits forever.
  virtual WaitResult Wait(int timeout_ms) = 0;
  // The next decoded key, left waiting, or nothing when no whole key is
  // ready; reads what the tty has without blocking. Its paste mark is seen
  // before the key is taken, so a loop of commands drops a pasted key
  // without taking (and holding) the key behind it.
  virtual std::optional<TerminalKey> PeekKey() = 0;
  // Takes the next decoded key; call only when PeekKey() has one.
  virtual TerminalKey PopKey() = 0;
  virtual bool CtrlHeld() = 0;
  // Mouse reports on or off (off at start; off again on every way out).
  virtual void SetMouseReporting(bool /*on*/) {}
  // Discards the keys typed ahead while the program was busy, when it was
  // busy longer than a key-repeat interval (about 30 ms) since it last got a
  // key from Wait: a held key does not pile up behind a slow frame. Keys that
  // arrived while it waited, however many came together, stay in order, and
  // so does pasted text.
  virtual void FlushTypeAhead() = 0;
  // The signal that asked the program to end (any signal whose default
  // would end the process, but the crashes: INT, TERM, HUP, QUIT, USR1,
  // USR2, ALRM, PIPE, ...), or 0. Reading it does not clear it. The program
  // ends in order with status 128 + the signal.
  virtual int ExitSignal() = 0;

  virtual void Beep() = 0;
  // Wall clock in whole seconds.
  virtual std::int64_t NowSeconds() = 0;
};

}  // namespace vorn

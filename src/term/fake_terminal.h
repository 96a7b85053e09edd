// A scripted terminal for tests: keys and Ctrl changes go in, the shown cells
// and the cursor come out, and the clock is whatever the test sets.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "term/terminal.h"

namespace vorn {

class FakeTerminal : public Terminal {
 public:
  // Thrown by Wait(-1) when the script has nothing left, so a test that
  // expects more keys than it scripted fails instead of hanging.
  struct OutOfKeys : std::runtime_error {
    OutOfKeys() : std::runtime_error("scripted keys exhausted") {}
  };

  struct Event {
    enum Kind { kKey, kCtrlDown, kCtrlUp, kSignal, kResize } kind;
    KeyCode key = 0;
    bool pasted = false;
    TermSize size{};
    MouseReport mouse{};
  };

  explicit FakeTerminal(int rows = 25, int cols = 80)
      : size_{rows, cols}, shown_(static_cast<size_t>(rows * cols), Cell{' ', 0x07}) {}

  // --- scripting ---------------------------------------------------------
  void PushKey(KeyCode key) { script_.push_back({Event::kKey, key}); }
  void PushKeys(const std::vector<KeyCode>& keys) {
    for (KeyCode k : keys) PushKey(k);
  }
  void PushText(const std::string& text) {
    for (unsigned char c : text) PushKey(c);
  }
  // A bracketed paste of code page 437 text: its printable characters as
  // pasted keys, as TtyTerminal gives them.
  void PushPaste(const std::string& text) {
    for (unsigned char c : text) {
      if (c >= 0x20 && c != 0x7F) script_.push_back({Event::kKey, c, true});
    }
  }
  // A mouse report, as the key kMouseKey.
  void PushMouse(MouseReport mouse) {
    Event e{Event::kKey, kMouseKey};
    e.mouse = mouse;
    script_.push_back(e);
  }
  void PushCtrl(bool down) { script_.push_back({down ? Event::kCtrlDown : Event::kCtrlUp, 0}); }
  // The window changes to rows x cols: what it showed is gone, as after a
  // real resize, and the wait that reaches this event reports kResized.
  void PushResize(int rows, int cols) { script_.push_back({Event::kResize, 0, false, {rows, cols}}); }
  void PushSignal(int signo) {
    pending_signal_ = signo;
    script_.push_back({Event::kSignal, 0});
  }
  // Keys typed ahead while the program was busy: available at once,
  // discarded by FlushTypeAhead. Scripted keys count as arriving while the
  // program waits, so FlushTypeAhead keeps them.
  void TypeAhead(KeyCode key) { typed_ahead_.push_back(key); }
  void SetClock(std::int64_t seconds) { clock_ = seconds; }
  size_t KeysLeft() const { return script_.size() + typed_ahead_.size(); }

  // --- inspection ----------------------------------------------------------
  const Cell& At(int row, int col) const { return shown_[static_cast<size_t>(row * size_.cols + col)]; }
  // The characters of one shown row as bytes (code page 437 codes).
  std::string RowText(int row, int col = 0, int count = -1) const {
    if (count < 0) count = size_.cols - col;
    std::string s;
    for (int c = col; c < col + count; ++c) s.push_back(static_cast<char>(At(row, c).ch));
    return s;
  }
  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  bool cursor_visible() const { return cursor_visible_; }
  CursorShape cursor_shape() const { return cursor_shape_; }
  int beeps() const { return beeps_; }
  int flushes() const { return flushes_; }
  int shows() const { return shows_; }

  // --- Terminal --------------------------------------------------------------
  TermSize Size() const override { return size_; }
  void Show(std::span<const Cell> cells, int first) override {
    ++shows_;
    for (size_t i = 0; i < cells.size(); ++i) {
      size_t at = static_cast<size_t>(first) + i;
      if (at < shown_.size()) shown_[at] = cells[i];
    }
  }
  void SetCursor(int row, int col) override {
    cursor_row_ = row;
    cursor_col_ = col;
  }
  void SetCursorVisible(bool visible) override { cursor_visible_ = visible; }
  void SetCursorShape(CursorShape shape) override { cursor_shape_ = shape; }
  void Flush() override { ++flushes_; }

  WaitResult Wait(int timeout_ms) override {
    Flush();
    if (!typed_ahead_.empty()) return WaitResult::kKey;
    if (script_.empty()) {
      if (timeout_ms < 0) throw OutOfKeys();
      return WaitResult::kTimeout;
    }
    return Advance();
  }
  std::optional<TerminalKey> PeekKey() override {
    if (!typed_ahead_.empty()) return TerminalKey{typed_ahead_.front(), false, {}};
    if (script_.empty() || script_.front().kind != Event::kKey) return std::nullopt;
    const Event& e = script_.front();
    return TerminalKey{e.key, e.pasted, e.mouse};
  }
  TerminalKey PopKey() final {
    const std::optional<TerminalKey> next = PeekKey();
    if (!next) throw OutOfKeys();
    TakeKey();
    return *next;
  }
  bool KeyWaiting() { return PeekKey().has_value(); }
  // Hands out the next scripted key (PopKey's paste mark and mouse report
  // come with it); a test terminal overrides it to act at the moment the
  // program takes a key.
  virtual KeyCode TakeKey() {
    if (!typed_ahead_.empty()) {
      KeyCode k = typed_ahead_.front();
      typed_ahead_.pop_front();
      return k;
    }
    if (script_.empty() || script_.front().kind != Event::kKey) throw OutOfKeys();
    const Event e = script_.front();
    script_.pop_front();
    return e.key;
  }
  void SetMouseReporting(bool on) override { mouse_reporting_ = on; }
  bool mouse_reporting() const { return mouse_reporting_; }
  bool CtrlHeld() override { return ctrl_held_; }
  void FlushTypeAhead() override { typed_ahead_.clear(); }
  int ExitSignal() override { return signal_delivered_ ? pending_signal_ : 0; }
  void Beep() override { ++beeps_; }
  std::int64_t NowSeconds() override { return clock_; }

 private:
  // Applies scripted non-key events at the head of the script; stops at a key.
  WaitResult Advance() {
    const Event e = script_.front();
    switch (e.kind) {
      case Event::kKey: return WaitResult::kKey;
      case Event::kCtrlDown:
      case Event::kCtrlUp:
        ctrl_held_ = e.kind == Event::kCtrlDown;
        script_.pop_front();
        return WaitResult::kCtrlChanged;
      case Event::kSignal:
        signal_delivered_ = true;
        script_.pop_front();
        return WaitResult::kSignal;
      case Event::kResize:
        size_ = e.size;
        shown_.assign(static_cast<size_t>(size_.rows * size_.cols), Cell{' ', 0x07});
        script_.pop_front();
        return WaitResult::kResized;
    }
    return WaitResult::kTimeout;
  }

  TermSize size_;
  std::vector<Cell> shown_;
  std::deque<Event> script_;
  std::deque<KeyCode> typed_ahead_;
  std::int64_t clock_ = 1'000'000;
  int cursor_row_ = 0, cursor_col_ = 0;
  bool cursor_visible_ = true;
  CursorShape cursor_shape_ = CursorShape::kOverwrite;
  bool ctrl_held_ = false;
  bool mouse_reporting_ = false;
  bool signal_delivered_ = false;
  int pending_signal_ = 0;
  int beeps_ = 0, flushes_ = 0, shows_ = 0;
};

}  // namespace vorn

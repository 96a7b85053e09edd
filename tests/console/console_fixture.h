// Shared test scaffolding for the console: a scripted terminal that also
// records what was on screen whenever the console waited or took a key.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/exit.h"
#include "term/fake_terminal.h"

namespace vorn::testing {

struct Snapshot {
  std::vector<Cell> cells;
  int cols = 0;
  int cursor_row = 0, cursor_col = 0;
  bool cursor_visible = false;
  CursorShape cursor_shape = CursorShape::kOverwrite;

  const Cell& At(int row, int col) const { return cells[static_cast<size_t>(row * cols + col)]; }
  std::string RowText(int row, int col, int count) const {
    std::string s;
    for (int c = col; c < col + count; ++c) s.push_back(static_cast<char>(At(row, c).ch));
    return s;
  }
};

// Remembers the section the last Alt-H asked help for.
struct SeenHelp final : Console::HelpHandler {
  std::string section;
  void ShowHelp(std::string_view s) override { section = std::string(s); }
};

// A FakeTerminal that keeps a picture of the screen each time a key is taken
// (what the user saw when pressing it) and each time the console waits.
class RecordingTerminal : public FakeTerminal {
 public:
  using FakeTerminal::FakeTerminal;

  std::vector<Snapshot> at_take;
  std::vector<Snapshot> at_wait;

  Snapshot Capture() const {
    Snapshot s;
    const TermSize size = Size();
    s.cols = size.cols;
    for (int r = 0; r < size.rows; ++r) {
      for (int c = 0; c < size.cols; ++c) s.cells.push_back(At(r, c));
    }
    s.cursor_row = cursor_row();
    s.cursor_col = cursor_col();
    s.cursor_visible = cursor_visible();
    s.cursor_shape = cursor_shape();
    return s;
  }
  KeyCode TakeKey() override {
    at_take.push_back(Capture());
    return FakeTerminal::TakeKey();
  }
  WaitResult Wait(int timeout_ms) override {
    at_wait.push_back(Capture());
    return FakeTerminal::Wait(timeout_ms);
  }
  // Whether text stood on some row when a key was taken (a box that is
  // closed again shows here).
  bool Showed(const std::string& text) const {
    for (const Snapshot& shot : at_take) {
      for (int r = 0; r * shot.cols < static_cast<int>(shot.cells.size()); ++r) {
        if (shot.RowText(r, 0, shot.cols).find(text) != std::string::npos) return true;
      }
    }
    return false;
  }
};

// Fills the buffer with varied characters and attributes (blink, bright and
// every background) and shows it, so that restoring and shadows are visible.
inline void PaintScreen(Console& console) {
  for (int r = 0; r < console.rows(); ++r) {
    for (int c = 0; c < console.cols(); ++c) {
      const char ch = static_cast<char>('A' + (r * 7 + c) % 26);
      const auto attr = static_cast<std::uint8_t>((r * 37 + c * 11 + 0x80) & 0xFF);
      console.PutCells(r, c, std::string_view(&ch, 1), 1, attr);
    }
  }
}

// The cells the terminal shows now.
inline std::vector<Cell> Shown(const FakeTerminal& term) {
  std::vector<Cell> cells;
  for (int r = 0; r < term.Size().rows; ++r) {
    for (int c = 0; c < term.Size().cols; ++c) cells.push_back(term.At(r, c));
  }
  return cells;
}

// Runs f and returns the ProgramExit it threw; fails the test when none was.
template <class F>
ProgramExit CatchExit(F&& f) {
  try {
    f();
  } catch (const ProgramExit& exit) {
    return exit;
  }
  ADD_FAILURE() << "expected the program to exit";
  return ProgramExit{"<no exit>", -1};
}

inline std::string Repeat(int n, char ch) { return std::string(static_cast<size_t>(n), ch); }

}  // namespace vorn::testing

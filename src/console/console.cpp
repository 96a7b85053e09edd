// Geometry, cursor, and the link to the terminal: showing, flushing, waiting
// and the signals that end the program.
#include "console/console.h"

#include <algorithm>
#include <csignal>

#include "console/exit.h"
#include "console/window_entry.h"

namespace vorn {

Console::Console(Terminal& terminal) : terminal_(terminal) {
  term_size_ = terminal_.Size();
  rows_ = std::clamp(term_size_.rows, 0, kMaxRows);
  cols_ = std::clamp(term_size_.cols, 0, kMaxCols);
  centre_rows_ = rows_;
  centre_cols_ = cols_;
  screen_.assign(static_cast<size_t>(rows_ * cols_), Cell{});
  key_stack_.reserve(static_cast<size_t>(kKeyStackSize));
  SetIndicator('L');
}

Console::~Console() = default;

int Console::windows_open() const { return static_cast<int>(windows_.size()); }

void Console::SetIndicator(char letter) {
  indicator_ = letter;
  left_column_ = letter == 'L' ? 1 : 0;
  content_width_ = letter == 'P' ? cols_ : cols_ - 1;
  key_number_start_ = letter == 'L' ? 0 : 1;
}

int Console::CenterRow(int height) const { return (centre_rows_ - 1 - height) / 2 + 1; }

int Console::CenterColumn(int width) const { return (centre_cols_ - width) / 2; }

// A place inside a window that moved when the size changed lies where the
// window stands now. The status line and the key bar belong to the picture
// under the windows and never move. A window opened at a taller size has
// its places in that size's rows, down to and past the last row now; the
// key bar's own drawing says so itself (KeyBarScope).
void Console::MoveIntoWindow(int& row, int& col) const {
  if (row <= 0 || drawing_key_bar_ || (row >= last_row() && centre_rows_ <= rows_)) return;
  for (auto w = windows_.rbegin(); w != windows_.rend(); ++w) {
    if (row >= w->origin_top && row < w->origin_top + w->height && col >= w->origin_left &&
        col < w->origin_left + w->width) {
      row += w->top - w->origin_top;
      col += w->left - w->origin_left;
      return;
    }
  }
}

int Console::CellAddress(int row, int col) const {
  MoveIntoWindow(row, col);
  return row * cols_ + col;
}

void Console::SetCursor(int row, int col) {
  MoveIntoWindow(row, col);
  terminal_.SetCursor(row, col);
  terminal_.SetCursorVisible(true);
  dirty_ = true;
}

void Console::HideCursor(bool reset_shape) {
  terminal_.SetCursorVisible(false);
  if (reset_shape) terminal_.SetCursorShape(CursorShape::kOverwrite);
  dirty_ = true;
}

void Console::SetCursorShape(bool insert) {
  terminal_.SetCursorShape(insert ? CursorShape::kInsert : CursorShape::kOverwrite);
  dirty_ = true;
}

Cell* Console::CellAtAddress(int address) {
  if (address < 0 || address >= rows_ * cols_) return nullptr;
  return &screen_[static_cast<size_t>(address)];
}

// The terminal may be wider than the buffer (which stops at 132 columns), so
// each buffer row goes to the terminal separately at its own offset.
void Console::ShowLinear(int first, int count) {
  int begin = std::max(first, 0);
  const int end = std::min(first + std::max(count, 0), rows_ * cols_);
  const int term_cols = terminal_.Size().cols;
  while (begin < end) {
    const int row = begin / cols_, col = begin % cols_;
    const int n = std::min(end - begin, cols_ - col);
    terminal_.Show(std::span<const Cell>(screen_).subspan(static_cast<size_t>(begin), static_cast<size_t>(n)),
                   row * term_cols + col);
    begin += n;
  }
  dirty_ = true;
}

void Console::ShowCells(int row, int col, int count) { ShowLinear(CellAddress(row, col), count); }

void Console::ShowScreen() { ShowLinear(0, rows_ * cols_); }

void Console::Present() {
  if (!dirty_) return;
  terminal_.Flush();
  dirty_ = false;
}

WaitResult Console::WaitForEvent() {
  dirty_ = false;  // Wait flushes before it blocks
  const WaitResult result = terminal_.Wait(-1);
  CheckExitSignal();
  if (result == WaitResult::kResized) FollowTerminalSize();
  return result;
}

// SIGINT is the terminal's Ctrl-Break; the other exit signals leave with the
// status a shell expects of a program that such a signal ended.
void Console::CheckExitSignal() {
  const int signo = terminal_.ExitSignal();
  if (signo == 0) return;
  if (signo == SIGINT) ExitProgram("Ctrl-Break pressed", kExitInterrupted);
  ExitProgram({}, 128 + signo);
}

}  // namespace vorn

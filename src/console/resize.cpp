// Following the terminal's size: the geometry, the buffer, the picture under
// the windows and the windows themselves are laid out again for the new
// size at once.
#include <algorithm>
#include <cstdio>

#include "console/console.h"
#include "console/key_bar.h"
#include "console/window_entry.h"

namespace vorn {

struct Console::HeldWindow {
  WindowEntry entry;
  std::vector<Cell> picture;  // height x width, blank where it was off the screen
};

Console::RepaintScope::RepaintScope(Console& console, std::function<void()> repaint) : console_(console) {
  console_.repaints_.push_back(std::move(repaint));
}

Console::RepaintScope::~RepaintScope() { console_.repaints_.pop_back(); }

// One plain line on the terminal as it is, drawn past the buffer, which keeps
// the picture of the last size that was large enough.
void Console::ShowTooSmall(TermSize size) {
  char text[96];
  const int n = std::snprintf(text, sizeof text, "Vorn needs at least %d x %d; this terminal is %d x %d", kMinCols,
                              kMinRows, size.cols, size.rows);
  std::vector<Cell> cells(static_cast<size_t>(std::max(size.rows, 0) * std::max(size.cols, 0)), Cell{' ', 0x07});
  for (int i = 0; i < n && i < size.cols && size.rows > 0; ++i)
    cells[static_cast<size_t>(i)].ch = static_cast<std::uint8_t>(text[i]);
  terminal_.Show(cells, 0);
  terminal_.SetCursorVisible(false);
}

// Keys are dropped meanwhile; a signal (Ctrl-C among them) still ends the
// program in order.
void Console::WaitUntilLargeEnough() {
  for (TermSize size = terminal_.Size(); size.rows < kMinRows || size.cols < kMinCols; size = terminal_.Size()) {
    ShowTooSmall(size);
    const WaitResult result = terminal_.Wait(-1);
    CheckExitSignal();
    if (result == WaitResult::kKey) {
      while (terminal_.PeekKey()) terminal_.PopKey();
    }
  }
}

void Console::FollowTerminalSize() {
  WaitUntilLargeEnough();
  term_size_ = terminal_.Size();
  // Each window's picture as it stood before the windows above it opened:
  // from the top one down, a window is taken from the screen and then the
  // cells it covered (its shadow too) are put back, so a window under
  // another keeps its own rows and none of the other's.
  std::vector<HeldWindow> held(windows_.size());
  for (size_t i = windows_.size(); i-- > 0;) {
    const WindowEntry& entry = windows_[i];
    HeldWindow& h = held[i];
    h.entry = entry;
    h.picture.assign(static_cast<size_t>(entry.width * entry.height), Cell{' ', 0x07});
    for (int r = 0; r < entry.height; ++r) {
      for (int c = 0; c < entry.width; ++c) {
        if (const Cell* cell = CellOnScreen(entry.top + r, entry.left + c)) {
          h.picture[static_cast<size_t>(r * entry.width + c)] = *cell;
        }
      }
    }
    for (const auto& saved : entry.shadow) screen_[static_cast<size_t>(saved.address)].attr = saved.attr;
    for (const auto& saved : entry.cells) screen_[static_cast<size_t>(saved.address)] = saved.cell;
  }
  windows_.clear();

  rows_ = std::clamp(term_size_.rows, 0, kMaxRows);
  cols_ = std::clamp(term_size_.cols, 0, kMaxCols);
  screen_.assign(static_cast<size_t>(rows_ * cols_), Cell{});
  SetIndicator(indicator_);
  if (held.empty()) EndFrozenCentre();
  ++layouts_;
  // The key numbers first: the indicator column of the picture crosses them.
  if (geometry_handler_) geometry_handler_();
  RedrawKeyBar(*this);
  if (!repaints_.empty()) repaints_.back()();

  for (HeldWindow& h : held) {
    const int width = h.entry.width;
    PlaceWindow(h.entry, [&](int r, int c) { return h.picture[static_cast<size_t>(r * width + c)]; });
    windows_.push_back(std::move(h.entry));
  }
  ShowScreen();
}

}  // namespace vorn

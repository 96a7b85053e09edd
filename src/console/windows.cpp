// The stack of open windows, which remembers what each window and its
// shadow covered.
//
// On screen the shadow lies one row lower and two columns further right:
// two cells wide on the right from the window's second row, one row high
// below from its third column.
#include <algorithm>

#include "console/console.h"
#include "console/window_entry.h"

namespace vorn {
namespace {

// Shadowed cells keep blink and foreground colour, lose intensity and background.
constexpr std::uint8_t kShadowMask = 0x87;

std::uint8_t ImageChar(const FrameImage& image, int row, int col) {
  if (row >= image.height || col >= image.width) return ' ';
  const size_t at = static_cast<size_t>(row * image.width + col);
  return at < image.chars.size() ? image.chars[at] : std::uint8_t{' '};
}

}  // namespace

Cell* Console::CellOnScreen(int row, int col) {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return nullptr;
  return &screen_[static_cast<size_t>(row * cols_ + col)];
}

void Console::DarkenShadow(WindowEntry& entry, int row, int col) {
  Cell* cell = CellOnScreen(row, col);
  if (cell == nullptr) return;
  entry.shadow.push_back({row * cols_ + col, cell->attr});
  cell->attr = static_cast<std::uint8_t>(cell->attr & kShadowMask);
}

// Cells that would fall off the screen are left out, so a window at the
// right edge never darkens the start of the next row.
void Console::PlaceWindow(WindowEntry& entry, const std::function<Cell(int, int)>& picture) {
  const int W = entry.width, H = entry.height;
  entry.left = (cols_ - W) / 2;
  entry.top = (last_row() - H) / 2 + 1 + entry.row_offset;
  const int top = entry.top, left = entry.left;
  entry.shadow.clear();
  entry.cells.clear();
  for (int r = top + 1; r <= top + H; ++r) {
    DarkenShadow(entry, r, left + W);
    DarkenShadow(entry, r, left + W + 1);
  }
  for (int c = left + 2; c <= left + W - 1; ++c) DarkenShadow(entry, top + H, c);
  entry.cells.reserve(static_cast<size_t>(W * H));
  for (int r = 0; r < H; ++r) {
    for (int c = 0; c < W; ++c) {
      Cell* cell = CellOnScreen(top + r, left + c);
      if (cell == nullptr) continue;
      entry.cells.push_back({(top + r) * cols_ + left + c, *cell});
      *cell = picture(r, c);
    }
  }
}

// The whole window, frame and content, takes the one attribute. A fifth
// window is not drawn at all.
void Console::OpenWindow(int h, int w, FrameImage image, std::uint8_t attr, int row_offset) {
  if (windows_.size() >= static_cast<size_t>(kMaxWindows)) return;
  WindowEntry entry;
  entry.width = w + 8;
  entry.height = h + 4;
  entry.row_offset = row_offset;
  entry.origin_left = CenterColumn(entry.width);
  entry.origin_top = CenterRow(entry.height) + row_offset;
  PlaceWindow(entry, [&](int r, int c) { return Cell{ImageChar(image, r, c), attr}; });
  windows_.push_back(std::move(entry));
  ShowScreen();
}

void Console::CloseWindow() {
  if (windows_.empty()) return;
  const WindowEntry& entry = windows_.back();
  for (const auto& saved : entry.shadow) screen_[static_cast<size_t>(saved.address)].attr = saved.attr;
  for (const auto& saved : entry.cells) screen_[static_cast<size_t>(saved.address)] = saved.cell;
  windows_.pop_back();
  EndFrozenCentre();
  ShowScreen();
}

void Console::DropWindow() {
  if (!windows_.empty()) windows_.pop_back();
  EndFrozenCentre();
}

Console::WindowRect Console::TopWindow() const {
  if (windows_.empty()) return {};
  const WindowEntry& w = windows_.back();
  return {w.top, w.left, w.height, w.width};
}

// With the last window closed the places of the size now hold again.
void Console::EndFrozenCentre() {
  if (!windows_.empty()) return;
  centre_rows_ = rows_;
  centre_cols_ = cols_;
}

}  // namespace vorn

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
  return &screen_[static_cast<size_t>(CellAddress(row, col))];
}

void Console::DarkenShadow(WindowEntry& entry, int row, int col) {
  Cell* cell = CellOnScreen(row, col);
  if (cell == nullptr) return;
  entry.shadow.push_back({CellAddress(row, col), cell->attr});
  cell->attr = static_cast<std::uint8_t>(cell->attr & kShadowMask);
}

// The whole window, frame and content, takes the one attribute. A fifth
// window is not drawn at all. Cells that would fall off the screen are left
// out, so a window at the right edge never darkens the start of the next row.
void Console::OpenWindow(int h, int w, FrameImage image, std::uint8_t attr, int row_offset) {
  if (windows_.size() >= static_cast<size_t>(kMaxWindows)) return;
  WindowEntry entry;
  entry.width = w + 8;
  entry.height = h + 4;
  entry.left = CenterColumn(entry.width);
  entry.top = CenterRow(entry.height) + row_offset;
  const int top = entry.top, left = entry.left, W = entry.width, H = entry.height;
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
      entry.cells.push_back({CellAddress(top + r, left + c), *cell});
      *cell = Cell{ImageChar(image, r, c), attr};
    }
  }
  windows_.push_back(std::move(entry));
  ShowScreen();
}

void Console::CloseWindow() {
  if (windows_.empty()) return;
  const WindowEntry& entry = windows_.back();
  for (const auto& saved : entry.shadow) screen_[static_cast<size_t>(saved.address)].attr = saved.attr;
  for (const auto& saved : entry.cells) screen_[static_cast<size_t>(saved.address)] = saved.cell;
  windows_.pop_back();
  ShowScreen();
}

void Console::DropWindow() {
  if (!windows_.empty()) windows_.pop_back();
}

}  // namespace vorn

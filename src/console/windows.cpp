// Framed windows over the screen buffer: the frame image, and the stack of
// open windows that remembers what each window and its shadow covered.
//
//   image of a window with content h x w, W = w + 8, H = h + 4:
//
//     col      0 1 2 3 ......... W-4 W-3 W-2 W-1
//     row 0    margin, all blank
//     row 1    . . C9 CD CD title CD BB . .
//     row 2    . . BA   content      BA . .     (rows 2 .. H-3)
//     row H-2  . . C8 CD bottom CD CD BC . .
//     row H-1  margin, all blank
//
//   (C9 BB C8 BC corners, CD horizontal, BA vertical; texts over the frame
//   lines and the content rows start by their alignment letter.)
//
// On screen the shadow lies one row lower and two columns further right:
// two cells wide on the right from the window's second row, one row high
// below from its third column.
#include <algorithm>

#include "console/console.h"
#include "console/window_entry.h"

namespace vorn {
namespace {

constexpr std::uint8_t kHorizontal = 0xCD, kVertical = 0xBA;
constexpr std::uint8_t kTopLeft = 0xC9, kTopRight = 0xBB, kBottomLeft = 0xC8,
                       kBottomRight = 0xBC;
// Shadowed cells keep blink and foreground colour, lose intensity and background.
constexpr std::uint8_t kShadowMask = 0x87;

int AlignedColumn(char align, int row_width, int length) {
  switch (align) {
    case 'C': return (row_width - length) / 2;
    case 'L': return 4;
    case 'R': return row_width - length - 4;
    default: return 0;
  }
}

class ImageWriter {
 public:
  explicit ImageWriter(FrameImage& image) : image_(image) {}
  void Put(int row, int col, std::uint8_t ch) {
    if (row < 0 || row >= image_.height || col < 0 || col >= image_.width) return;
    image_.chars[static_cast<size_t>(row * image_.width + col)] = ch;
  }
  // Texts are not cut by the frame; what would fall outside the image is dropped.
  void Place(int row, std::string_view text, char align) {
    if (text.empty()) return;
    const int start = AlignedColumn(align, image_.width, static_cast<int>(text.size()));
    for (size_t i = 0; i < text.size(); ++i) {
      Put(row, start + static_cast<int>(i), static_cast<std::uint8_t>(text[i]));
    }
  }

 private:
  FrameImage& image_;
};

std::uint8_t ImageChar(const FrameImage& image, int row, int col) {
  if (row >= image.height || col >= image.width) return ' ';
  const size_t at = static_cast<size_t>(row * image.width + col);
  return at < image.chars.size() ? image.chars[at] : std::uint8_t{' '};
}

}  // namespace

FrameImage Console::BuildFrame(int h, int w, std::string_view title, char title_align,
                               std::string_view bottom, char bottom_align,
                               std::span<const std::string_view> lines, char lines_align) const {
  FrameImage image;
  image.width = std::max(w, 0) + 8;
  image.height = std::max(h, 0) + 4;
  const int W = image.width, H = image.height;
  image.chars.assign(static_cast<size_t>(W * H), ' ');
  ImageWriter out(image);
  for (int c = 3; c <= W - 4; ++c) {
    out.Put(1, c, kHorizontal);
    out.Put(H - 2, c, kHorizontal);
  }
  for (int r = 2; r <= H - 3; ++r) {
    out.Put(r, 2, kVertical);
    out.Put(r, W - 3, kVertical);
  }
  out.Put(1, 2, kTopLeft);
  out.Put(1, W - 3, kTopRight);
  out.Put(H - 2, 2, kBottomLeft);
  out.Put(H - 2, W - 3, kBottomRight);
  out.Place(1, title, title_align);
  out.Place(H - 2, bottom, bottom_align);
  const int line_count = std::min(static_cast<int>(lines.size()), std::max(h, 0));
  for (int i = 0; i < line_count; ++i) out.Place(i + 2, lines[static_cast<size_t>(i)], lines_align);
  return image;
}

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

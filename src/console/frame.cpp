// Building the image of a framed window (the layout is drawn in frame.h).
#include "console/frame.h"

#include <algorithm>

namespace vorn {
namespace {

constexpr std::uint8_t kHorizontal = 0xCD, kVertical = 0xBA;
constexpr std::uint8_t kTopLeft = 0xC9, kTopRight = 0xBB, kBottomLeft = 0xC8, kBottomRight = 0xBC;

// Gives the start column of a text, which is negative when the text is too long for the row. In a
// row of 28, a text of 5 starts at 11 centred and at 19 right-aligned, ending at column 23 with
// one blank before the frame at 25; a centred text of 31 starts at -1.
int AlignedColumn(Align align, int row_width, int length) {
  switch (align) {
    case Align::kCenter: return (row_width - length) / 2;
    case Align::kLeft: return 4;
    case Align::kRight: return row_width - length - 4;
    case Align::kEdge: break;
  }
  return 0;
}

class ImageWriter {
 public:
  explicit ImageWriter(FrameImage& image) : image_(image) {}
  void Put(int row, int col, std::uint8_t ch) {
    // Both coordinates are tested before they are joined into one index; a column past the width
    // would otherwise land in the next row.
    if (row < 0 || row >= image_.height || col < 0 || col >= image_.width) return;
    image_.chars[static_cast<size_t>(row * image_.width + col)] = ch;
  }
  // Texts are not cut by the frame; what would fall outside the image is dropped.
  void Place(int row, std::string_view text, Align align) {
    if (text.empty()) return;
    const int start = AlignedColumn(align, image_.width, static_cast<int>(text.size()));
    for (size_t i = 0; i < text.size(); ++i) {
      Put(row, start + static_cast<int>(i), static_cast<std::uint8_t>(text[i]));
    }
  }

 private:
  FrameImage& image_;
};

}  // namespace

FrameImage BuildFrame(int h, int w, std::string_view title, Align title_align, std::string_view bottom,
                      Align bottom_align, std::span<const std::string_view> lines, Align lines_align) {
  FrameImage image;
  // Negative sizes count as zero, so the smallest image is 8 x 4, a frame with no content rows. A
  // content of 20 x 3 gives 28 x 7.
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
  // The texts follow the frame lines because they overwrite them where they stand.
  out.Place(1, title, title_align);
  out.Place(H - 2, bottom, bottom_align);
  // Stops at h lines: with h = 3 a fourth line would go to row 5, which is H - 2, over the bottom
  // frame line.
  const int line_count = std::min(static_cast<int>(lines.size()), std::max(h, 0));
  for (int i = 0; i < line_count; ++i) out.Place(i + 2, lines[static_cast<size_t>(i)], lines_align);
  return image;
}

}  // namespace vorn

// The image of a framed window, before it is put on the screen.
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
//   lines and the content rows start by their alignment.)
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vorn {

// A window image of (w + 8) x (h + 4) characters, without attributes.
struct FrameImage {
  int width = 0;   // W
  int height = 0;  // H
  std::vector<std::uint8_t> chars;
};

// Where a text of length n starts in an image row of width W.
enum class Align : std::uint8_t {
  kEdge,    // column 0
  kLeft,    // column 4, inside the frame
  kCenter,  // (W - n) / 2, truncating
  kRight,   // W - n - 4
};

// Draws the frame and places the title (over the top line), the bottom text
// (over the bottom line) and up to h content lines. Texts are not cut by the
// frame; what would fall outside the image is dropped; empty texts are not
// placed.
FrameImage BuildFrame(int h, int w, std::string_view title, Align title_align, std::string_view bottom,
                      Align bottom_align, std::span<const std::string_view> lines, Align lines_align);

}  // namespace vorn

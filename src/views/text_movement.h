// The Text view's moves. Sideways moves only change the scroll column (the
// formatted page is copied to the screen again from another column); the
// moves up and down change the frame, and the page is formatted again.
#pragma once

#include <cstdint>

#include "term/terminal.h"
#include "views/text_format.h"

namespace vorn {

// The screen's share of a line: the content width, and how far the scroll
// column may go (line width - content width).
struct TextScroll {
  int column = 0;
  int content_width = 0;
  int limit = 0;
};

// Home, End, Left, Right, Ctrl-Left, Ctrl-Right; false for any other key.
bool ScrollKey(KeyCode key, TextScroll& scroll, const TextPage& page, const TextSettings& settings);

enum class FrameMove : std::uint8_t {
  kNotMine,  // not a key that moves the frame
  kMoved,
  kRefused,  // Down or PgDn on the last page: beep, draw the page unchanged
  kToEnd,    // Ctrl-End: cover the end of the file, then page up to it
};

// Up, Ctrl-PgUp, PgUp, Down, Ctrl-PgDn, PgDn, Ctrl-Home, Ctrl-End. The jumps
// to the ends take the found offset and the scroll column with them.
FrameMove FrameKey(KeyCode key, const TextSource& source, const TextPage& page, std::uint32_t& frame,
                   std::uint32_t& found_offset, int& scroll_column);

}  // namespace vorn

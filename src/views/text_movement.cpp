/*
 * Turns keys into new positions without drawing anything. The view tries ScrollKey first and
 * passes what it refuses to FrameKey, whose result tells it whether to format again, beep or go on
 * to its other commands. Moves down reuse offsets from the last formatted page, so that page must
 * belong to the current frame.
 */
#include "views/text_movement.h"

#include <algorithm>

#include "console/keys.h"
#include "views/text_scan.h"

namespace vorn {

bool ScrollKey(KeyCode key, TextScroll& scroll, const TextPage& page, const TextSettings& settings) {
  int& column = scroll.column;
  switch (key) {
    case key::kHome: column = 0; break;
    case key::kEnd: column = RightmostColumn(page, settings, scroll.content_width); break;
    case key::kLeft:
      if (column > 0) --column;
      break;
    case key::kRight:
      if (scroll.limit > column) ++column;
      break;
    case key::kCtrlLeft: column = std::max(column - settings.horizontal_step, 0); break;
    // The inner max keeps a column already past the limit from jumping left: column 50 with limit
    // 40 stays at 50.
    case key::kCtrlRight: column = std::min(column + settings.horizontal_step, std::max(scroll.limit, column)); break;
    default: return false;
  }
  return true;
}

FrameMove FrameKey(KeyCode key, const TextSource& source, const TextPage& page, std::uint32_t& frame,
                   std::uint32_t& found_offset, int& scroll_column) {
  const std::uint32_t length = source.buffer.length;
  switch (key) {
    case key::kUp:
    case key::kCtrlPgUp: frame = PrevLine(source, frame); return FrameMove::kMoved;
    case key::kPgUp: frame = PrevPage(source, frame, page.rows); return FrameMove::kMoved;
    case key::kDown:
    case key::kCtrlPgDn:
      // The page already reaches the file's end, so there is no further line to start from.
      if (page.page_end >= length) return FrameMove::kRefused;
      frame = page.second_line;
      return FrameMove::kMoved;
    case key::kPgDn:
      if (page.page_end >= length) return FrameMove::kRefused;
      frame = page.page_end;
      return FrameMove::kMoved;
    case key::kCtrlHome:
      scroll_column = 0;
      frame = found_offset = 0;
      return FrameMove::kMoved;
    case key::kCtrlEnd:
      // An empty file has no last byte to go to, so the positions stay as they are.
      if (length == 0) return FrameMove::kMoved;
      scroll_column = 0;
      frame = found_offset = source.buffer.last;
      return FrameMove::kToEnd;
    default: return FrameMove::kNotMine;
  }
}

}  // namespace vorn

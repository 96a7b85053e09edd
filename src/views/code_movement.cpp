/*
 * Carries out one movement key of the Code view by changing the cursor offset and the frame.
 * CodeMoveKey builds a CodeMover for the key, whose methods read the line offsets, last line and
 * layout end left by the latest LayoutPage, so a layout must come before each move. Where the page
 * has to start whole instructions earlier, StepBack finds the new frame. Moves that depend on the
 * new page's rows lay it out undrawn before placing the cursor.
 */
#include "views/code_movement.h"

#include <algorithm>

#include "console/console.h"
#include "dialogs/file_dialogs.h"
#include "views/code_page.h"
#include "views/code_step_back.h"

namespace vorn {
namespace {

class CodeMover {
 public:
  CodeMover(Console& console, CodeViewParts& parts, int cursor_row)
      : console_(console),
        parts_(parts),
        at_(parts.view.positions),
        code_(parts.code),
        length_(parts.view.files.buffer.length),
        rows_(std::min(console.content_rows(), kCodeLineOffsets)),
        cursor_row_(cursor_row) {}

  void Up() {
    // A cursor below a short page counts as behind its last row.
    const int above = std::min(cursor_row_, code_.last_line + 1) - 1;
    // With last_line 4 and the cursor off the page at row 25, above is min(25, 5) - 1 = 4, the
    // last row itself. A cursor on the top row takes the other branch and scrolls.
    if (cursor_row_ != 0 && above >= 0) {
      at_.current_offset = Line(above);
    } else if (at_.frame != 0) {
      at_.frame = at_.current_offset = StepBack(console_, parts_, at_.frame, 1);
    }
  }

  // Down never moves onto the row behind the last byte.
  void Down() {
    if (cursor_row_ < rows_ - 1) {
      const std::uint32_t next = Line(cursor_row_ + 1);
      if (next < length_) at_.current_offset = next;
    } else if (code_.layout_end < length_) {
      // layout_end lies inside the file here, so page_end equals it: the cursor lands on the first
      // instruction not yet shown, and dropping the top row makes room for it.
      at_.frame = Line(1);
      at_.current_offset = at_.page_end;
    }
  }

  void Left() {
    if (at_.current_offset == 0) return;
    at_.current_offset -= 1;
    if (at_.current_offset < at_.frame) at_.frame = at_.current_offset;
  }

  // Right may reach the position behind the last byte.
  void Right() {
    if (length_ != 0 && at_.current_offset < length_) at_.current_offset += 1;
    // At the end of a 100-byte file the empty end row makes layout_end 101, so a cursor moved to
    // 100 is still on the page and nothing scrolls.
    if (at_.current_offset >= code_.layout_end && Line(1) != kNoOffset) at_.frame = Line(1);
  }

  void PageUp() {
    if (at_.frame != 0) {
      at_.frame = StepBack(console_, parts_, at_.frame, rows_);
      // The line offsets describe the old page until this layout, and CursorToLastRow reads them.
      LayOut();
      CursorToLastRow();
    } else if (Line(0) != kNoOffset) {
      at_.current_offset = Line(0);
    }
  }

  void PageDown() {
    if (code_.layout_end < length_) {
      at_.frame = at_.page_end;
      LayOut();
      at_.current_offset = Line(0);
    } else {
      CursorToLastRow();
    }
  }

  void ScrollUp() {
    if (at_.frame == 0) {
      Up();
    } else if (cursor_row_ >= rows_ - 1) {
      // A cursor on the bottom row would drop off the page as it scrolls, so it moves to the new
      // last row.
      at_.frame = StepBack(console_, parts_, at_.frame, 1);
      LayOut();
      CursorToLastRow();
    } else {
      at_.frame = StepBack(console_, parts_, at_.frame, 1);  // the cursor keeps its offset
    }
  }

  void ScrollDown() {
    if (code_.layout_end >= length_) {
      Down();
      return;
    }
    at_.frame = Line(1);
    if (cursor_row_ == 0) at_.current_offset = at_.frame;
  }

  void ToStart() {
    at_.current_offset = at_.frame = 0;
    parts_.view.search.found_offset = 0;
  }

  void ToEnd() {
    if (length_ == 0) return;
    at_.current_offset = parts_.view.files.buffer.last;
    parts_.view.search.found_offset = at_.current_offset;
    at_.frame = StepBack(console_, parts_, at_.current_offset, rows_ - 1);
  }

  // Behind the last byte, where the code editor (F3, pushed) appends.
  void ToAppend() {
    at_.current_offset = length_;
    at_.frame = StepBack(console_, parts_, parts_.view.files.buffer.last, 3);
    console_.PushKey(key::kF3);
  }

 private:
  std::uint32_t Line(int row) const {
    return row >= 0 && row < kCodeLineOffsets ? code_.line_offsets[static_cast<std::size_t>(row)] : kNoOffset;
  }

  // Lays the page out from the new frame without drawing it.
  void LayOut() {
    // LayoutPage reads its bytes through the window, which must cover the new frame first.
    EnsureRangeOrExit(console_, parts_.view.files, at_.frame,
                      static_cast<std::uint16_t>(parts_.view.pages.code_page_bound), at_.frame);
    LayoutPage(console_, parts_, at_.frame, Draw::kNo);
  }

  // The last row's instruction, or the one above when the last row is the
  // position behind the last byte (a page of one row keeps it).
  void CursorToLastRow() {
    // last_line is -1 when no row was laid out. In a 100-byte file with the last row at 100 and
    // the one above at 98, the cursor goes to 98.
    const int last = code_.last_line;
    if (last < 0) return;
    at_.current_offset = Line(last);
    if (at_.current_offset >= length_ && last > 0) at_.current_offset = Line(last - 1);
  }

  Console& console_;
  CodeViewParts& parts_;
  ViewPositions& at_;
  CodeViewState& code_;
  const std::uint32_t length_;
  const int rows_;
  // Belongs to the page before the move; LayOut does not update it.
  const int cursor_row_;
};

}  // namespace

bool CodeMoveKey(Console& console, CodeViewParts& parts, KeyCode key, int cursor_row) {
  CodeMover move(console, parts, cursor_row);
  switch (key) {
    case key::kUp: move.Up(); break;
    case key::kDown: move.Down(); break;
    case key::kLeft: move.Left(); break;
    case key::kRight: move.Right(); break;
    case key::kPgUp: move.PageUp(); break;
    case key::kPgDn: move.PageDown(); break;
    case key::kCtrlPgUp: move.ScrollUp(); break;
    case key::kCtrlPgDn: move.ScrollDown(); break;
    case key::kCtrlHome: move.ToStart(); break;
    case key::kCtrlEnd: move.ToEnd(); break;
    case key::kIns: move.ToAppend(); break;
    default: return false;
  }
  return true;
}

void ClampToFile(Console& console, CodeViewParts& parts) {
  ViewPositions& at = parts.view.positions;
  const FileBuffer& buffer = parts.view.files.buffer;
  // An offset equal to the length is valid, being the append position: in a file cut to 100 bytes,
  // 100 stays, while 101 in either position resets both.
  if (at.current_offset <= buffer.length && at.frame <= buffer.length) return;
  if (buffer.length == 0) {
    at.current_offset = at.frame = 0;
    return;
  }
  const int rows = std::min(console.content_rows(), kCodeLineOffsets);
  at.current_offset = buffer.last;
  at.frame = StepBack(console, parts, at.current_offset, rows - 1);
}

}  // namespace vorn

// Finds where the new frame is the old one moved up or down by some rows,
// so the terminal can move those rows itself (delete or insert lines inside
// a scroll region) instead of being sent them again.
#pragma once

#include "term/terminal.h"

namespace vorn {

struct Frame;

// Rows top..bottom (0-based, inclusive) move up by `shift` rows (down when
// negative): the row that was at r + shift comes to r. The |shift| rows that
// come free (at the bottom of the band, or at its top) must be drawn anew.
struct RowShift {
  int top = 0;
  int bottom = -1;
  int shift = 0;
  bool found() const { return shift != 0; }
  // The rows that are blank after the move, [first, first + count).
  int exposed_first() const { return shift > 0 ? bottom - shift + 1 : top; }
  int exposed_count() const { return shift > 0 ? shift : -shift; }
};

// The shift, within the first rows x cols cells, that saves the most cells
// over drawing in place, when it saves more than moving costs; else none.
RowShift FindRowShift(const Frame& target, const Frame& shown, int rows, int cols);

}  // namespace vorn

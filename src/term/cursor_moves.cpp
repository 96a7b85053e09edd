#include "term/cursor_moves.h"

#include <cstdlib>

namespace vorn {
namespace {

constexpr int kBackspacesAtMost = 4;

// CSI [n] final, with n left out when it equals the default (1).
ShortSequence Csi(int n, char final) {
  ShortSequence s;
  s.Append("\x1b[");
  if (n != 1) s.AppendNumber(n);
  s.Append(std::string_view(&final, 1));
  return s;
}

ShortSequence Absolute(int row, int col) {
  ShortSequence s;
  s.Append("\x1b[");
  if (row > 0) s.AppendNumber(row + 1);
  if (col > 0) {
    s.Append(";");
    s.AppendNumber(col + 1);
  }
  s.Append("H");
  return s;
}

ShortSequence Shorter(const ShortSequence& a, const ShortSequence& b) { return b.length < a.length ? b : a; }

ShortSequence Join(const ShortSequence& a, const ShortSequence& b) {
  ShortSequence s = a;
  s.Append(b.view());
  return s;
}

// To col on the cursor's row when the column is only known to be col_now
// (kPositionUnknown: not known at all).
ShortSequence ColumnMove(int col_now, int col) {
  ShortSequence best = col == 0 ? ShortSequence{{'\r'}, 1} : Csi(col + 1, 'G');
  if (col_now == kPositionUnknown || col_now == col) {
    return col_now == col ? ShortSequence{} : best;
  }
  const int distance = col - col_now;
  best = Shorter(best, Csi(std::abs(distance), distance > 0 ? 'C' : 'D'));
  if (distance < 0 && -distance <= kBackspacesAtMost) {
    ShortSequence bs;
    for (int i = 0; i < -distance; ++i) bs.Append("\b");
    best = Shorter(best, bs);
  }
  return best;
}

// Whether a relative move from one row to another would meet a margin on
// the way: CUD and LF stop at (LF scrolls at) the bottom margin when they
// start on or above it, CUU stops at the top margin from on or below it.
bool CrossesMargin(int from_row, int row, const ScrollMargins& m) {
  if (!m.known()) return true;
  return row > from_row ? from_row <= m.bottom && m.bottom < row : row < m.top && m.top <= from_row;
}

}  // namespace

void ShortSequence::Append(std::string_view s) {
  for (char c : s) {
    if (length < bytes.size()) bytes[length++] = c;
  }
}

void ShortSequence::AppendNumber(int value) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (n > 0) Append(std::string_view(&digits[--n], 1));
}

ShortSequence CursorMove(int from_row, int from_col, int row, int col, const ScrollMargins& margins) {
  ShortSequence best = Absolute(row, col);
  if (from_row == kPositionUnknown || from_col == kPositionUnknown) return best;
  if (from_row == row) return Shorter(best, ColumnMove(from_col, col));
  const int down = row - from_row;
  const bool relative = !CrossesMargin(from_row, row, margins);
  if (relative) best = Shorter(best, Join(Csi(std::abs(down), down > 0 ? 'B' : 'A'), ColumnMove(from_col, col)));
  best = Shorter(best, Join(Csi(row + 1, 'd'), ColumnMove(from_col, col)));
  if (relative && down > 0 && down <= 2) {
    // No LF starts on the bottom margin, so none scrolls.
    ShortSequence lf;
    for (int i = 0; i < down; ++i) lf.Append("\n");
    best = Shorter(best, Join(lf, ColumnMove(kPositionUnknown, col)));
  }
  return best;
}

ShortSequence CursorMove(int from_row, int from_col, int row, int col, int last_row) {
  return CursorMove(from_row, from_col, row, col, ScrollMargins{0, last_row});
}

}  // namespace vorn

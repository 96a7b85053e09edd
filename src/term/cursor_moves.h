// The shortest bytes that move a terminal's cursor from one cell to another.
// Pure: positions in, bytes out.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vorn {

inline constexpr int kPositionUnknown = -1;

// A few bytes of control sequence, built without allocating.
struct ShortSequence {
  std::array<char, 24> bytes{};
  std::uint8_t length = 0;

  std::string_view view() const { return {bytes.data(), length}; }
  void Append(std::string_view s);
  void AppendNumber(int value);
};

// The terminal's scroll region, 0-based and inclusive, as far as the bytes
// sent so far tell: kPositionUnknown in either when it is not known.
struct ScrollMargins {
  int top = kPositionUnknown;
  int bottom = kPositionUnknown;
  bool known() const { return top != kPositionUnknown && bottom != kPositionUnknown; }
  friend bool operator==(const ScrollMargins&, const ScrollMargins&) = default;
};

// The cheapest way from (from_row, from_col) to (row, col), 0-based; from_row
// or from_col kPositionUnknown means only an absolute move will do. Only
// forms every terminal family here knows (VT100 and ECMA-48 basics) are used:
//   CUP  ESC [ r ; c H   (either number left out when it is 1)
//   VPA  ESC [ r d       CHA  ESC [ c G
//   CUU/CUD/CUF/CUB  ESC [ n A/B/C/D   (n left out when it is 1)
//   CR, BS, and LF (never on the region's bottom margin, where it would
//   scroll). A terminal in newline mode also returns the carriage on LF, so
//   LF is only followed by an absolute column.
// CUU, CUD and LF stop at (or scroll at) a margin they cross, and terminals
// differ on it, so no relative move up or down crosses one; with the margins
// unknown, every change of row is absolute (CUP and VPA ignore margins while
// origin mode is off, which it always is here).
ShortSequence CursorMove(int from_row, int from_col, int row, int col, const ScrollMargins& margins);
// The same with no scroll region set: last_row is the terminal's bottom row.
ShortSequence CursorMove(int from_row, int from_col, int row, int col, int last_row);

}  // namespace vorn

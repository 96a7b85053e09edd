#include "term/renderer.h"

#include <algorithm>

#include "term/cp437.h"
#include "term/sequences.h"
#include "term/sgr.h"

namespace vorn {
namespace {

constexpr int kUnknown = -1;
// The pen's attribute after "ESC [ 0 m": no PC attribute, so the first cell
// always sets its own.
constexpr int kDefaultAttr = -2;

// Where the terminal's cursor is and which rendition it writes with, as far
// as the bytes emitted so far tell.
struct Pen {
  int row = kUnknown;
  int col = kUnknown;
  int attr = kUnknown;
};

struct Emitter {
  const Frame& target;
  const RenderOptions& options;
  std::string& out;
  Pen pen;
  int runs = 0;  // cursor jumps to a changed cell
};

void AppendNumber(std::string& out, int value) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (n > 0) out.push_back(digits[--n]);
}

int DigitCount(int value) { return value >= 100 ? 3 : value >= 10 ? 2 : 1; }

// CUP, 1-based, with the defaults left out: "ESC [ H", "ESC [ r H", "ESC [ r ; c H".
void AppendCup(std::string& out, int row, int col) {
  out.append("\x1b[");
  if (row > 0 || col > 0) AppendNumber(out, row + 1);
  if (col > 0) {
    out.push_back(';');
    AppendNumber(out, col + 1);
  }
  out.push_back('H');
}

int CupLength(int row, int col) {
  if (row == 0 && col == 0) return 3;
  return 3 + DigitCount(row + 1) + (col > 0 ? 1 + DigitCount(col + 1) : 0);
}

// The Linux console treats U+2642 and U+2640 (bytes 0x0B, 0x0C) as zero
// width; its direct-to-font range U+F000 + byte draws the same font glyph.
bool IsLinuxZeroWidth(std::uint8_t ch) { return ch == 0x0B || ch == 0x0C; }

std::string_view Glyph(std::uint8_t ch, bool linux_console, Utf8Glyph& scratch) {
  if (linux_console && IsLinuxZeroWidth(ch)) {
    scratch = EncodeUtf8(0xF000 + ch);
    return scratch.view();
  }
  return GlyphUtf8(ch);
}

// Writes one cell where the pen is and advances the pen. With autowrap off
// the cursor stays in the last column, so after it the position is unknown
// and the next cell always gets a CUP (safe even where ?7l is ignored).
void PutCell(Emitter& e, int row, int col) {
  const Cell& cell = e.target.at(row, col);
  if (e.pen.attr != cell.attr) {
    AppendSgr(e.out, cell.attr);
    e.pen.attr = cell.attr;
  }
  Utf8Glyph scratch;
  e.out.append(Glyph(cell.ch, e.options.linux_console, scratch));
  const bool unsure = col + 1 >= e.options.visible_cols ||
                      (e.options.linux_console && IsLinuxZeroWidth(cell.ch));
  e.pen.row = unsure ? kUnknown : row;
  e.pen.col = unsure ? kUnknown : col + 1;
}

// Rewriting a short stretch of unchanged cells in the pen's attribute is
// cheaper than a CUP over it; returns false when it is not.
bool CanBridge(const Emitter& e, int row, int col) {
  if (e.pen.row != row || e.pen.col == kUnknown || e.pen.col >= col) return false;
  int bytes = 0;
  for (int c = e.pen.col; c < col; ++c) {
    const Cell& cell = e.target.at(row, c);
    if (cell.attr != e.pen.attr) return false;
    if (e.options.linux_console && IsLinuxZeroWidth(cell.ch)) return false;
    bytes += kCp437Utf8[cell.ch].length;
  }
  return bytes <= CupLength(row, col);
}

void MoveTo(Emitter& e, int row, int col) {
  if (e.pen.row == row && e.pen.col == col) return;
  if (CanBridge(e, row, col)) {
    for (int c = e.pen.col; c < col; ++c) PutCell(e, row, c);
    return;
  }
  AppendCup(e.out, row, col);
  e.pen.row = row;
  e.pen.col = col;
  ++e.runs;
}

void DrawCells(Emitter& e, const Frame& shown, RepaintMode mode) {
  const int rows = std::min(e.target.rows, e.options.visible_rows);
  const int cols = std::min(e.target.cols, e.options.visible_cols);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      if (mode == RepaintMode::kChanges && e.target.at(r, c) == shown.at(r, c)) continue;
      MoveTo(e, r, c);
      PutCell(e, r, c);
    }
  }
}

// After a resize the terminal may be larger than the frame: what lies beyond
// is cleared in the default colours rather than left as stale pictures.
void EraseOutside(Emitter& e) {
  const int rows = std::min(e.target.rows, e.options.visible_rows);
  const bool wider = e.options.visible_cols > e.target.cols;
  const bool taller = e.options.visible_rows > e.target.rows;
  if (!wider && !taller) return;
  e.out.append(seq::kSgrReset);
  e.pen.attr = kDefaultAttr;
  for (int r = 0; wider && r < rows; ++r) {
    AppendCup(e.out, r, e.target.cols);
    e.out.append(seq::kEraseLine);
  }
  if (taller) {
    AppendCup(e.out, e.target.rows, 0);
    e.out.append(seq::kEraseBelow);
  }
  e.pen.row = e.pen.col = kUnknown;
  e.runs += 2;
}

void AppendShape(std::string& out, CursorShape shape, bool linux_console) {
  const bool insert = shape == CursorShape::kInsert;
  if (linux_console) {
    out.append(insert ? seq::kLinuxCursorBlock : seq::kLinuxCursorUnderline);
  } else {
    out.append(insert ? seq::kCursorBlock : seq::kCursorUnderline);
  }
}

}  // namespace

int RenderFrame(const Frame& target, const Frame& shown, RepaintMode mode,
                const RenderOptions& options, std::string& out) {
  const bool full = mode == RepaintMode::kFull;
  const CursorState& want = target.cursor;
  const CursorState& had = shown.cursor;
  const size_t start = out.size();

  Emitter e{target, options, out, {}, 0};
  if (!full) e.pen.attr = shown.pen_attr;
  if (!full && had.visible && had.row < options.visible_rows && had.col < options.visible_cols) {
    e.pen.row = had.row;
    e.pen.col = had.col;
  }
  // Hide first, so the cursor is not seen running over the cells drawn.
  if (!want.visible && (full || had.visible)) out.append(seq::kCursorHide);
  if (full || want.shape != had.shape) AppendShape(out, want.shape, options.linux_console);
  if (full) EraseOutside(e);
  DrawCells(e, shown, mode);
  const int cell_runs = e.runs;
  if (want.visible) {
    // A cursor outside the frame or the terminal goes to the nearest cell,
    // as CUP itself would put it.
    const int rows = std::min(target.rows, options.visible_rows);
    const int cols = std::min(target.cols, options.visible_cols);
    MoveTo(e, std::clamp(want.row, 0, std::max(rows - 1, 0)),
           std::clamp(want.col, 0, std::max(cols - 1, 0)));
    if (full || !had.visible) out.append(seq::kCursorShow);
  }
  if (options.synchronized_output && (full || cell_runs > 1) && out.size() > start) {
    out.insert(start, seq::kSyncBegin);
    out.append(seq::kSyncEnd);
  }
  return e.pen.attr;
}

}  // namespace vorn

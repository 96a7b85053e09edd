#include "term/renderer.h"

#include <algorithm>
#include <array>

#include "term/cp437.h"
#include "term/scroll_finder.h"
#include "term/sequences.h"

namespace vorn {
namespace {

// Up to this many runs of changed cells are sent in the order that costs
// least to move between (nearest first, rendition changes counted); more,
// as after a page change, go row by row, which is as good there.
constexpr int kOrderedRuns = 64;
// Blanks at the end of a row are erased rather than sent from this many on.
constexpr int kEraseAtLeast = 4;

// The Linux console treats U+2642 and U+2640 (bytes 0x0B, 0x0C) as zero
// width; its direct-to-font range U+F000 + byte draws the same font glyph.
bool IsLinuxZeroWidth(std::uint8_t ch) { return ch == 0x0B || ch == 0x0C; }

bool IsBlank(std::uint8_t ch) { return ch == 0x00 || ch == ' '; }

std::string_view Glyph(std::uint8_t ch, bool linux_console, Utf8Glyph& scratch) {
  if (linux_console && IsLinuxZeroWidth(ch)) {
    scratch = EncodeUtf8(0xF000 + ch);
    return scratch.view();
  }
  return GlyphUtf8(ch);
}

// A stretch of one row to send: cells [begin, end), or from erase_at on an
// erase to the end of the row instead of its blanks.
struct Run {
  int row = 0;
  int begin = 0;
  int end = 0;
  int erase_at = -1;
};

struct Emitter {
  const Frame& target;
  const Frame& shown;
  const RenderOptions& options;
  std::string& out;
  int rows;  // what is drawn: the frame within the terminal
  int cols;
  bool full;
  int exposed_first = 0, exposed_count = 0;  // rows the terminal blanked: drawn whole
  PenState pen;
  int places = 0;  // separate places written: more than one is worth a synchronized block
};

bool Changed(const Emitter& e, int row, int col) {
  if (e.full || (row >= e.exposed_first && row < e.exposed_first + e.exposed_count)) return true;
  return !(e.target.at(row, col) == e.shown.at(row, col));
}

void SetAttr(Emitter& e, std::uint8_t attr) {
  e.out.append(SgrChange(e.pen.attr, attr, e.options.linux_console).view());
  e.pen.attr = attr;
}

// Writes one cell where the pen is and advances the pen. With autowrap off
// the cursor stays in the last column, so after it the position is unknown
// and the next cell is always reached by an absolute move (safe even where
// "autowrap off" is ignored).
void PutCell(Emitter& e, int row, int col) {
  const Cell& cell = e.target.at(row, col);
  SetAttr(e, cell.attr);
  Utf8Glyph scratch;
  e.out.append(Glyph(cell.ch, e.options.linux_console, scratch));
  const bool unsure = col + 1 >= e.options.visible_cols || (e.options.linux_console && IsLinuxZeroWidth(cell.ch));
  e.pen.row = unsure ? kPositionUnknown : row;
  e.pen.col = unsure ? kPositionUnknown : col + 1;
}

// The bytes of rewriting cells [from, to) of a row in the pen's rendition,
// or -1 when one of them needs another rendition.
int BridgeBytes(const Emitter& e, int row, int from, int to, int attr) {
  int bytes = 0;
  for (int c = from; c < to; ++c) {
    const Cell& cell = e.target.at(row, c);
    if (cell.attr != attr || (e.options.linux_console && IsLinuxZeroWidth(cell.ch))) return -1;
    bytes += kCp437Utf8[cell.ch].length;
  }
  return bytes;
}

ShortSequence Move(const Emitter& e, int row, int col) {
  return CursorMove(e.pen.row, e.pen.col, row, col, e.options.visible_rows - 1);
}

// Bytes to get the pen to (row, col): a cursor move, or on the same row
// rewriting the cells in between when that is shorter.
int MoveCost(const Emitter& e, int row, int col) {
  if (e.pen.row == row && e.pen.col == col) return 0;
  const int move = Move(e, row, col).length;
  if (e.pen.row != row || e.pen.col == kPositionUnknown || e.pen.col > col) return move;
  const int bridge = BridgeBytes(e, row, e.pen.col, col, e.pen.attr);
  return bridge >= 0 && bridge <= move ? bridge : move;
}

void MoveTo(Emitter& e, int row, int col) {
  if (e.pen.row == row && e.pen.col == col) return;
  const ShortSequence move = Move(e, row, col);
  if (e.pen.row == row && e.pen.col != kPositionUnknown && e.pen.col < col) {
    const int bridge = BridgeBytes(e, row, e.pen.col, col, e.pen.attr);
    if (bridge >= 0 && bridge <= move.length) {
      for (int c = e.pen.col; c < col; ++c) PutCell(e, row, c);
      return;
    }
  }
  e.out.append(move.view());
  e.pen.row = row;
  e.pen.col = col;
}

// Where the row's trailing blanks of one rendition begin, when erasing them
// is worth it and fills them right; cols when not.
int EraseFrom(const Emitter& e, int row) {
  if (!e.options.erase_keeps_background || e.options.visible_cols > e.target.cols) return e.cols;
  const Cell& last = e.target.at(row, e.cols - 1);
  if (!IsBlank(last.ch) || (last.attr & 0x80)) return e.cols;
  int c = e.cols - 1;
  while (c > 0 && IsBlank(e.target.at(row, c - 1).ch) && e.target.at(row, c - 1).attr == last.attr) --c;
  return e.cols - c >= kEraseAtLeast ? c : e.cols;
}

int DigitCount(int value) { return value >= 100 ? 3 : value >= 10 ? 2 : 1; }

// Calls f(run) for each run of changed cells, row by row. Unchanged cells
// between changes are taken into the run when rewriting them is no dearer
// than a cursor move over them.
template <typename F>
void ForEachRun(const Emitter& e, F&& f) {
  for (int r = 0; r < e.rows; ++r) {
    const int erase_from = EraseFrom(e, r);
    int c = 0;
    while (c < e.cols) {
      if (!Changed(e, r, c)) {
        ++c;
        continue;
      }
      Run run{r, c, c + 1};
      for (;;) {
        if (run.end - 1 >= erase_from) {
          run.erase_at = run.end - 1;
          run.end = e.cols;
          break;
        }
        int next = run.end;
        while (next < e.cols && !Changed(e, r, next)) ++next;
        if (next == e.cols) break;
        const int gap = next - run.end;
        const int hop = gap == 1 ? 3 : 3 + DigitCount(gap);
        const int bridge = BridgeBytes(e, r, run.end, next, e.target.at(r, run.end - 1).attr);
        if (gap > 0 && (bridge < 0 || bridge > hop)) break;
        run.end = next + 1;
      }
      f(run);
      c = run.end;
    }
  }
}

void EmitRun(Emitter& e, const Run& run) {
  MoveTo(e, run.row, run.begin);
  ++e.places;
  for (int c = run.begin; c < run.end; ++c) {
    if (c == run.erase_at) {
      SetAttr(e, e.target.at(run.row, c).attr);
      e.out.append(seq::kEraseLine);
      return;
    }
    PutCell(e, run.row, c);
  }
}

// Few runs: each next one is the one cheapest to reach from where the pen is.
void EmitNearestFirst(Emitter& e, std::array<Run, kOrderedRuns>& runs, int count) {
  while (count > 0) {
    int best = 0, best_cost = 0;
    for (int i = 0; i < count; ++i) {
      const Run& r = runs[static_cast<size_t>(i)];
      const int cost = MoveCost(e, r.row, r.begin) +
                       SgrChange(e.pen.attr, e.target.at(r.row, r.begin).attr, e.options.linux_console).length;
      if (i == 0 || cost < best_cost) best = i, best_cost = cost;
    }
    EmitRun(e, runs[static_cast<size_t>(best)]);
    std::move(runs.begin() + best + 1, runs.begin() + count, runs.begin() + best);
    --count;
  }
}

void DrawCells(Emitter& e) {
  std::array<Run, kOrderedRuns> runs;
  int count = 0;
  bool many = false;
  ForEachRun(e, [&](const Run& run) {
    if (count < kOrderedRuns) {
      runs[static_cast<size_t>(count++)] = run;
    } else {
      many = true;
    }
  });
  if (!many) {
    EmitNearestFirst(e, runs, count);
  } else {
    ForEachRun(e, [&](const Run& run) { EmitRun(e, run); });
  }
}

// Moves rows top..bottom by the shift with the terminal's own line deletion
// (up) or insertion (down), inside a scroll region when the band is not the
// whole screen; the region is reset at once, so none is ever left set. The
// freed rows are blank in a colour not every terminal agrees on, so they
// count as unknown and are drawn whole.
void MoveRows(Emitter& e, Frame& shown, const RowShift& s) {
  const bool region = s.top != 0 || s.bottom != e.options.visible_rows - 1;
  ShortSequence op;
  if (region) {
    op.Append("\x1b[");
    op.AppendNumber(s.top + 1);
    op.Append(";");
    op.AppendNumber(s.bottom + 1);
    op.Append("r");
  }
  e.out.append(op.view());
  e.out.append(CursorMove(kPositionUnknown, kPositionUnknown, s.top, 0, e.options.visible_rows - 1).view());
  op = {};
  op.Append("\x1b[");
  if (s.exposed_count() != 1) op.AppendNumber(s.exposed_count());
  op.Append(s.shift > 0 ? "M" : "L");
  if (region) op.Append(seq::kScrollRegionReset);
  e.out.append(op.view());
  e.pen.row = e.pen.col = kPositionUnknown;
  ++e.places;

  const auto row_begin = [&](int r) { return shown.cells.begin() + static_cast<long>(r) * shown.cols; };
  if (s.shift > 0) {
    for (int r = s.top; r + s.shift <= s.bottom; ++r) std::copy(row_begin(r + s.shift), row_begin(r + s.shift + 1), row_begin(r));
  } else {
    for (int r = s.bottom; r + s.shift >= s.top; --r) std::copy(row_begin(r + s.shift), row_begin(r + s.shift + 1), row_begin(r));
  }
  e.exposed_first = s.exposed_first();
  e.exposed_count = s.exposed_count();
}

// After a resize the terminal may be larger than the frame: what lies beyond
// is cleared in the default colours rather than left as stale pictures.
void EraseOutside(Emitter& e) {
  const bool wider = e.options.visible_cols > e.target.cols;
  const bool taller = e.options.visible_rows > e.target.rows;
  if (!wider && !taller) return;
  e.out.append(seq::kSgrReset);
  e.pen.attr = kAttrDefault;
  for (int r = 0; wider && r < e.rows; ++r) {
    e.out.append(CursorMove(kPositionUnknown, kPositionUnknown, r, e.target.cols, e.options.visible_rows - 1).view());
    e.out.append(seq::kEraseLine);
  }
  if (taller) {
    e.out.append(CursorMove(kPositionUnknown, kPositionUnknown, e.target.rows, 0, e.options.visible_rows - 1).view());
    e.out.append(seq::kEraseBelow);
  }
  e.pen.row = e.pen.col = kPositionUnknown;
  e.places += 2;
}

void AppendShape(std::string& out, CursorShape shape, bool linux_console) {
  const bool insert = shape == CursorShape::kInsert;
  if (linux_console) {
    out.append(insert ? seq::kLinuxCursorBlock : seq::kLinuxCursorUnderline);
  } else {
    out.append(insert ? seq::kCursorBlock : seq::kCursorUnderline);
  }
}

// The pen as the last frame left it, while it still lies inside the terminal.
PenState StartingPen(const Frame& shown, bool full, const RenderOptions& options) {
  if (full) return {};
  PenState pen = shown.pen;
  if (pen.row >= options.visible_rows || pen.col >= options.visible_cols) pen.row = pen.col = kPositionUnknown;
  return pen;
}

}  // namespace

void RenderFrame(const Frame& target, Frame& shown, RepaintMode mode, const RenderOptions& options,
                 std::string& out) {
  const bool full = mode == RepaintMode::kFull;
  const CursorState want = target.cursor;
  const CursorState had = shown.cursor;
  const size_t start = out.size();

  Emitter e{target, shown, options, out, std::min(target.rows, options.visible_rows),
            std::min(target.cols, options.visible_cols), full, 0, 0, StartingPen(shown, full, options), 0};
  // Hide first, so the cursor is not seen running over the cells drawn.
  if (!want.visible && (full || had.visible)) out.append(seq::kCursorHide);
  if (full || want.shape != had.shape) AppendShape(out, want.shape, options.linux_console);
  if (full) EraseOutside(e);
  if (!full && options.visible_cols <= target.cols) {
    const RowShift s = FindRowShift(target, shown, e.rows, e.cols);
    if (s.found()) MoveRows(e, shown, s);
  }
  DrawCells(e);
  const int cell_places = e.places;
  if (want.visible) {
    // A cursor outside the frame or the terminal goes to the nearest cell,
    // as CUP itself would put it.
    MoveTo(e, std::clamp(want.row, 0, std::max(e.rows - 1, 0)), std::clamp(want.col, 0, std::max(e.cols - 1, 0)));
    if (full || !had.visible) out.append(seq::kCursorShow);
  }
  if (options.synchronized_output && (full || cell_places > 1) && out.size() > start) {
    out.insert(start, seq::kSyncBegin);
    out.append(seq::kSyncEnd);
  }
  shown.rows = target.rows;
  shown.cols = target.cols;
  shown.cells = target.cells;
  shown.cursor = target.cursor;
  shown.pen = e.pen;
}

}  // namespace vorn

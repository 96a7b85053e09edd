#include "term/renderer.h"

#include <algorithm>
#include <array>
#include <optional>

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

// One way of sending the frame's changes, built in its own buffer so that
// several ways can be tried and the shortest kept.
struct Emitter {
  const Frame& target;
  const Frame& shown;
  const RenderOptions& options;
  int rows;  // what is drawn: the frame within the terminal
  int cols;
  bool full;
  PenState pen;
  std::string out{};
  int places = 0;  // separate places written: more than one is worth a synchronized block
  // Rows the terminal blanked by moving rows: in the rendition exposed_fill
  // (erasing keeps the background), or unknown and drawn whole.
  int exposed_first = 0, exposed_count = 0;
  int exposed_fill = kAttrUnknown;
  // Drawing one rendition after another: the renditions still to come.
  // Their changed cells may be written over with a blank first (one byte)
  // where that is cheaper than moving over them.
  bool by_pen = false;
  std::array<bool, 256> pending{};
};

// Two cells a user cannot tell apart: the same, or both blank on the same
// background (and blink).
bool LooksAlike(const Cell& a, const Cell& b) {
  return a == b || (IsBlank(a.ch) && IsBlank(b.ch) && (a.attr & 0xF0) == (b.attr & 0xF0));
}

bool Changed(const Emitter& e, int row, int col) {
  if (e.full) return true;
  const Cell& want = e.target.at(row, col);
  if (row >= e.exposed_first && row < e.exposed_first + e.exposed_count) {
    return e.exposed_fill < 0 || !LooksAlike(want, Cell{' ', static_cast<std::uint8_t>(e.exposed_fill)});
  }
  return !LooksAlike(want, e.shown.at(row, col));
}

// A changed cell of a rendition still to come, while drawing by rendition.
bool Pending(const Emitter& e, int row, int col) {
  return e.by_pen && e.pending[e.target.at(row, col).attr] && Changed(e, row, col);
}

void SetAttr(Emitter& e, std::uint8_t attr) {
  e.out.append(SgrChange(e.pen.attr, attr, e.options.linux_console).view());
  e.pen.attr = attr;
}

// With autowrap off the cursor stays in the last column, so after writing
// there the position is unknown and the next cell is always reached by an
// absolute move (safe even where "autowrap off" is ignored).
void Advance(Emitter& e, int row, int col, bool unsure) {
  unsure = unsure || col + 1 >= e.options.visible_cols;
  e.pen.row = unsure ? kPositionUnknown : row;
  e.pen.col = unsure ? kPositionUnknown : col + 1;
}

// Writes one cell where the pen is and advances the pen.
void PutCell(Emitter& e, int row, int col) {
  const Cell& cell = e.target.at(row, col);
  SetAttr(e, cell.attr);
  Utf8Glyph scratch;
  e.out.append(Glyph(cell.ch, e.options.linux_console, scratch));
  Advance(e, row, col, e.options.linux_console && IsLinuxZeroWidth(cell.ch));
}

// Writes a cell in the pen's rendition: its own glyph, or a blank standing
// in for a cell of a rendition still to come.
void PutInPen(Emitter& e, int row, int col) {
  if (e.target.at(row, col).attr == e.pen.attr) return PutCell(e, row, col);
  e.out.push_back(' ');
  Advance(e, row, col, false);
}

// The bytes of writing cells [from, to) of a row in rendition attr, or -1
// when one of them needs another rendition (and cannot stand in blank).
int BridgeBytes(const Emitter& e, int row, int from, int to, int attr) {
  int bytes = 0;
  for (int c = from; c < to; ++c) {
    const Cell& cell = e.target.at(row, c);
    if (cell.attr == attr && !(e.options.linux_console && IsLinuxZeroWidth(cell.ch))) {
      bytes += kCp437Utf8[cell.ch].length;
    } else if (Pending(e, row, c)) {
      bytes += 1;
    } else {
      return -1;
    }
  }
  return bytes;
}

ShortSequence Move(const Emitter& e, int row, int col) {
  return CursorMove(e.pen.row, e.pen.col, row, col, e.pen.margins);
}

// Bytes to get the pen to (row, col): a cursor move, or on the same row
// rewriting the cells in between when that is shorter.
int MoveCost(const Emitter& e, int row, int col) {
  if (e.pen.row == row && e.pen.col == col) return 0;
  const int move = Move(e, row, col).length;
  if (e.pen.row != row || e.pen.col == kPositionUnknown || e.pen.col > col || e.pen.attr < 0) return move;
  const int bridge = BridgeBytes(e, row, e.pen.col, col, e.pen.attr);
  return bridge >= 0 && bridge <= move ? bridge : move;
}

// Only a cursor move: also where the cells are about to move.
void Jump(Emitter& e, int row, int col) {
  e.out.append(Move(e, row, col).view());
  e.pen.row = row;
  e.pen.col = col;
}

void MoveTo(Emitter& e, int row, int col) {
  if (e.pen.row == row && e.pen.col == col) return;
  if (e.pen.row == row && e.pen.col != kPositionUnknown && e.pen.col < col && e.pen.attr >= 0) {
    const int bridge = BridgeBytes(e, row, e.pen.col, col, e.pen.attr);
    if (bridge >= 0 && bridge <= Move(e, row, col).length) {
      for (int c = e.pen.col; c < col; ++c) PutInPen(e, row, c);
      return;
    }
  }
  Jump(e, row, col);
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

// Calls f(run) for each run of changed cells in rendition attr (any
// rendition: kAttrUnknown), row by row. Cells between are taken into the
// run when writing them is no dearer than a cursor move over them.
template <typename F>
void ForEachRun(const Emitter& e, int attr, F&& f) {
  const auto mine = [&](int r, int c) { return Changed(e, r, c) && (attr < 0 || e.target.at(r, c).attr == attr); };
  for (int r = 0; r < e.rows; ++r) {
    int erase_from = EraseFrom(e, r);
    if (attr >= 0 && erase_from < e.cols && e.target.at(r, erase_from).attr != attr) erase_from = e.cols;
    int c = 0;
    while (c < e.cols) {
      if (!mine(r, c)) {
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
        while (next < e.cols && !mine(r, next)) ++next;
        if (next == e.cols) break;
        const int gap = next - run.end;
        const int hop = gap == 1 ? 3 : 3 + DigitCount(gap);
        const int bridge = BridgeBytes(e, r, run.end, next, attr < 0 ? e.target.at(r, run.end - 1).attr : attr);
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
    if (e.by_pen && c > run.begin) {
      PutInPen(e, run.row, c);
    } else {
      PutCell(e, run.row, c);
    }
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

// Row by row: each run in the renditions its cells have.
void DrawByRows(Emitter& e) {
  std::array<Run, kOrderedRuns> runs;
  int count = 0;
  bool many = false;
  ForEachRun(e, kAttrUnknown, [&](const Run& run) {
    if (count < kOrderedRuns) {
      runs[static_cast<size_t>(count++)] = run;
    } else {
      many = true;
    }
  });
  if (!many) {
    EmitNearestFirst(e, runs, count);
  } else {
    ForEachRun(e, kAttrUnknown, [&](const Run& run) { EmitRun(e, run); });
  }
}

// One rendition after another, the one cheapest to switch to first: each
// rendition's rendition change is sent once, at the price of moving about
// more (a highlighted field amid plain text costs two changes by rows).
void DrawByPen(Emitter& e) {
  e.by_pen = true;
  for (int r = 0; r < e.rows; ++r) {
    for (int c = 0; c < e.cols; ++c) {
      if (Changed(e, r, c)) e.pending[e.target.at(r, c).attr] = true;
    }
  }
  for (;;) {
    int next = -1, next_cost = 0;
    for (int a = 0; a < 256; ++a) {
      if (!e.pending[static_cast<size_t>(a)]) continue;
      const int cost = SgrChange(e.pen.attr, static_cast<std::uint8_t>(a), e.options.linux_console).length;
      if (next < 0 || cost < next_cost) next = a, next_cost = cost;
    }
    if (next < 0) break;
    e.pending[static_cast<size_t>(next)] = false;
    ForEachRun(e, next, [&](const Run& run) { EmitRun(e, run); });
  }
  e.by_pen = false;
}

// The shown frame after the terminal moved rows top..bottom by the shift;
// the rows that came free keep their old cells here, the emitter knows them.
void ShiftRows(Frame& shown, const RowShift& s) {
  const auto row_begin = [&](int r) { return shown.cells.begin() + static_cast<long>(r) * shown.cols; };
  if (s.shift > 0) {
    for (int r = s.top; r + s.shift <= s.bottom; ++r)
      std::copy(row_begin(r + s.shift), row_begin(r + s.shift + 1), row_begin(r));
  } else {
    for (int r = s.bottom; r + s.shift >= s.top; --r)
      std::copy(row_begin(r + s.shift), row_begin(r + s.shift + 1), row_begin(r));
  }
}

ShortSequence Csi(int n, std::string_view final) {
  ShortSequence op;
  op.Append("\x1b[");
  if (n != 1) op.AppendNumber(n);
  op.Append(final);
  return op;
}

// Has the terminal move rows top..bottom by the shift, inside a scroll
// region around them (set only when the last one differs; none for the
// whole screen): up by line feeds at the bottom margin or by deleting lines
// at the top, whichever is shorter, down by inserting lines at the top.
// Where erasing keeps the background the freed rows are blank in the pen's
// rendition and only what differs from that is drawn; elsewhere their
// colour is not agreed on and they are drawn whole.
void MoveRows(Emitter& e, const RowShift& s) {
  const ScrollMargins band{s.top, s.bottom};
  if (!(e.pen.margins == band)) {
    if (s.top == 0 && s.bottom == e.options.visible_rows - 1) {
      e.out.append(seq::kScrollRegionReset);
    } else {
      ShortSequence op;
      op.Append("\x1b[");
      op.AppendNumber(s.top + 1);
      op.Append(";");
      op.AppendNumber(s.bottom + 1);
      op.Append("r");
      e.out.append(op.view());
    }
    e.pen.margins = band;
    e.pen.row = e.pen.col = kPositionUnknown;  // it homes the cursor; not counted on
  }
  const int n = s.exposed_count();
  const int by_delete = Move(e, s.top, 0).length + Csi(n, "M").length;
  if (s.shift > 0 && Move(e, s.bottom, 0).length + n <= by_delete) {
    Jump(e, s.bottom, 0);
    e.out.append(static_cast<size_t>(n), '\n');  // at column 0 also in newline mode
  } else {
    Jump(e, s.top, 0);
    e.out.append(Csi(n, s.shift > 0 ? "M" : "L").view());
    e.pen.row = e.pen.col = kPositionUnknown;
  }
  ++e.places;
  e.exposed_first = s.exposed_first();
  e.exposed_count = n;
  const bool fills = e.options.erase_keeps_background && e.pen.attr >= 0 && !(e.pen.attr & 0x80);
  e.exposed_fill = fills ? e.pen.attr : kAttrUnknown;
}

// The rendition most of the freed rows' blanks have, to be the pen while
// they are freed (and so come blank in it); kAttrUnknown when there is none
// or it would not fill them.
int BlankFill(const Emitter& e, const RowShift& s) {
  if (!e.options.erase_keeps_background) return kAttrUnknown;
  std::array<int, 256> count{};
  for (int r = s.exposed_first(); r < s.exposed_first() + s.exposed_count(); ++r) {
    for (int c = 0; c < e.cols; ++c) {
      const Cell& cell = e.target.at(r, c);
      if (IsBlank(cell.ch) && !(cell.attr & 0x80)) ++count[cell.attr];
    }
  }
  const auto most = std::max_element(count.begin(), count.end());
  return *most > 0 ? static_cast<int>(most - count.begin()) : kAttrUnknown;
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
  if (pen.margins.bottom >= options.visible_rows) pen.margins = {};
  return pen;
}

// The shortest of the ways to send the changes: the rows moved with the pen
// as it is or in the freed rows' blank rendition, then the cells by rows or
// by rendition.
Emitter DrawChanges(const Emitter& start, const RowShift& shift) {
  std::array<Emitter, 2> moved{start, start};
  int ways = 1;
  if (shift.found()) {
    MoveRows(moved[0], shift);
    const int fill = BlankFill(start, shift);
    if (fill >= 0 && fill != start.pen.attr) {
      SetAttr(moved[1], static_cast<std::uint8_t>(fill));
      MoveRows(moved[1], shift);
      ways = 2;
    }
  }
  std::optional<Emitter> best;
  for (int i = 0; i < ways; ++i) {
    for (const bool by_pen : {false, true}) {
      Emitter way = moved[static_cast<size_t>(i)];
      if (by_pen) {
        DrawByPen(way);
      } else {
        DrawByRows(way);
      }
      if (!best || way.out.size() < best->out.size()) best.emplace(std::move(way));
    }
  }
  return std::move(*best);
}

}  // namespace

void RenderFrame(const Frame& target, Frame& shown, RepaintMode mode, const RenderOptions& options, std::string& out) {
  const bool full = mode == RepaintMode::kFull;
  const CursorState want = target.cursor;
  const CursorState had = shown.cursor;
  const size_t start = out.size();

  // Hide first, so the cursor is not seen running over the cells drawn.
  if (!want.visible && (full || had.visible)) out.append(seq::kCursorHide);
  if (full || want.shape != had.shape) AppendShape(out, want.shape, options.linux_console);
  RowShift shift;
  if (!full && options.visible_cols <= target.cols) {
    shift = FindRowShift(target, shown, std::min(target.rows, options.visible_rows),
                         std::min(target.cols, options.visible_cols));
    if (shift.found()) ShiftRows(shown, shift);
  }
  Emitter first{target,
                shown,
                options,
                std::min(target.rows, options.visible_rows),
                std::min(target.cols, options.visible_cols),
                full,
                StartingPen(shown, full, options)};
  if (full) {
    // Whatever region the terminal had (a resize or a resume may come
    // after one) is reset, which also lets rows be reached by line feeds.
    first.out.append(seq::kScrollRegionReset);
    first.pen.margins = {0, options.visible_rows - 1};
    EraseOutside(first);
  }
  Emitter e = DrawChanges(first, shift);
  const int cell_places = e.places;
  if (want.visible) {
    // A cursor outside the frame or the terminal goes to the nearest cell,
    // as CUP itself would put it.
    MoveTo(e, std::clamp(want.row, 0, std::max(e.rows - 1, 0)), std::clamp(want.col, 0, std::max(e.cols - 1, 0)));
  }
  out.append(e.out);
  if (want.visible && (full || !had.visible)) out.append(seq::kCursorShow);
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

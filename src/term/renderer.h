// The cell-diffing renderer: given the frame the terminal should show and the
// frame it shows now, produces the bytes that turn one into the other. Pure:
// no terminal, no state of its own.
#pragma once

#include <string>
#include <vector>

#include "term/terminal.h"

namespace vorn {

struct CursorState {
  int row = 0;
  int col = 0;
  bool visible = false;
  CursorShape shape = CursorShape::kOverwrite;
  friend bool operator==(const CursorState&, const CursorState&) = default;
};

// A picture of the screen: rows x cols cells, row-major, and the cursor.
struct Frame {
  Frame() = default;
  Frame(int frame_rows, int frame_cols)
      : rows(frame_rows), cols(frame_cols), cells(static_cast<size_t>(frame_rows * frame_cols)) {}

  Cell& at(int row, int col) { return cells[static_cast<size_t>(row * cols + col)]; }
  const Cell& at(int row, int col) const { return cells[static_cast<size_t>(row * cols + col)]; }

  int rows = 0;
  int cols = 0;
  std::vector<Cell> cells;
  CursorState cursor;
  // The attribute the terminal writes with now, when known (what the last
  // SGR sent set); -1 when unknown, so the next cell sets its own.
  int pen_attr = -1;
};

enum class RepaintMode : std::uint8_t {
  kChanges,  // only what differs from the shown frame
  kFull,     // everything: at start, after resume and after a resize
};

struct RenderOptions {
  // The terminal's real size now. Nothing is drawn beyond it: past the right
  // edge or the bottom a write would wrap or scroll and spoil the picture.
  int visible_rows = 0;
  int visible_cols = 0;
  // Wrap updates that touch more than one place in mode 2026.
  bool synchronized_output = false;
  // The Linux console: its own cursor-size sequence, and glyphs it would draw
  // zero-width sent through its direct-to-font range.
  bool linux_console = false;
};

// Appends to out the bytes that make the terminal show target, given that it
// shows shown (ignored for kFull, except that both must have one geometry).
// Appends nothing when nothing differs. Returns the pen attribute the
// terminal is left with, for the next call's shown.pen_attr.
int RenderFrame(const Frame& target, const Frame& shown, RepaintMode mode,
                const RenderOptions& options, std::string& out);

}  // namespace vorn

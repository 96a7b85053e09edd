// The cell-diffing renderer: given the frame the terminal should show and the
// frame it shows now, produces the bytes that turn one into the other. Pure:
// no terminal, no state of its own.
#pragma once

#include <string>
#include <vector>

#include "term/cursor_moves.h"
#include "term/sgr.h"
#include "term/terminal.h"

namespace vorn {

struct CursorState {
  int row = 0;
  int col = 0;
  bool visible = false;
  CursorShape shape = CursorShape::kOverwrite;
  friend bool operator==(const CursorState&, const CursorState&) = default;
};

// Where the terminal's cursor really is (also while it is hidden), the
// rendition it writes with and its scroll region, as far as the bytes sent
// so far tell.
struct PenState {
  int row = kPositionUnknown;
  int col = kPositionUnknown;
  int attr = kAttrUnknown;  // a PC attribute, kAttrUnknown or kAttrDefault
  // A region set for moving rows stays set between frames, so the next move
  // of the same rows needs no new one; the tty's restore resets it.
  ScrollMargins margins;
  friend bool operator==(const PenState&, const PenState&) = default;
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
  PenState pen;  // meaningful for the frame the terminal shows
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
  // The Linux console: its own cursor-size sequence, glyphs it would draw
  // zero-width sent through its direct-to-font range, bold for bright.
  bool linux_console = false;
  // Erasing to the end of a line fills with the current background (xterm,
  // VTE, kitty, urxvt, tmux, the Linux console); GNU screen fills with the
  // default colours unless told otherwise, so blank tails are sent as blanks.
  bool erase_keeps_background = true;
};

// Appends to out the bytes that make the terminal show target, given that it
// shows shown (ignored for kFull, except that both must have one geometry).
// Appends nothing when nothing differs. Rows the new frame has moved up or
// down are moved by the terminal (line feeds at the bottom margin, or insert
// or delete lines, inside a scroll region that is left set for the next
// frame) and then only the cells that still differ are sent. Of the ways
// to send them (row by row, or one rendition after another) the shortest is
// taken. On return shown is what the terminal shows: target's cells and
// cursor, and the pen and region where the bytes left them.
void RenderFrame(const Frame& target, Frame& shown, RepaintMode mode, const RenderOptions& options, std::string& out);

}  // namespace vorn

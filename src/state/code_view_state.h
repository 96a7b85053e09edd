// What the Code view keeps beside the positions: the layout of the page on
// the screen, the branch targets recorded on it, and the ring of places the
// marker keys jumped from.
#pragma once

#include <array>
#include <cstdint>

#include "base/offset.h"
#include "disasm/references.h"
#include "term/terminal.h"

namespace vorn {

// A screen has at most 76 rows: 74 content rows between the status line and
// the key bar. One entry more leaves room for a page that ends a row early.
inline constexpr int kCodeLineOffsets = 75;
inline constexpr int kHistorySize = 16;

// The pseudo-key the assembler line pushes, when a line holding "?" is
// entered from the Code view, to start the instruction-text search there.
inline constexpr KeyCode kTextSearchKey = 0x0E01;

struct CodePosition {
  std::uint32_t frame = 0;
  std::uint32_t cursor = 0;
};

struct CodeViewState {
  // File offset of the instruction on each content row of the page laid out
  // last; kNoOffset for rows below its end.
  std::array<std::uint32_t, kCodeLineOffsets> line_offsets = Unset();
  int last_line = -1;  // index of the last row laid out
  // Behind the last row laid out, in 64 bits: one past the end of the file
  // when the page holds the row behind the last byte (which for a 4 GiB - 1
  // file is 2^32), or past it by the bytes an instruction cut by the end
  // lacks. The page end of the positions is this, capped at the length.
  std::uint64_t layout_end = 0;
  // The page's reference table and count, the alphabet of the markers and
  // the last branch target any decode saw.
  disasm::ReferenceList references;
  // The bytes from the cursor on drawn in the cursor's colour: the whole
  // match while Replace asks about it, else the cursor's byte.
  std::uint32_t cursor_length = 1;

  // The places the marker keys jumped from, for "0" to walk back through.
  std::array<CodePosition, kHistorySize> ring{};
  int ring_index = 0;    // next slot to write
  int newest_slot = -1;  // slot of the latest jump; -1 before the first
  int slots_filled = 0;  // slots 0 .. slots_filled - 1 hold a place
  // The file the places lie in, as its entry in the file list; -1 before
  // the Code view first shows a file.
  int ring_file = -1;

  // The last search started in this view was the instruction-text search
  // (NextSr repeats it), not the byte-pattern search.
  bool text_search_active = false;

  static constexpr std::array<std::uint32_t, kCodeLineOffsets> Unset() {
    std::array<std::uint32_t, kCodeLineOffsets> unset{};
    unset.fill(kNoOffset);
    return unset;
  }
};

}  // namespace vorn

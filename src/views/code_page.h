// Laying out and drawing the Code view's page: one instruction per content
// row from the frame on, the byte at the cursor highlighted among its line's
// digits, and one more row for the position behind the last byte.
#pragma once

#include <cstdint>

#include "state/program_state.h"

namespace vorn {

class Console;
struct EditPage;

enum class Draw : std::uint8_t { kNo, kYes };

// Lays out the page that starts at frame: fills the line offsets, the last
// line, the layout end and the page's reference table, sets the page end
// (capped at the file's length) and, with Draw::kYes, draws the rows, blanks
// those below, and writes the status line ("16" or "32") and the indicator.
// Returns the row of the cursor's line, 0-based, or content rows when the
// cursor is not on the page. The window must hold the page's bytes. While
// the code editor runs (edit given), the instructions are decoded from its
// copy and the bytes take its colours.
int LayoutPage(Console& console, CodeViewParts& parts, std::uint32_t frame, Draw draw, const EditPage* edit = nullptr);

// One row (1-based screen row) for the instruction at offset: decodes it
// when it lies inside the file, shows its offset when it lies inside the
// file or is the cursor's, sets cursor_row (0-based) when the cursor lies in
// it, and returns the offset behind it (one past an empty row). Offsets are
// 64-bit so that the row behind the last byte of a 4 GiB - 1 file ends at
// 2^32 instead of wrapping to 0.
std::uint64_t DrawCodeLine(Console& console, CodeViewParts& parts, int row, std::uint64_t offset, Draw draw,
                           int& cursor_row, const EditPage* edit = nullptr);

// The "16" or "32" of the status line.
const char* CodeSizeText(const disasm::DecoderState& decoder);

// The byte of the page laid out last that a click at (row, col) of the
// screen is on: the instruction of that row, and the byte of its digits the
// column shows (with the digit, 0 or 1); its first byte for a click
// elsewhere on the row. found is false below the page or behind the
// file's end.
struct CodePlace {
  bool found = false;
  std::uint32_t offset = 0;
  int digit = 0;
};
CodePlace CodePlaceAt(const CodeViewState& code, int content_rows, std::uint32_t length, int row, int col);

}  // namespace vorn

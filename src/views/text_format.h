// Formatting the Text view's page: the file's bytes from the frame on, cut
// into screen lines at the chosen line ends, at the line width and with tabs
// expanded or not, into a buffer of fixed 296-character rows.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "files/file_buffer.h"
#include "state/text_settings.h"

namespace vorn {

// What the Text view reads: the window over the file and how lines are made.
struct TextSource {
  const FileBuffer& buffer;
  const TextSettings& settings;
};

// Where a searched-for offset landed on the page; -1 when it is not on it.
struct FoundPlace {
  std::uint32_t offset = 0;
  int row = -1;
  int column = -1;
};

// The formatted page: one row of kUnwrappedLineWidth characters per content row.
struct TextPage {
  explicit TextPage(int row_count)
      : rows(row_count), chars(static_cast<std::size_t>(row_count) * kUnwrappedLineWidth, ' ') {}
  std::span<std::uint8_t> Row(int r) {
    return std::span<std::uint8_t>(chars).subspan(static_cast<std::size_t>(r) * kUnwrappedLineWidth,
                                                  kUnwrappedLineWidth);
  }
  std::span<const std::uint8_t> Row(int r) const {
    return std::span<const std::uint8_t>(chars).subspan(static_cast<std::size_t>(r) * kUnwrappedLineWidth,
                                                        kUnwrappedLineWidth);
  }

  int rows;
  std::vector<std::uint8_t> chars;
  std::uint32_t second_line = 0;  // where the page's second line begins
  std::uint32_t page_end = 0;     // just behind the last byte the page took
};

// Whether a line end starts at o. Only bytes the window holds count: an
// offset at or past the end of the file, or outside the window, starts none.
bool IsLineEnd(const TextSource& source, std::uint32_t o);

// Writes the screen line that starts at o into line (kUnwrappedLineWidth
// cells, blank beforehand) and returns where the next screen line begins: a
// line end that stops the line is consumed, a line cut at the line width
// goes on at the byte where it was cut. Sets found.column when the line
// shows found.offset, or ends with the line end that holds it (the column
// behind its last character).
std::uint32_t FormatLine(const TextSource& source, std::uint32_t o, std::span<std::uint8_t> line, FoundPlace& found);

// Formats every row from frame on and sets the page's second line and end,
// and where found.offset was placed.
void FormatPage(const TextSource& source, std::uint32_t frame, TextPage& page, FoundPlace& found);

// The scroll column that brings the end of the longest formatted line to the
// right edge; 0 when lines wrap or none reaches past the content width.
int RightmostColumn(const TextPage& page, const TextSettings& settings, int content_width);

}  // namespace vorn

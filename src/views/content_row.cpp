/*
 * Cuts the visible part out of a line image, starting characters and attributes at the same left
 * column so that each cell keeps its own colour.
 */
#include "views/content_row.h"

#include "console/console.h"

namespace vorn {

void PutContentRow(Console& console, int row, std::string_view chars, std::span<const std::uint8_t> attrs) {
  const auto left = static_cast<std::size_t>(console.left_column());
  const int width = console.content_width();
  console.PutCellsAttrs(row, console.left_column(), chars.substr(left, static_cast<std::size_t>(width)), width,
                        attrs.subspan(left));
}

}  // namespace vorn

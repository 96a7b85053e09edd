// Putting a line image on one content row of the screen.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vorn {

class Console;

// A line image spans 132 columns, as the widest screen does; the row shows
// its part from the console's left column, content-width cells, each cell
// with its own attribute (a zero character shows as a blank).
inline constexpr int kLineImageWidth = 132;

void PutContentRow(Console& console, int row, std::string_view chars, std::span<const std::uint8_t> attrs);

}  // namespace vorn

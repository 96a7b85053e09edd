// Where the user is in the file. With the block's top and bottom these are
// saved, restored and reset together.
#pragma once

#include <cstdint>

namespace vorn {

struct ViewPositions {
  std::uint32_t frame = 0;           // first byte shown on the screen
  std::uint32_t current_offset = 0;  // where the user is
  std::uint32_t second_line = 0;     // second line of the Text view's page
  std::uint32_t page_end = 0;        // just behind the last byte of the last page drawn
};

}  // namespace vorn

// Sizes that follow from the number of content rows, fixed at start.
#pragma once

#include <cstdint>

namespace vorn {

struct PageSizes {
  std::uint32_t hex_page = 0;          // content rows x 16: bytes of one Hex page
  std::uint32_t code_page_bound = 0;   // content rows x 15: most bytes one Code page shows
  std::uint32_t text_buffer_size = 0;  // content rows x 296: the Text view's line buffer
};

constexpr PageSizes PageSizesFor(int content_rows) {
  const auto rows = static_cast<std::uint32_t>(content_rows);
  return {rows * 16, rows * 15, rows * 296};
}

}  // namespace vorn

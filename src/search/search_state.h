// The record of the search, replace and the Code view's searches. Only the
// fields the views and the file access read so far are here.
#pragma once

#include <cstdint>

namespace vorn {

struct SearchState {
  std::uint32_t found_offset = 0;    // where the last search found its match
  std::uint16_t pattern_length = 0;
  std::int16_t found_column = 0;
  std::int16_t exact_match = 0;      // -1: compare exactly (set by the Hex view)
};

}  // namespace vorn

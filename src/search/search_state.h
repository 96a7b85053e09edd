// The record of the search, replace and the Code view's reference and text
// searches, kept between calls. In memory it holds real types; its 158-byte
// little-endian layout in the save-state file is written and read field by
// field by its serialiser, never by copying this struct.
#pragma once

#include <array>
#include <cstdint>

#include "base/offset.h"

namespace vorn {

inline constexpr int kMaxPatternLength = 20;
inline constexpr int kPatternBufferSize = 21;      // 20 usable bytes and one spare
inline constexpr int kTextPatternBufferSize = 65;  // NUL-terminated instruction text

struct SearchState {
  std::uint32_t reference_target = kNoOffset;  // the Code view's Refer target
  std::uint32_t text_found = kNoOffset;        // last match of the instruction-text search
  std::uint32_t reference_found = 0;           // last match of the reference search
  std::uint32_t found_offset = 0;              // last pattern match
  std::int16_t pattern_length = 0;             // 0..20; 0: no pattern yet
  std::int16_t text_found_length = 0;          // length of the instruction the text search found
  std::int16_t replace_length = 0;             // 0..20
  bool backward = false;
  bool block_only = false;        // search inside the marked block only
  bool exact_match = false;       // compare exactly; false: through the upper-case table
  std::int16_t found_column = 0;  // screen column of found_offset in the Text view, -1 off screen
  std::array<std::uint8_t, kPatternBufferSize> pattern{};
  std::array<std::uint8_t, kPatternBufferSize> folded_pattern{};
  std::array<std::uint8_t, kPatternBufferSize> replacement{};
  std::array<char, kTextPatternBufferSize> text_pattern{};
};

// Sets folded_pattern[i] to the upper-case form of pattern[i] for each i
// below length (taken as 0..20); the bytes from length on are kept.
void FoldPattern(SearchState& state, int length);

}  // namespace vorn

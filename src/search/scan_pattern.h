// A search pattern made ready for scanning: the bytes it is compared with,
// the map file bytes go through first, the two pattern positions the vector
// filter tests, and the Horspool skip tables of the window-by-window scan.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "search/search_state.h"

namespace vorn {

using ByteMap = std::array<std::uint8_t, 256>;

enum class Comparison {
  kExact,   // file bytes equal the pattern bytes
  kFolded,  // file bytes mapped through kUpperCaseTable equal the (folded) pattern bytes
};

// One pattern position the filter tests, with the file bytes that map to its
// byte (the same value twice when only one does).
struct ProbeByte {
  int index = 0;
  std::array<std::uint8_t, 2> values{};
};

struct ScanPattern {
  int length = 0;  // 1 .. kMaxPatternLength
  std::array<std::uint8_t, kMaxPatternLength> bytes{};
  const ByteMap* map = nullptr;  // identity, or kUpperCaseTable
  // False when some pattern byte is the image of no file byte (a folded
  // pattern holding a lower-case letter): nothing can match.
  bool can_match = true;
  // The filter tests the rarest pattern byte and the next rarest at another
  // position; both are the same position for a 1-byte pattern.
  ProbeByte rare;
  ProbeByte second;
  // Indexed by the file byte as read, the map already applied. Forward: how
  // far the candidate moves on, by the byte under its last position; backward:
  // how far it moves back, by the byte under its first position.
  std::array<std::uint8_t, 256> forward_skip{};
  std::array<std::uint8_t, 256> backward_skip{};
};

// bytes holds 1 .. kMaxPatternLength bytes as compared (for kFolded, the
// folded pattern).
ScanPattern PrepareScan(std::span<const std::uint8_t> bytes, Comparison comparison);

// The pattern and comparison a search of this state uses: the pattern itself
// when exact_match is set, else folded_pattern through the upper-case table.
// pattern_length must be 1 .. kMaxPatternLength.
ScanPattern PrepareScan(const SearchState& state);

// True when the length bytes at `at` match.
inline bool MatchesAt(const ScanPattern& pattern, const std::uint8_t* at) {
  const ByteMap& map = *pattern.map;
  for (int i = 0; i < pattern.length; ++i) {
    if (map[at[i]] != pattern.bytes[i]) return false;
  }
  return true;
}

}  // namespace vorn

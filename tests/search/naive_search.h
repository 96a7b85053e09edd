// The plainest search there is: every start tested byte by byte.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "search/memory_source.h"
#include "search/upper_case_table.h"

namespace vorn::test {

inline bool NaiveMatchAt(const FileImage& file, std::int64_t at, const std::vector<std::uint8_t>& pattern,
                         bool folded) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    std::uint8_t byte = file.At(static_cast<std::uint64_t>(at) + i);
    if (folded) byte = kUpperCaseTable[byte];
    if (byte != pattern[i]) return false;
  }
  return true;
}

// The first match starting in from .. to (inclusive), going up or down.
inline std::optional<std::int64_t> NaiveFind(const FileImage& file, std::int64_t from, std::int64_t to, bool down,
                                             const std::vector<std::uint8_t>& pattern, bool folded) {
  if (down) {
    for (std::int64_t at = from; at >= to; --at) {
      if (NaiveMatchAt(file, at, pattern, folded)) return at;
    }
  } else {
    for (std::int64_t at = from; at <= to; ++at) {
      if (NaiveMatchAt(file, at, pattern, folded)) return at;
    }
  }
  return std::nullopt;
}

}  // namespace vorn::test

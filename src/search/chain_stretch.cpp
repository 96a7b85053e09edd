/*
 * Searches and erases the mark bytes that Map sets.
 */
#include "search/chain_stretch.h"

#include <cstring>

namespace vorn {

// memchr needs marks of exactly 1; a negative after starts at index 0.
std::int64_t ChainStretch::NextAfter(std::int64_t after) const {
  const std::int64_t from = after < 0 ? 0 : after + 1;
  if (from >= count_) return count_;
  const void* found = std::memchr(marks_.data() + from, 1, static_cast<std::size_t>(count_ - from));
  return found == nullptr ? count_ : static_cast<const std::uint8_t*>(found) - marks_.data();
}

// The range is empty when chains meet at a segment's start.
void ChainStretch::Clear(std::int64_t from, std::int64_t to) {
  if (from < to) std::memset(marks_.data() + from, 0, static_cast<std::size_t>(to - from));
}

}  // namespace vorn

// File offsets are unsigned 32-bit everywhere; all bits set means "none" or
// "end of file" where a caller says so.
#pragma once

#include <cstdint>

namespace vorn {

inline constexpr std::uint32_t kNoOffset = 0xFFFFFFFF;

}  // namespace vorn

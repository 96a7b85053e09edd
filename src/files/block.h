// The marked block.
#pragma once

#include <cstdint>

namespace vorn {

enum BlockState : std::int16_t { kBlockNone = 0, kBlockMarking = 1, kBlockMarked = 2 };

struct Block {
  std::int16_t state = kBlockNone;
  std::uint32_t top = 0;     // where marking started
  std::uint32_t bottom = 0;  // inclusive; follows the current offset while marking
};

}  // namespace vorn

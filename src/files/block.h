// The marked block.
#pragma once

#include <cstdint>

namespace vorn {

enum class BlockState : std::uint8_t { kNone = 0, kMarking = 1, kMarked = 2 };

struct Block {
  BlockState state = BlockState::kNone;
  std::uint32_t top = 0;     // where marking started
  std::uint32_t bottom = 0;  // inclusive; follows the current offset while marking
};

}  // namespace vorn

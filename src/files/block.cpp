#include "files/block.h"

#include <utility>

namespace vorn {

void MarkBlock(Block& block, std::uint32_t current_offset, std::uint32_t length) {
  if (current_offset >= length) return;
  switch (block.state) {
    case BlockState::kNone:
      block.top = block.bottom = current_offset;
      block.state = BlockState::kMarking;
      break;
    case BlockState::kMarking:
      block.state = BlockState::kMarked;
      if (block.top > block.bottom) std::swap(block.top, block.bottom);
      break;
    case BlockState::kMarked: block.state = BlockState::kNone; break;
  }
}

bool GoToBlockEnd(const Block& block, BlockEnd end, std::uint32_t& current_offset) {
  if (block.state == BlockState::kNone) return false;
  current_offset = end == BlockEnd::kTop ? block.top : block.bottom;
  return true;
}

}  // namespace vorn

// The marked block: "*" starts marking at the current offset, "*" again
// fixes it between the two positions, a third "*" removes it.
#pragma once

#include <algorithm>
#include <cstdint>

namespace vorn {

enum class BlockState : std::uint8_t { kNone = 0, kMarking = 1, kMarked = 2 };

struct Block {
  BlockState state = BlockState::kNone;
  std::uint32_t top = 0;     // where marking started
  std::uint32_t bottom = 0;  // inclusive; follows the current offset while marking
};

// The next state of the block for "*" at current_offset. Nothing happens on
// the position behind the last byte. When marking ends, top and bottom are
// put in order.
void MarkBlock(Block& block, std::uint32_t current_offset, std::uint32_t length);

// "[" and "]": the block's top or bottom becomes the current offset. False
// (nothing moved) when there is no block.
enum class BlockEnd : std::uint8_t { kTop, kBottom };
bool GoToBlockEnd(const Block& block, BlockEnd end, std::uint32_t& current_offset);

// The bytes between top and bottom, both included, whatever their order.
constexpr std::uint32_t BlockFirst(const Block& block) { return std::min(block.top, block.bottom); }
constexpr std::uint32_t BlockLast(const Block& block) { return std::max(block.top, block.bottom); }
constexpr std::uint32_t BlockLength(const Block& block) { return BlockLast(block) - BlockFirst(block) + 1; }
// Whether the views draw offset in the block's colour: while marking and
// once marked, in either direction from where marking started.
constexpr bool InBlock(const Block& block, std::uint32_t offset) {
  return block.state != BlockState::kNone && offset >= BlockFirst(block) && offset <= BlockLast(block);
}

}  // namespace vorn

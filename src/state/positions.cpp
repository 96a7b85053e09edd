// Keeping or resetting the positions when another file is opened.
#include "state/positions.h"

namespace vorn {
namespace {

// A frame brought back starts a line of the Hex view.
constexpr std::uint32_t kLineAlign = 16;

void ResetPositions(FileBuffer& buffer, ViewPositions& at, Block& block) {
  buffer.top = buffer.bottom = 0;
  at = ViewPositions{};
  block = Block{};
}

// A found offset behind the end is forgotten; a block that no longer lies
// whole in the file is dropped.
void DropWhatLiesPastTheEnd(Block& block, SearchState& search, std::uint32_t length) {
  if (search.found_offset > length) search.found_offset = 0;
  if (block.top >= length || block.bottom >= length) block.state = BlockState::kNone;
}

}  // namespace

BlockState ValidatePositions(FileBuffer& buffer, ViewPositions& at, Block& block, SearchState& search,
                             std::uint32_t length) {
  if (at.current_offset > length || at.frame < buffer.top || at.current_offset < at.frame) {
    ResetPositions(buffer, at, block);
  }
  DropWhatLiesPastTheEnd(block, search, length);
  return block.state;
}

bool KeepPositionsInFile(ViewPositions& at, Block& block, SearchState& search, std::uint32_t length) {
  DropWhatLiesPastTheEnd(block, search, length);
  if (at.current_offset <= length) return false;
  at.current_offset = length == 0 ? 0 : length - 1;
  if (at.frame > at.current_offset) at.frame = at.current_offset - at.current_offset % kLineAlign;
  return true;
}

}  // namespace vorn

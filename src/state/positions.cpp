// Keeping or resetting the positions when another file is opened.
#include "state/positions.h"

namespace vorn {
namespace {

void ResetPositions(FileBuffer& buffer, ViewPositions& at, Block& block) {
  buffer.top = buffer.bottom = 0;
  at = ViewPositions{};
  block = Block{};
}

}  // namespace

BlockState ValidatePositions(FileBuffer& buffer, ViewPositions& at, Block& block, SearchState& search,
                             std::uint32_t length) {
  if (search.found_offset > length) search.found_offset = 0;
  if (at.current_offset > length || at.frame < buffer.top || at.current_offset < at.frame) {
    ResetPositions(buffer, at, block);
  }
  if (block.top >= length || block.bottom >= length) block.state = BlockState::kNone;
  return block.state;
}

}  // namespace vorn

// Keeping or resetting the positions when another file is opened.
#include "files/positions.h"

namespace vorn {
namespace {

// Sets every buffer position to 0 and drops the block with them, since its ends belong to the file
// that was open before.
void ResetPositions(FileBuffer& buffer, Block& block) {
  buffer.top = buffer.bottom = buffer.frame = 0;
  buffer.second_line = buffer.page_end = buffer.current_offset = 0;
  block.top = block.bottom = 0;
  block.state = kBlockNone;
}

}  // namespace

std::int16_t ValidatePositions(FileBuffer& buffer, Block& block, SearchState& search,
                               std::uint32_t length) {
  if (search.found_offset > length) search.found_offset = 0;
  // Positions survive only in the order top <= frame <= current_offset <= length; one breach
  // resets them all.
  if (buffer.current_offset > length || buffer.frame < buffer.top ||
      buffer.current_offset < buffer.frame) {
    ResetPositions(buffer, block);
  }
  if (block.top >= length || block.bottom >= length) block.state = kBlockNone;
  return block.state;
}

}  // namespace vorn

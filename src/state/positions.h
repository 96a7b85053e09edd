// The positions that belong together: the window's top and bottom, the
// frame, the Text view's second line, the page end, the current offset and
// the block's ends. They are kept across a file switch when they fit the new
// file and reset together when they don't.
#pragma once

#include <cstdint>

#include "files/block.h"
#include "files/file_buffer.h"
#include "search/search_state.h"
#include "state/view_positions.h"

namespace vorn {

// Checks the positions against the length of a newly opened file; sets and
// returns the block state (a block that no longer fits is dropped).
BlockState ValidatePositions(FileBuffer& buffer, ViewPositions& at, Block& block, SearchState& search,
                             std::uint32_t length);

// After the file was read again and found shorter than the position: the
// position goes to the last byte (0 in an empty file) and a frame behind it
// to the start of its line, so that the page shows the end of the file; a
// block or found offset past the end goes as at opening. True when the
// position moved.
bool KeepPositionsInFile(ViewPositions& at, Block& block, SearchState& search, std::uint32_t length);

}  // namespace vorn

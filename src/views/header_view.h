// The header view behind F8 (Header) in the Hex and Code views: the 28-byte
// header of a DOS executable as named fields, its editor, and the Image and
// Entry jumps.
#pragma once

#include <cstdint>

#include "state/program_state.h"

namespace vorn {

class Console;

// Shows the header at the current offset when the bytes there are "MZ" or
// "ZM" (an executable embedded in another file), else at the file's start.
// Returns kNoOffset when the cursor was not moved; otherwise the new current
// offset, already stored, from which the caller sets its frame. An updated
// header reaches the file through the checked, synced write; one at offset 0
// also gives the file its new header paragraph count.
std::uint32_t HeaderView(Console& console, ViewParts parts);

}  // namespace vorn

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
// At the file's start an ELF or PE header has a view of its own, and a file
// with none of the three headers says kNoExecutableHeader. to_code, when
// given, is set when the Entry of an ELF or PE header was taken: the Code
// view is to show the entry point.
inline constexpr const char* kNoExecutableHeader = "No executable header";
std::uint32_t HeaderView(Console& console, ViewParts parts, bool* to_code = nullptr);

// The DOS header's view for a header at position.
std::uint32_t MzHeaderView(Console& console, ViewParts parts, std::uint32_t position);

}  // namespace vorn

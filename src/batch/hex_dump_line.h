// One line of the hex dump, written straight from the bytes: the Hex view's
// line (offset, digits, characters as their code page 437 glyphs) without
// its trailing blanks, as fast as a table lookup a byte allows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorn {

inline constexpr int kHexDumpLineBytes = 16;
// The longest line: 60 characters of offset and digits and 16 glyphs of up to
// three bytes; the writer may store up to 3 bytes past the line's end.
inline constexpr std::size_t kHexDumpLineRoom = 60 + 3 * kHexDumpLineBytes + 4;

// Writes the line of the count (1 .. 16) bytes at bytes, the first at file
// offset offset, at out; returns one past its last character (no newline).
char* WriteHexDumpLine(std::uint32_t offset, const std::uint8_t* bytes, int count, char* out);

}  // namespace vorn

// The bits editor: one byte, word or double word of an editor's copy, bit
// by bit. It changes only the copy; the calling editor's Update writes it.
#pragma once

#include <cstdint>
#include <span>

namespace vorn {

class Console;

// The numbers are the width codes of the hex editor's Byte, Word and Dword keys.
enum class BitsWidth : std::uint8_t { kByte = 0, kWord = 1, kDword = 2 };

constexpr std::uint32_t BitsByteCount(BitsWidth width) { return 1u << static_cast<unsigned>(width); }

// Edits the bytes at the cursor (bytes starts there, index and valid are
// the editor's cursor index and valid count). Beeps and opens nothing when
// the bytes do not all lie in the file. Returns the byte count when the
// value was written back (the editor moves its cursor by it), 0 otherwise.
std::uint32_t BitsEdit(Console& console, std::span<std::uint8_t> bytes, BitsWidth width, std::uint32_t index,
                       std::uint32_t valid);

}  // namespace vorn

// Cursor and page movement of the Hex view. All offsets are unsigned 32-bit;
// length is the file's length, n the number of bytes per line and page_size
// the bytes of one page.
#pragma once

#include <cstdint>

#include "state/view_positions.h"

namespace vorn {

inline constexpr std::uint32_t kHexLineBytes = 16;

inline constexpr std::uint32_t RoundDown16(std::uint32_t offset) { return offset & ~0xFu; }

// One signature for every movement key, so a table can name them.
using HexMove = void (*)(ViewPositions& at, std::uint32_t length, std::uint32_t page_size, std::uint32_t n);

void LineUp(ViewPositions& at, std::uint32_t length, std::uint32_t page_size, std::uint32_t n);
void LineDown(ViewPositions& at, std::uint32_t length, std::uint32_t page_size, std::uint32_t n);
void ByteLeft(ViewPositions& at, std::uint32_t length, std::uint32_t page_size, std::uint32_t n);
void ByteRight(ViewPositions& at, std::uint32_t length, std::uint32_t page_size, std::uint32_t n);
void LineHome(ViewPositions& at, std::uint32_t length, std::uint32_t page_size, std::uint32_t n);
// Both return whether the page moved.
bool PageUp(ViewPositions& at, std::uint32_t length, std::uint32_t page_size, std::uint32_t n);
bool PageDown(ViewPositions& at, std::uint32_t length, std::uint32_t page_size, std::uint32_t n);
void CursorToFirstLine(ViewPositions& at, std::uint32_t length, std::uint32_t page_size, std::uint32_t n);
void CursorToLastLine(ViewPositions& at, std::uint32_t length, std::uint32_t page_size, std::uint32_t n);
void ScrollUp(ViewPositions& at, std::uint32_t length, std::uint32_t page_size, std::uint32_t n);
void ScrollDown(ViewPositions& at, std::uint32_t length, std::uint32_t page_size, std::uint32_t n);

// Ctrl-Home, Ctrl-End, Ctrl-Left, Ctrl-Right of the Hex view; the found
// offset follows the jumps to the start and the end.
void HexToStart(ViewPositions& at, std::uint32_t& found_offset);
void HexToEnd(ViewPositions& at, std::uint32_t length, std::uint32_t page_size, std::uint32_t& found_offset);
void FrameLeft(ViewPositions& at, std::uint32_t page_size);
void FrameRight(ViewPositions& at);

}  // namespace vorn

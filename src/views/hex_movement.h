// Cursor and page movement of the Hex view. All offsets are unsigned 32-bit;
// n is the number of bytes per line and page_size the bytes of one page.
#pragma once

#include <cstdint>

#include "files/file_buffer.h"

namespace vorn {

inline constexpr std::uint32_t kHexLineBytes = 16;

inline constexpr std::uint32_t RoundDown16(std::uint32_t offset) { return offset & ~0xFu; }

void LineUp(FileBuffer& b, std::uint32_t page_size, std::uint32_t n);
void LineDown(FileBuffer& b, std::uint32_t page_size, std::uint32_t n);
void ByteLeft(FileBuffer& b, std::uint32_t page_size, std::uint32_t n);
void ByteRight(FileBuffer& b, std::uint32_t page_size, std::uint32_t n);
void LineHome(FileBuffer& b, std::uint32_t page_size, std::uint32_t n);
// Both return whether the page moved.
bool PageUp(FileBuffer& b, std::uint32_t page_size, std::uint32_t n);
bool PageDown(FileBuffer& b, std::uint32_t page_size, std::uint32_t n);
void CursorToFirstLine(FileBuffer& b, std::uint32_t page_size, std::uint32_t n);
void CursorToLastLine(FileBuffer& b, std::uint32_t page_size, std::uint32_t n);
void ScrollUp(FileBuffer& b, std::uint32_t page_size, std::uint32_t n);
void ScrollDown(FileBuffer& b, std::uint32_t page_size, std::uint32_t n);

// Ctrl-Home, Ctrl-End, Ctrl-Left, Ctrl-Right of the Hex view; the found
// offset follows the jumps to the start and the end.
void HexToStart(FileBuffer& b, std::uint32_t& found_offset);
void HexToEnd(FileBuffer& b, std::uint32_t page_size, std::uint32_t& found_offset);
void FrameLeft(FileBuffer& b, std::uint32_t page_size);
void FrameRight(FileBuffer& b);

}  // namespace vorn

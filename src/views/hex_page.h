// Drawing the Hex view's page: lines of 16 bytes with offset, digits and characters.
#pragma once

#include <array>
#include <cstdint>

#include "base/color_table.h"
#include "files/block.h"
#include "files/file_buffer.h"
#include "views/content_row.h"

namespace vorn {

class Console;
struct EditPage;

// One line as it would be drawn across a 132-column screen; only the part
// from the console's left column is written.
struct LineImage {
  std::array<std::uint8_t, kLineImageWidth> chars;
  std::array<std::uint8_t, kLineImageWidth> attrs;
};

// What a hex page is drawn from.
struct HexPageSource {
  const FileBuffer& buffer;
  const Block& block;
  std::int32_t base_offset;
  const ColorTable& colors;
  // The batch dump shows no cursor and stops at its own end.
  bool show_cursor = true;
  std::uint64_t end = UINT64_MAX;    // bytes at or past it are not shown
  std::uint32_t current_offset = 0;  // where the cursor is drawn
  // The bytes from the current offset on drawn in the cursor's colour: the
  // whole match while Replace asks about it.
  std::uint32_t cursor_length = 1;
  // While an editor is on: the bytes come from its copy and take its colours.
  const EditPage* edit = nullptr;
};

// Column of the first digit of byte i and of its character.
constexpr int HexDigitColumn(int i) { return 13 + 3 * i; }
constexpr int HexCharColumn(int i) { return 62 + i; }

// The byte of a line that screen column col shows: its index 0..15, and
// which of its cells (digit 0 or 1 of the hexadecimal pair, or the
// character); index -1 between them.
struct HexPlace {
  int index = -1;
  bool in_chars = false;
  int digit = 0;
};
constexpr HexPlace HexPlaceAt(int col) {
  for (int i = 0; i < 16; ++i) {
    if (col == HexDigitColumn(i) || col == HexDigitColumn(i) + 1) return {i, false, col - HexDigitColumn(i)};
    if (col == HexCharColumn(i)) return {i, true, 0};
  }
  return {};
}

// The colour of a byte: the editor's colours while one is on, else the
// cursor's, the block's or the normal one.
std::uint8_t ByteAttribute(const HexPageSource& source, std::uint32_t offset);
// Fills the image of the line starting at offset o and returns the offset of the next line.
std::uint32_t BuildHexLine(const HexPageSource& source, std::uint32_t o, LineImage& image);
std::uint32_t DrawHexLine(Console& console, const HexPageSource& source, int row, std::uint32_t o);
// Draws the content rows from frame; returns the page end.
std::uint32_t DrawHexPage(Console& console, const HexPageSource& source, std::uint32_t frame);

}  // namespace vorn

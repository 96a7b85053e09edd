#include "views/hex_page.h"

#include <algorithm>

#include "base/hex_text.h"
#include "console/console.h"
#include "files/file_buffer.h"
#include "views/content_row.h"
#include "views/edit_page.h"

namespace vorn {
namespace {

constexpr int kOffsetColumn = 2;
constexpr int kColonColumn = 10;
// Each separator fills the gap after four bytes: byte 3 has its digits in 22 and 23, byte 4 starts
// at 25.
constexpr int kSeparatorColumns[] = {24, 36, 48};

// Offsets on the page are carried in 64 bits: the position just behind the
// last byte of a 4 GiB - 1 file is 2^32 - 1, and the line after it must not
// wrap around to offset 0.
using WideOffset = std::uint64_t;

std::uint8_t ByteValue(const HexPageSource& source, std::uint32_t offset) {
  if (source.edit != nullptr) {
    if (const std::uint8_t* copy = EditByteAddress(*source.edit, offset)) return *copy;
  }
  return *BytePointer(source.buffer, offset);
}

void WriteLineHead(const HexPageSource& source, std::uint32_t o, LineImage& image) {
  // A negative base works through the wrap: offset 0x20 with base -16 is shown as 00000010.
  const std::uint32_t shown = o + static_cast<std::uint32_t>(source.base_offset);  // wraps
  char digits[8];
  HexValueToText(shown, digits, 4);
  std::copy(digits, digits + 8, image.chars.begin() + kOffsetColumn);
  image.chars[kColonColumn] = ':';
  for (int column : kSeparatorColumns) image.chars[static_cast<size_t>(column)] = '-';
}

// Fills the line and returns the next line's offset, in 64 bits.
WideOffset BuildLine(const HexPageSource& source, WideOffset o, LineImage& image) {
  image.chars.fill(' ');
  image.attrs.fill(source.colors[kColorNormal]);
  const FileBuffer& b = source.buffer;
  const WideOffset length = std::min<WideOffset>(b.length, source.end);
  const bool cursor_here = source.show_cursor && o == source.current_offset;
  // A line without bytes is drawn only for a cursor standing at its start, as behind the last byte
  // of a file whose length is a multiple of 16. At the file's length, o + 1 also ends
  // DrawHexPage's loop.
  if (!(o < length || cursor_here)) return o + 1;  // the row stays blank

  WriteLineHead(source, static_cast<std::uint32_t>(o), image);
  // The loop includes the position at length, which gets a colour but no text, so the cursor shows
  // there. With length 0x105, the line at 0x100 returns 0x106.
  for (int i = 0; i < 16 && o <= length; ++i, ++o) {
    const auto offset = static_cast<std::uint32_t>(o);
    const std::uint8_t attr = ByteAttribute(source, offset);
    const auto digit = static_cast<size_t>(HexDigitColumn(i));
    const auto ch = static_cast<size_t>(HexCharColumn(i));
    image.attrs[digit] = image.attrs[digit + 1] = image.attrs[ch] = attr;
    if (o < length) {
      const std::uint8_t value = ByteValue(source, offset);
      HexToText(&value, reinterpret_cast<char*>(&image.chars[digit]), 1);
      image.chars[ch] = value == 0 ? ' ' : value;
    }
  }
  return o;
}

WideOffset DrawLine(Console& console, const HexPageSource& source, int row, WideOffset o) {
  LineImage image;
  const WideOffset next = BuildLine(source, o, image);
  PutContentRow(console, row, std::string_view(reinterpret_cast<const char*>(image.chars.data()), image.chars.size()),
                image.attrs);
  return next;
}

}  // namespace

std::uint8_t ByteAttribute(const HexPageSource& source, std::uint32_t offset) {
  if (source.edit != nullptr) return EditByteAttr(*source.edit, source.buffer, source.colors, offset);
  // Unsigned: an offset before the cursor lies far behind it.
  if (source.show_cursor && offset - source.current_offset < source.cursor_length) {
    return source.colors[kColorCurrent];
  }
  if (InBlock(source.block, offset)) return source.colors[kColorBlock];
  return source.colors[kColorNormal];
}

// The result is cut to 32 bits, so a next offset of 2^32 comes back as 0; DrawHexPage avoids this
// by calling DrawLine itself.
std::uint32_t BuildHexLine(const HexPageSource& source, std::uint32_t o, LineImage& image) {
  return static_cast<std::uint32_t>(BuildLine(source, o, image));
}

std::uint32_t DrawHexLine(Console& console, const HexPageSource& source, int row, std::uint32_t o) {
  return static_cast<std::uint32_t>(DrawLine(console, source, row, o));
}

std::uint32_t DrawHexPage(Console& console, const HexPageSource& source, std::uint32_t frame) {
  WideOffset o = frame;
  int row = 0;
  // Equality lets the row behind the last byte be drawn; an empty file still gets one row.
  while (row < console.content_rows() && o <= source.buffer.length) {
    row += 1;
    o = DrawLine(console, source, row, o);
  }
  console.ClearLines(row + 1, console.content_rows() - row, source.colors[kColorNormal]);
  // Clamped, not cut: a page end of 2^32 would otherwise be returned as 0.
  return static_cast<std::uint32_t>(std::min<WideOffset>(o, 0xFFFFFFFF));
}

}  // namespace vorn

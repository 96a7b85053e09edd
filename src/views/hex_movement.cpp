/*
 * Moves the cursor and the page's first byte, the frame, in place, without drawing or reading the
 * file. Most moves step the cursor first and shift the frame only when the cursor would leave the
 * page. PageUp and PageDown move the frame alone, so the caller must then place the cursor with
 * CursorToFirstLine or CursorToLastLine.
 */
#include "views/hex_movement.h"

namespace vorn {
namespace {

// Sums compared against offsets are taken in 64 bits: on a file close to
// 4 GiB a 32-bit "frame + page" would wrap and move the page to the start.
constexpr std::uint64_t Wide(std::uint32_t a) { return a; }

// The offset of the last byte, 0 for an empty file.
constexpr std::uint32_t LastOffset(std::uint32_t length) { return length == 0 ? 0 : length - 1; }

}  // namespace

void LineUp(ViewPositions& b, std::uint32_t, std::uint32_t, std::uint32_t n) {
  if (b.current_offset < n) return;
  b.current_offset -= n;
  if (b.current_offset >= b.frame) return;
  if (b.frame >= n) {
    b.frame -= n;
  } else {
    // With frame 5, cursor 18 and n 16, the cursor would land on 2, before a frame that has no
    // full line above it.
    b.current_offset += n;  // the page cannot move up: undo
  }
}

void LineDown(ViewPositions& b, std::uint32_t length, std::uint32_t page_size, std::uint32_t n) {
  if (Wide(b.current_offset) + n < length) b.current_offset += n;
  if (Wide(b.frame) + page_size <= b.current_offset) b.frame += n;
}

void ByteLeft(ViewPositions& b, std::uint32_t, std::uint32_t, std::uint32_t n) {
  if (b.current_offset == 0) return;
  b.current_offset -= 1;
  if (b.current_offset >= b.frame) return;
  // A frame below n steps back one byte, so it cannot wrap: frame and cursor 5 both become 4.
  b.frame -= b.frame >= n ? n : 1;
}

void ByteRight(ViewPositions& b, std::uint32_t length, std::uint32_t page_size, std::uint32_t n) {
  // The cursor may reach the position just behind the last byte.
  if (length > 0 && b.current_offset < length) b.current_offset += 1;
  if (Wide(b.frame) + page_size <= b.current_offset) b.frame += n;
}

void LineHome(ViewPositions& b, std::uint32_t, std::uint32_t page_size, std::uint32_t n) {
  // A shifted page is aligned first and the cursor stays; only on an aligned page does the cursor
  // go to its line's start.
  if (b.frame % kHexLineBytes != 0) {
    b.frame = RoundDown16(b.frame);
    // Aligning can push the cursor off the bottom: with page 0x100, frame 0x25 and cursor 0x124,
    // the frame goes to 0x20, then 0x30.
    if (Wide(b.frame) + page_size <= b.current_offset) b.frame += n;
  } else {
    b.current_offset = RoundDown16(b.current_offset);
  }
}

bool PageUp(ViewPositions& b, std::uint32_t, std::uint32_t page_size, std::uint32_t) {
  if (b.frame >= page_size) {
    b.frame -= page_size;
    return true;
  }
  // Less than a page is above: the frame goes to the first line but keeps its shift, 0x25 becoming
  // 5.
  b.frame %= kHexLineBytes;
  return false;
}

bool PageDown(ViewPositions& b, std::uint32_t length, std::uint32_t page_size, std::uint32_t n) {
  if (Wide(b.current_offset % n) + page_size + b.frame < length) {
    b.frame += page_size;
    return true;
  }
  return false;
}

void CursorToFirstLine(ViewPositions& b, std::uint32_t, std::uint32_t, std::uint32_t n) {
  b.current_offset = RoundDown16(b.frame) + b.current_offset % n;
  // With frame 0x25, column 3 gives 0x23, which lies before the page, so 0x33 is taken.
  if (b.current_offset < b.frame) b.current_offset += n;
}

void CursorToLastLine(ViewPositions& b, std::uint32_t length, std::uint32_t page_size, std::uint32_t n) {
  if (length == 0) return;
  const std::uint32_t column = b.current_offset % n;
  b.current_offset = column + RoundDown16(static_cast<std::uint32_t>(Wide(b.frame) + page_size - n));
  if (b.current_offset > LastOffset(length)) b.current_offset = column + RoundDown16(length);
  // The file's last line may be too short for the column: length 0x105 and column 7 give 0x107,
  // then 0xF7.
  if (b.current_offset > LastOffset(length)) b.current_offset -= n;
}

void ScrollUp(ViewPositions& b, std::uint32_t length, std::uint32_t page_size, std::uint32_t n) {
  const bool on_last_line = Wide(b.frame) + page_size <= Wide(b.current_offset) + n;
  if (!on_last_line && b.frame >= n) {
    b.frame -= n;
  } else if (b.frame >= n) {
    b.frame -= n;
    // The cursor goes along, or it would drop off the bottom of the page.
    b.current_offset -= n;
  } else {
    LineUp(b, length, page_size, n);
  }
}

void ScrollDown(ViewPositions& b, std::uint32_t length, std::uint32_t page_size, std::uint32_t n) {
  const bool on_first_line = Wide(b.frame) + n > b.current_offset;
  if (!on_first_line && Wide(b.frame) + page_size < length) {
    // The cursor is below the first line, so it stays on its byte while the page moves.
    b.frame += n;
  } else if (Wide(b.current_offset % n) + page_size + b.frame < length) {
    b.frame += n;
    b.current_offset += n;
  } else {
    LineDown(b, length, page_size, n);
  }
}

void HexToStart(ViewPositions& b, std::uint32_t& found_offset) {
  b.current_offset = b.frame = 0;
  found_offset = 0;
}

void HexToEnd(ViewPositions& b, std::uint32_t length, std::uint32_t page_size, std::uint32_t& found_offset) {
  if (length == 0) return;
  b.current_offset = LastOffset(length);
  found_offset = LastOffset(length);
  // The page ends on the line of the last byte.
  const std::uint64_t rounded_end = (Wide(length) + 15) & ~std::uint64_t{15};
  // Length 0x1234 and page 0x190 give 0x1240 - 0x190 = 0x10B0.
  b.frame = page_size < length ? static_cast<std::uint32_t>(rounded_end - page_size) : 0;
}

void FrameLeft(ViewPositions& b, std::uint32_t page_size) {
  // The shift stops at a line boundary, or when the cursor would fall behind the page's last byte.
  if (b.frame % kHexLineBytes != 0 && Wide(b.frame) + page_size - 1 > b.current_offset) b.frame -= 1;
}

void FrameRight(ViewPositions& b) {
  if (b.frame % kHexLineBytes < 15 && b.current_offset > b.frame) b.frame += 1;
}

}  // namespace vorn

#include "views/hex_movement.h"

namespace vorn {
namespace {

// Sums compared against offsets are taken in 64 bits: on a file close to
// 4 GiB a 32-bit "frame + page" would wrap and move the page to the start.
constexpr std::uint64_t Wide(std::uint32_t a) { return a; }

}  // namespace

void LineUp(FileBuffer& b, std::uint32_t, std::uint32_t n) {
  if (b.current_offset < n) return;
  b.current_offset -= n;
  if (b.current_offset >= b.frame) return;
  if (b.frame >= n) {
    b.frame -= n;
  } else {
    b.current_offset += n;  // the page cannot move up: undo
  }
}

void LineDown(FileBuffer& b, std::uint32_t page_size, std::uint32_t n) {
  if (Wide(b.current_offset) + n < b.length) b.current_offset += n;
  if (Wide(b.frame) + page_size <= b.current_offset) b.frame += n;
}

void ByteLeft(FileBuffer& b, std::uint32_t, std::uint32_t n) {
  if (b.current_offset == 0) return;
  b.current_offset -= 1;
  if (b.current_offset >= b.frame) return;
  b.frame -= b.frame >= n ? n : 1;
}

void ByteRight(FileBuffer& b, std::uint32_t page_size, std::uint32_t n) {
  // The cursor may reach the position just behind the last byte.
  if (b.length > 0 && b.current_offset < b.length) b.current_offset += 1;
  if (Wide(b.frame) + page_size <= b.current_offset) b.frame += n;
}

void LineHome(FileBuffer& b, std::uint32_t page_size, std::uint32_t n) {
  if (b.frame % kHexLineBytes != 0) {
    b.frame = RoundDown16(b.frame);
    if (Wide(b.frame) + page_size <= b.current_offset) b.frame += n;
  } else {
    b.current_offset = RoundDown16(b.current_offset);
  }
}

bool PageUp(FileBuffer& b, std::uint32_t page_size, std::uint32_t) {
  if (b.frame >= page_size) {
    b.frame -= page_size;
    return true;
  }
  b.frame %= kHexLineBytes;
  return false;
}

bool PageDown(FileBuffer& b, std::uint32_t page_size, std::uint32_t n) {
  if (Wide(b.current_offset % n) + page_size + b.frame < b.length) {
    b.frame += page_size;
    return true;
  }
  return false;
}

void CursorToFirstLine(FileBuffer& b, std::uint32_t, std::uint32_t n) {
  b.current_offset = RoundDown16(b.frame) + b.current_offset % n;
  if (b.current_offset < b.frame) b.current_offset += n;
}

void CursorToLastLine(FileBuffer& b, std::uint32_t page_size, std::uint32_t n) {
  if (b.length == 0) return;
  const std::uint32_t column = b.current_offset % n;
  b.current_offset = column + RoundDown16(static_cast<std::uint32_t>(Wide(b.frame) + page_size - n));
  if (b.current_offset > b.last) b.current_offset = column + RoundDown16(b.length);
  if (b.current_offset > b.last) b.current_offset -= n;
}

void ScrollUp(FileBuffer& b, std::uint32_t page_size, std::uint32_t n) {
  const bool on_last_line = Wide(b.frame) + page_size <= Wide(b.current_offset) + n;
  if (!on_last_line && b.frame >= n) {
    b.frame -= n;
  } else if (b.frame >= n) {
    b.frame -= n;
    b.current_offset -= n;
  } else {
    LineUp(b, page_size, n);
  }
}

void ScrollDown(FileBuffer& b, std::uint32_t page_size, std::uint32_t n) {
  const bool on_first_line = Wide(b.frame) + n > b.current_offset;
  if (!on_first_line && Wide(b.frame) + page_size < b.length) {
    b.frame += n;
  } else if (Wide(b.current_offset % n) + page_size + b.frame < b.length) {
    b.frame += n;
    b.current_offset += n;
  } else {
    LineDown(b, page_size, n);
  }
}

void HexToStart(FileBuffer& b, std::uint32_t& found_offset) {
  b.current_offset = b.frame = 0;
  found_offset = 0;
}

void HexToEnd(FileBuffer& b, std::uint32_t page_size, std::uint32_t& found_offset) {
  if (b.length == 0) return;
  b.current_offset = b.last;
  found_offset = b.last;
  // The page ends on the line of the last byte.
  const std::uint64_t rounded_end = (Wide(b.length) + 15) & ~std::uint64_t{15};
  b.frame = page_size < b.length ? static_cast<std::uint32_t>(rounded_end - page_size) : 0;
}

void FrameLeft(FileBuffer& b, std::uint32_t page_size) {
  if (b.frame % kHexLineBytes != 0 && Wide(b.frame) + page_size - 1 > b.current_offset) b.frame -= 1;
}

void FrameRight(FileBuffer& b) {
  if (b.frame % kHexLineBytes < 15 && b.current_offset > b.frame) b.frame += 1;
}

}  // namespace vorn

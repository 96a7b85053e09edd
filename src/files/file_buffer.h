// The in-memory window over the examined file and the positions that move
// with it. Every reader makes bytes available with EnsureRange and reads them
// through BytePointer.
#pragma once

#include <cstdint>
#include <memory>

namespace vorn {

inline constexpr std::uint32_t kBufferSize = 49152;  // bytes read at each fill
inline constexpr std::uint32_t kBackStep = 24576;    // a refill starts this far before the position
inline constexpr std::uint32_t kGuardBytes = 16;     // 0xFF behind the window, never written
inline constexpr std::uint32_t kNoOffset = 0xFFFFFFFF;

struct FileBuffer {
  // kBufferSize window bytes followed by kGuardBytes of 0xFF.
  std::unique_ptr<std::uint8_t[]> storage;
  std::uint32_t top = 0;     // file offset of window byte 0
  std::uint32_t bottom = 0;  // one past the last byte read by the last fill
  std::uint32_t length = 0;  // file length, measured after every fill
  std::uint32_t last = 0;    // length - 1, or 0 for an empty file
  // The positions below, with the block's top and bottom, are saved, restored
  // and reset together.
  std::uint32_t frame = 0;           // first byte shown on the screen
  std::uint32_t current_offset = 0;  // where the user is
  std::uint32_t second_line = 0;     // second line of the Text view's page
  std::uint32_t page_end = 0;        // just behind the last byte of the last page drawn
};

}  // namespace vorn

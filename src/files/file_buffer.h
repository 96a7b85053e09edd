// The in-memory window over the examined file. Every reader makes bytes
// available with EnsureRange and reads them through BytePointer.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <span>

#include "base/offset.h"
#include "files/file_status.h"

namespace vorn {

inline constexpr std::uint32_t kBufferSize = 49152;  // bytes read at each fill
inline constexpr std::uint32_t kBackStep = 24576;    // a refill starts this far before the position
inline constexpr std::uint32_t kGuardBytes = 16;     // 0xFF behind the window, never written
inline constexpr std::uint32_t kStorageSize = kBufferSize + kGuardBytes;
static_assert(kBackStep * 2 == kBufferSize, "a refill puts the position in the middle of the window");

struct FileBuffer {
  // kBufferSize window bytes followed by kGuardBytes of 0xFF.
  std::unique_ptr<std::uint8_t[]> storage;
  std::uint32_t top = 0;     // file offset of window byte 0
  std::uint32_t bottom = 0;  // one past the last byte read by the last fill
  std::uint32_t length = 0;  // file length, measured after every fill
  std::uint32_t last = 0;    // length - 1, or 0 for an empty file
};

// Takes the storage once at start and sets the guard bytes; false when
// memory runs out.
bool AllocateStorage(FileBuffer& buffer);

// Reads the window from top: the window is cleared first, so bytes from
// bottom on read as 0; length and last are measured again afterwards.
// kReadError when the file can't be read.
FileStatus FillBuffer(FileBuffer& buffer, int handle);

// Makes the span bytes before offset and the page after it available; the
// span after offset is measured from frame (the first byte shown), not from
// offset, so that a frame behind the end asks for no bytes. A span is at
// most kBackStep bytes on either side (larger ones are cut to it). On return
// the window holds every file byte of that range, and offset itself lies in
// the storage even when it is past the end of a file that shrank.
FileStatus EnsureRange(FileBuffer& buffer, int handle, std::uint32_t offset, std::uint16_t span, std::uint32_t frame);

// Reads the window around frame again, with the file's length as it is now:
// what other programs changed becomes visible. kTooLarge when the file grew
// past 4 GiB - 1: the window is read all the same, the length cut to that.
FileStatus ReloadAroundFrame(FileBuffer& buffer, int handle, std::uint32_t frame);

// After bytes were written to the file at offset: puts the part that falls
// inside the window's valid bytes into it and takes in the file's growth, so
// that the window shows what the file holds without being read again. A
// window that reached the end of the file grows with it, up to its size.
void CopyWrittenIntoWindow(FileBuffer& buffer, std::uint32_t offset, std::span<const std::uint8_t> bytes);

// The window address of a file offset; valid for top <= offset < top +
// kStorageSize. Bytes from bottom to the end of the window are 0, the guard
// bytes 0xFF, so a reader may run up to 16 bytes past the data unchecked.
inline std::uint8_t* BytePointer(FileBuffer& buffer, std::uint32_t offset) {
  assert(offset - buffer.top < kStorageSize && offset >= buffer.top);
  return buffer.storage.get() + (offset - buffer.top);
}
inline const std::uint8_t* BytePointer(const FileBuffer& buffer, std::uint32_t offset) {
  assert(offset - buffer.top < kStorageSize && offset >= buffer.top);
  return buffer.storage.get() + (offset - buffer.top);
}

// How many storage bytes (window and guard) lie from offset on; 0 when
// offset is outside the storage.
inline std::uint32_t BytesInWindow(const FileBuffer& buffer, std::uint32_t offset) {
  if (offset < buffer.top || offset - buffer.top >= kStorageSize) return 0;
  return kStorageSize - (offset - buffer.top);
}

}  // namespace vorn

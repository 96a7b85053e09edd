// Filling the window and keeping the needed bytes in it.
#include "files/file_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "files/file_io.h"
#include "files/file_open.h"

namespace vorn {
namespace {

// Where a refill puts the window so that position lies about kBackStep bytes
// in: from offset 0 when the whole file fits, and ending exactly at the end of
// the file near its end. A position behind the end of a file that shrank
// still ends up inside the storage (as the first guard byte at most).
std::uint32_t WindowTop(std::uint32_t position, std::uint32_t length) {
  if (length <= kBufferSize && position <= kBufferSize) return 0;
  std::uint32_t top = position > kBackStep ? position - kBackStep : 0;
  if (length > kBufferSize && top > length - kBufferSize) {
    top = std::max(length, position) - kBufferSize;
  }
  return top;
}

// True when the window holds the file bytes first .. end - 1 (those that
// exist) and position lies in the storage.
bool Holds(const FileBuffer& buffer, std::uint32_t first, std::uint32_t position, std::uint64_t end) {
  if (first < buffer.top || position - buffer.top > kBufferSize) return false;
  return std::min<std::uint64_t>(end, buffer.length) <= buffer.bottom;
}

}  // namespace

bool AllocateStorage(FileBuffer& buffer) {
  buffer.storage.reset(new (std::nothrow) std::uint8_t[kStorageSize]);
  if (!buffer.storage) return false;
  std::memset(buffer.storage.get(), 0, kBufferSize);
  std::memset(buffer.storage.get() + kBufferSize, 0xFF, kGuardBytes);
  return true;
}

FileStatus FillBuffer(FileBuffer& buffer, int handle) {
  assert(buffer.storage != nullptr);
  std::uint8_t* window = buffer.storage.get();
  std::memset(window, 0, kBufferSize);
  // No byte lies at offset 4 GiB - 1 or beyond, and bottom must not wrap.
  const std::uint32_t count = std::min(kBufferSize, kNoOffset - buffer.top);
  std::uint32_t got = 0;
  const int error = ReadFully(handle, window, count, buffer.top, got);
  buffer.bottom = buffer.top + got;
  if (error != 0) return FileStatus::kReadError;
  std::uint32_t length = 0;
  // A file that grew past 4 GiB - 1 while open is seen up to that length.
  if (QueryLength(handle, length) == FileStatus::kReadError) return FileStatus::kReadError;
  buffer.length = length;
  buffer.last = length == 0 ? 0 : length - 1;
  return FileStatus::kOk;
}

FileStatus EnsureRange(FileBuffer& buffer, int handle, std::uint32_t offset, std::uint16_t span, std::uint32_t frame) {
  const std::uint32_t n = std::min<std::uint32_t>(span, kBackStep);
  const std::uint32_t before = std::min(offset, n);
  // Unsigned: a frame behind the end gives the whole span.
  const std::uint32_t after = std::min(buffer.length - frame, n);
  if (Holds(buffer, offset - before, offset, std::uint64_t{offset} + after)) return FileStatus::kOk;
  buffer.top = WindowTop(offset, buffer.length);
  return FillBuffer(buffer, handle);
}

FileStatus ReloadAroundFrame(FileBuffer& buffer, int handle, std::uint32_t frame) {
  std::uint32_t length = 0;
  const FileStatus measured = QueryLength(handle, length);
  if (measured == FileStatus::kReadError) return FileStatus::kReadError;
  buffer.top = WindowTop(frame, length);
  const FileStatus filled = FillBuffer(buffer, handle);
  return filled == FileStatus::kOk ? measured : filled;
}

void CopyWrittenIntoWindow(FileBuffer& buffer, std::uint32_t offset, std::span<const std::uint8_t> bytes) {
  const std::uint64_t end = std::uint64_t{offset} + bytes.size();
  const std::uint64_t window_end = std::uint64_t{buffer.top} + kBufferSize;
  if (end > buffer.length) {
    // Bytes behind a window that ends before the old end were never read.
    if (buffer.bottom == buffer.length) {
      buffer.bottom = static_cast<std::uint32_t>(std::max<std::uint64_t>(buffer.bottom, std::min(end, window_end)));
    }
    buffer.length = static_cast<std::uint32_t>(std::min<std::uint64_t>(end, kNoOffset));
    buffer.last = buffer.length - 1;
  }
  const std::uint64_t from = std::max<std::uint64_t>(offset, buffer.top);
  const std::uint64_t to = std::min<std::uint64_t>(end, buffer.bottom);
  if (from >= to) return;
  std::memcpy(buffer.storage.get() + (from - buffer.top), bytes.data() + (from - offset), to - from);
}

}  // namespace vorn

/*
 * Lets the search engine work on the examined file: EnsureRange moves the window the views share,
 * while Read fills the caller's own bytes and leaves that window alone.
 */
#include "commands/file_byte_source.h"

#include <algorithm>

#include "console/console.h"
#include "files/file_buffer.h"
#include "files/file_io.h"

namespace vorn {

std::uint32_t FileByteSource::Length() { return files_.buffer.length; }

bool FileByteSource::EnsureRange(std::uint32_t offset, std::uint16_t span, ViewerWindow& window) {
  FileBuffer& buffer = files_.buffer;
  // Without vorn:: the name would find this member function, not the free one.
  if (vorn::EnsureRange(buffer, files_.file.handle, offset, span, frame_) != FileStatus::kOk) return false;
  window = {buffer.top, buffer.bottom, kBufferSize, buffer.storage.get()};
  return true;
}

std::int64_t FileByteSource::Read(std::uint64_t offset, std::span<std::uint8_t> into) {
  // The pieces are a megabyte or so; a read never asks for more than 32 bits count.
  const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(into.size(), UINT32_MAX));
  std::uint32_t got = 0;
  if (ReadFully(files_.file.handle, into.data(), count, offset, got) != 0) return -1;
  // A short count is returned as it is; only a failed read gives -1.
  return got;
}

bool FileByteSource::StopRequested() { return console_.EscPending(); }

}  // namespace vorn

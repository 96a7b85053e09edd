#include "files/file_write.h"

#include <unistd.h>

#include <cerrno>

#include "files/file_io.h"

namespace vorn {

WriteResult WriteAndFlush(int handle, std::uint32_t offset, std::span<const std::uint8_t> bytes) {
  if (!EndsInRange(offset, bytes.size())) return {FileStatus::kWriteError, EFBIG, false};
  const auto count = static_cast<std::uint32_t>(bytes.size());
  std::uint32_t written = 0;
  const int error = WriteFully(handle, bytes.data(), count, offset, written);
  if (error != 0) {
    // Sync what did arrive, so the file holds at least what we say it may.
    fsync(handle);
    WriteResult failed{FileStatus::kWriteError, error, written > 0};
    failed.count = written;
    return failed;
  }
  WriteResult flushed = FlushFile(handle);
  flushed.touched = count > 0;
  flushed.count = count;
  return flushed;
}

WriteResult FlushFile(int handle) {
  while (fsync(handle) != 0) {
    if (errno != EINTR) return {FileStatus::kFlushError, errno, false};
  }
  return {};
}

WriteResult TruncateFile(int handle, std::uint32_t length) {
  while (ftruncate(handle, static_cast<off_t>(length)) != 0) {
    if (errno != EINTR) return {FileStatus::kWriteError, errno, false};
  }
  WriteResult flushed = FlushFile(handle);
  flushed.touched = true;
  return flushed;
}

WriteResult CloseWritten(int handle) {
  // Linux releases the handle even when close reports an error: never retry.
  if (close(handle) != 0 && errno != EINTR) return {FileStatus::kWriteError, errno, false};
  return {};
}

}  // namespace vorn

#include "batch/dump_window.h"

#include <algorithm>

namespace vorn {

FileStatus DumpWindow::Refill(std::uint32_t offset) {
  const FileStatus status = EnsureRange(buffer_, handle_, offset, 16, offset);
  if (status != FileStatus::kOk) return status;
  if (buffer_.length < range_.end) {
    range_.end = buffer_.length;
    range_.shrunk = true;
  }
  // Every offset below this needs no refill: its 16 bytes lie in the window
  // and, where they are in the file, were read.
  std::uint64_t until = std::uint64_t{buffer_.top} + kBufferSize - 15;
  if (buffer_.bottom < buffer_.length) until = std::min<std::uint64_t>(until, std::max(buffer_.bottom, 15u) - 15);
  ready_until_ = until;
  return FileStatus::kOk;
}

}  // namespace vorn

// What a batch dump covers and the file window it reads through.
#pragma once

#include <cstdint>

#include "files/file_buffer.h"

namespace vorn {

// What a dump covers and how it ended.
struct DumpRange {
  std::uint64_t from;
  std::uint64_t end;    // cut to the file's length when the file shrinks
  bool shrunk = false;  // the file got shorter than the dump said it would go
};

// The file window of a dump, which keeps the bytes of [offset, offset + 16)
// available, as a view would to draw from there. A refill measures the file
// again: when it has become shorter than the dump's end, the dump ends at its
// new end and reports the loss.
class DumpWindow {
 public:
  DumpWindow(FileBuffer& buffer, int handle, DumpRange& range) : buffer_(buffer), handle_(handle), range_(range) {}

  FileStatus Reach(std::uint32_t offset) {
    if (offset >= buffer_.top && offset < ready_until_) [[likely]]
      return FileStatus::kOk;
    return Refill(offset);
  }
  // Offsets from the one last reached up to this one need no refill.
  std::uint64_t ready_until() const { return ready_until_; }

  FileBuffer& buffer() { return buffer_; }

 private:
  FileStatus Refill(std::uint32_t offset);

  FileBuffer& buffer_;
  int handle_;
  DumpRange& range_;
  std::uint64_t ready_until_ = 0;
};

}  // namespace vorn

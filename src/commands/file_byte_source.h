// The examined file and its window as the search engine reads them: the
// window is made to cover the scan's start exactly as a view's EnsureRange
// does, the scan's own pieces are read straight from the file, and Esc on
// the keyboard stops a long scan.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "files/file_access.h"
#include "search/byte_source.h"

namespace vorn {

class Console;

class FileByteSource final : public ByteSource {
 public:
  // frame: the first byte the view shows, from which EnsureRange measures
  // the span after the position it is given.
  FileByteSource(Console& console, FileAccess& files, std::uint32_t frame)
      : console_(console), files_(files), frame_(frame) {}

  std::uint32_t Length() override;
  bool EnsureRange(std::uint32_t offset, std::uint16_t span, ViewerWindow& window) override;
  std::int64_t Read(std::uint64_t offset, std::span<std::uint8_t> into) override;
  bool StopRequested() override;

 private:
  Console& console_;
  FileAccess& files_;
  std::uint32_t frame_;
};

}  // namespace vorn

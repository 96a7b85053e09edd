// The scan's own buffer: pieces of the file read through the ByteSource,
// larger than the viewer's window so that a long scan makes few reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "search/byte_source.h"

namespace vorn {

class PieceReader {
 public:
  explicit PieceReader(ByteSource& source);

  // The most bytes one Fetch gives.
  std::size_t size() const { return size_; }

  // The file's bytes offset .. offset + count - 1 (count at most size()),
  // taken from the piece in hand when it holds them, else read. bytes comes
  // back shorter where the file ends; false on a read error.
  bool Fetch(std::int64_t offset, std::size_t count, std::span<const std::uint8_t>& bytes);

 private:
  ByteSource& source_;
  std::size_t size_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::int64_t held_offset_ = 0;
  std::size_t held_count_ = 0;
};

}  // namespace vorn

#include "search/piece_reader.h"

#include <algorithm>

#include "search/search_state.h"

namespace vorn {

// A piece must hold a whole pattern with room to move on.
PieceReader::PieceReader(ByteSource& source)
    : source_(source), size_(std::max(source.ReadSize(), std::size_t{2 * kMaxPatternLength})) {}

bool PieceReader::Fetch(std::int64_t offset, std::size_t count, std::span<const std::uint8_t>& bytes) {
  count = std::min(count, size_);
  const auto held_end = held_offset_ + static_cast<std::int64_t>(held_count_);
  if (offset >= held_offset_ && offset + static_cast<std::int64_t>(count) <= held_end) {
    bytes = {buffer_.get() + (offset - held_offset_), count};
    return true;
  }
  held_count_ = 0;
  // Taken at the first read: a match in the window needs none.
  if (!buffer_) buffer_.reset(new std::uint8_t[size_]);
  const std::int64_t got = source_.Read(static_cast<std::uint64_t>(offset), {buffer_.get(), count});
  if (got < 0) return false;
  held_offset_ = offset;
  held_count_ = std::min(static_cast<std::size_t>(got), count);
  bytes = {buffer_.get(), held_count_};
  return true;
}

}  // namespace vorn

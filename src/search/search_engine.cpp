// The scans: the first match is found with the vector scan, in the window's
// own bytes first and then piece by piece, in one pass; a match the first
// window does not hold gets a window of its own around it.
#include "search/search_engine.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "search/find_match.h"
#include "search/piece_reader.h"
#include "search/scan_pattern.h"

namespace vorn {
namespace {

// PrepareScan asserts this range, so both scans test it before they prepare the pattern.
bool PatternUsable(const SearchState& state) {
  return state.pattern_length >= 1 && state.pattern_length <= kMaxPatternLength;
}

ScanOutcome Outcome(SearchResult result) { return {result, 0, 0}; }

// Stores the match in the state, where ScanNext takes up again. Only a search that succeeds comes
// here, so an aborted or failed one keeps the previous found_offset.
ScanOutcome Found(SearchState& state, std::int64_t at, std::int64_t top) {
  state.found_offset = static_cast<std::uint32_t>(at);
  return {SearchResult::kFound, state.found_offset, static_cast<std::uint32_t>(top)};
}

// The scan's pieces start small, so that a match near the start costs a
// small read, and double up to the reader's size.
class PieceSizes {
 public:
  explicit PieceSizes(const PieceReader& reader)
      : size_(std::min<std::int64_t>(kFirstPiece, static_cast<std::int64_t>(reader.size()))),
        largest_(static_cast<std::int64_t>(reader.size())) {}
  // A reader of 200 KiB gives pieces of 64, 128, 200 and again 200 KiB.
  std::int64_t Next() {
    const std::int64_t size = size_;
    size_ = std::min(2 * size_, largest_);
    return size;
  }

 private:
  static constexpr std::int64_t kFirstPiece = std::int64_t{64} << 10;  // more than a window
  std::int64_t size_;
  std::int64_t largest_;
};

// The first match from start up. The keyboard is asked only before pieces
// that lie past the first window, so a match in the window in hand is
// always reported, and never before the first piece: a search that goes on
// just behind the window (its bytes scanned in place) reads one piece before
// it asks, as one that read the window as part of its first piece does.
SearchResult FirstMatchForward(const ScanPattern& pattern, PieceReader& reader, ByteSource& source, std::int64_t start,
                               std::int64_t upper, std::int64_t last_in_first_window, std::int64_t& found) {
  const std::int64_t length = pattern.length;
  PieceSizes sizes(reader);
  for (std::int64_t from = start, pieces = 0; from + length <= upper; ++pieces) {
    if (pieces > 0 && from > last_in_first_window && source.StopRequested()) return SearchResult::kAborted;
    const auto want = static_cast<std::size_t>(std::min(sizes.Next(), upper - from));
    std::span<const std::uint8_t> bytes;
    if (!reader.Fetch(from, want, bytes)) return SearchResult::kReadError;
    const std::size_t at = FindForward(pattern, bytes);
    if (at != kNoMatch) {
      found = from + static_cast<std::int64_t>(at);
      return SearchResult::kFound;
    }
    if (bytes.size() < want) break;  // the file ended early
    from += static_cast<std::int64_t>(bytes.size()) - length + 1;
  }
  return SearchResult::kNotFound;
}

SearchResult FirstMatchBackward(const ScanPattern& pattern, PieceReader& reader, ByteSource& source, std::int64_t start,
                                std::int64_t lower, std::int64_t first_window_base, std::int64_t& found) {
  const std::int64_t length = pattern.length;
  PieceSizes sizes(reader);
  for (std::int64_t to = start, pieces = 0; to >= lower; ++pieces) {  // the starts lower .. to are left
    if (pieces > 0 && to < first_window_base && source.StopRequested()) return SearchResult::kAborted;
    const std::int64_t from = std::max(lower, to + length - sizes.Next());
    std::span<const std::uint8_t> bytes;
    if (!reader.Fetch(from, static_cast<std::size_t>(to + length - from), bytes)) {
      return SearchResult::kReadError;
    }
    const std::size_t at = FindBackward(pattern, bytes);
    if (at != kNoMatch) {
      found = from + static_cast<std::int64_t>(at);
      return SearchResult::kFound;
    }
    to = from - 1;
  }
  return SearchResult::kNotFound;
}

// A match past the first window gets the window the viewer itself would
// fill around it, half a window before the match.
ScanOutcome FoundFar(SearchState& state, ByteSource& source, std::int64_t found, std::int64_t length) {
  ViewerWindow window;
  if (!source.EnsureRange(static_cast<std::uint32_t>(found), static_cast<std::uint16_t>(length), window)) {
    return Outcome(SearchResult::kReadError);
  }
  return Found(state, found, window.top);
}

}  // namespace

// lower is the first byte allowed and upper the one after the last, so a block 10 .. 19 gives 10
// and 20. The sum is made in 64 bits and cannot wrap. A block is not cut to the file's length
// here.
SearchLimits LimitsOf(const SearchState& state, const MarkedBlock& block, std::uint32_t length) {
  if (!state.block_only) return {0, length};
  return {block.top, std::int64_t{block.bottom} + 1};
}

ScanOutcome ScanForward(SearchState& state, const SearchLimits& limits, std::int64_t start, ByteSource& source) {
  if (!PatternUsable(state)) return Outcome(SearchResult::kNothingDone);
  const ScanPattern pattern = PrepareScan(state);
  const std::int64_t length = pattern.length;
  start = std::max(start, limits.lower);
  if (start + length > limits.upper) return Outcome(SearchResult::kNotFound);

  ViewerWindow window;
  if (!source.EnsureRange(static_cast<std::uint32_t>(start), static_cast<std::uint16_t>(length), window)) {
    return Outcome(SearchResult::kReadError);
  }
  const std::int64_t first_end = std::min<std::int64_t>(window.bottom, limits.upper);
  const std::int64_t last_in_first_window = first_end - length;
  std::int64_t found = 0;
  std::int64_t from = start;
  if (window.bytes != nullptr && start >= window.top && start <= last_in_first_window) {
    const std::span<const std::uint8_t> held(window.bytes + (start - window.top),
                                             static_cast<std::size_t>(first_end - start));
    if (const std::size_t at = FindForward(pattern, held); at != kNoMatch) {
      return Found(state, start + static_cast<std::int64_t>(at), window.top);
    }
    from = last_in_first_window + 1;
  }
  PieceReader reader(source);
  const SearchResult result =
      FirstMatchForward(pattern, reader, source, from, limits.upper, last_in_first_window, found);
  if (result != SearchResult::kFound) return Outcome(result);
  if (found <= last_in_first_window) return Found(state, found, window.top);
  return FoundFar(state, source, found, length);
}

ScanOutcome ScanBackward(SearchState& state, const SearchLimits& limits, std::int64_t start, ByteSource& source) {
  if (!PatternUsable(state)) return Outcome(SearchResult::kNothingDone);
  const ScanPattern pattern = PrepareScan(state);
  const std::int64_t length = pattern.length;
  if (start + length > limits.upper) {
    if (limits.upper < length) return Outcome(SearchResult::kNotFound);
    start = limits.upper - length;
  }
  if (start < limits.lower) return Outcome(SearchResult::kNotFound);

  ViewerWindow window;
  if (!source.EnsureRange(static_cast<std::uint32_t>(start), static_cast<std::uint16_t>(length), window)) {
    return Outcome(SearchResult::kReadError);
  }
  const std::int64_t first_base = std::max<std::int64_t>(window.top, limits.lower);
  std::int64_t found = 0;
  std::int64_t to = start;
  if (window.bytes != nullptr && start >= first_base && start + length <= window.bottom) {
    const std::span<const std::uint8_t> held(window.bytes + (first_base - window.top),
                                             static_cast<std::size_t>(start + length - first_base));
    if (const std::size_t at = FindBackward(pattern, held); at != kNoMatch) {
      return Found(state, first_base + static_cast<std::int64_t>(at), window.top);
    }
    to = first_base - 1;
  }
  PieceReader reader(source);
  const SearchResult result = FirstMatchBackward(pattern, reader, source, to, limits.lower, first_base, found);
  if (result != SearchResult::kFound) return Outcome(result);
  if (found >= first_base) return Found(state, found, window.top);
  return FoundFar(state, source, found, length);
}

ScanOutcome SearchFrom(SearchState& state, const SearchPlace& place, ByteSource& source) {
  if (!PatternUsable(state)) return Outcome(SearchResult::kNothingDone);
  std::int64_t start = state.backward ? place.backward_start : place.forward_start;
  if (state.block_only) {
    const MarkedBlock& block = place.block;
    if (!block.marked) return Outcome(SearchResult::kBlockNotMarked);
    const bool inside = block.top <= place.current_offset && place.current_offset <= block.bottom;
    start = inside ? place.current_offset : state.backward ? block.bottom : block.top;
  }
  const SearchLimits limits = LimitsOf(state, place.block, source.Length());
  return state.backward ? ScanBackward(state, limits, start, source) : ScanForward(state, limits, start, source);
}

ScanOutcome ScanNext(SearchState& state, const MarkedBlock& block, ByteSource& source) {
  if (state.pattern_length == 0) return Outcome(SearchResult::kNothingDone);
  if (state.block_only && (!block.marked || state.found_offset < block.top || state.found_offset > block.bottom)) {
    return Outcome(SearchResult::kOutOfBlock);
  }
  const SearchLimits limits = LimitsOf(state, block, source.Length());
  const std::int64_t found = state.found_offset;
  return state.backward ? ScanBackward(state, limits, found - 1, source)
                        : ScanForward(state, limits, found + 1, source);
}

}  // namespace vorn

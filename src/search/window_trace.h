// Where a window-by-window Horspool scan has its window when it reaches a
// match found by other means.
//
// That scan tests one candidate start after another, each the last moved on
// by a skip taken from one byte under it; it tests a candidate only while the
// candidate lies in the window in hand, and reloads the window at the first
// candidate that does not (forward: with that candidate as the top;
// backward: with the candidate's bytes as the window's last ones). So the
// window it stops in depends on every skip from the start to the match. The
// skips never pass over a match, so following them from the start lands
// exactly on the first match. Following them costs one table lookup per
// candidate and no compares; a 1-byte pattern's skips are all 1, so its
// windows follow from arithmetic alone.
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "search/chain_stretch.h"
#include "search/scan_pattern.h"

namespace vorn {

class WindowTrace {
 public:
  // first_window_end: one past the last byte the first window can test (its
  // bottom, or the upper limit if that is lower); data_end: the same for
  // every later window (the file's length, or the upper limit).
  static WindowTrace Forward(const ScanPattern& pattern, std::int64_t start,
                             std::int64_t window_top, std::int64_t first_window_end,
                             std::int64_t capacity, std::int64_t data_end);
  // lower: the lowest start a match may have (0, or the block's top).
  static WindowTrace Backward(const ScanPattern& pattern, std::int64_t start,
                              std::int64_t window_top, std::int64_t lower,
                              std::int64_t capacity);

  // The candidate tested next.
  std::int64_t next() const { return OffsetOf(next_); }
  // A 1-byte pattern is followed by Jump; any longer one by Follow.
  bool NeedsBytes() const { return length_ > 1; }
  bool PastFirstWindow() const { return next_ > first_limit_; }
  // The file bytes the skips read next on the way to target, as far as size
  // bytes go: [first, second).
  std::pair<std::int64_t, std::int64_t> Piece(std::int64_t target, std::int64_t size) const;

  // Follows the skips over piece (the file's bytes from piece_offset) while
  // the bytes they read lie in it and the candidate has not reached target.
  void Follow(std::span<const std::uint8_t> piece, std::int64_t piece_offset, std::int64_t target);
  void Jump(std::int64_t target);

  // The window's top when the scan tests target, next() having reached it.
  std::int64_t TopAt(std::int64_t target);

 private:
  WindowTrace(bool forward, const ScanPattern& pattern, std::int64_t start,
              std::int64_t window_top, std::int64_t capacity);

  // Positions run in the scan's direction: the offset forward, minus the
  // offset backward. So the scan always moves up, and a candidate lies past
  // the window in hand when it is above limit_.
  std::int64_t Along(std::int64_t offset) const { return forward_ ? offset : -offset; }
  std::int64_t OffsetOf(std::int64_t position) const { return forward_ ? position : -position; }
  // The file offset of the byte whose skip moves the candidate at position on.
  std::int64_t ByteOf(std::int64_t position) const {
    return forward_ ? position + length_ - 1 : -position;
  }
  void ReloadAt(std::int64_t position);
  void ReloadIfOutside() {
    if (next_ > limit_) ReloadAt(next_);
  }
  void FollowOneByOne(const std::uint8_t* bytes, std::int64_t piece_offset,
                      std::int64_t piece_limit, std::int64_t target);

  bool forward_;
  const std::uint8_t* skip_;
  std::int64_t length_;
  std::int64_t capacity_;
  std::int64_t data_end_ = 0;  // forward
  std::int64_t lower_ = 0;     // backward
  std::int64_t next_;
  std::int64_t first_limit_ = 0;
  std::int64_t limit_ = 0;
  std::int64_t top_;
  ChainStretch stretch_;
};

}  // namespace vorn

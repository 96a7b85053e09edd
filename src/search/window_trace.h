// Where a window-by-window Horspool scan has its window when it reaches a
// match found by other means.
//
// That scan tests one candidate start after another, each the last plus a
// skip taken from the byte under the candidate; it tests a candidate only
// while the candidate lies in the window in hand, and reloads the window at
// the first candidate that does not (forward: with that candidate as the
// top; backward: with the candidate's bytes as the window's last ones). So
// the window it stops in depends on every skip from the start to the match.
// The skips never pass over a match, so following them from the start lands
// exactly on the first match. Following them costs one table lookup per
// candidate and no compares; a 1-byte pattern's skips are all 1, so its
// windows follow from arithmetic alone.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "search/chain_stretch.h"
#include "search/scan_pattern.h"

namespace vorn {

class ForwardTrace {
 public:
  // first_window_end: one past the last byte the first window can test
  // (its bottom, or the upper limit if that is lower); data_end: the same for
  // every later window (the file's length, or the upper limit).
  ForwardTrace(const ScanPattern& pattern, std::int64_t start, std::int64_t window_top,
               std::int64_t first_window_end, std::int64_t capacity, std::int64_t data_end);

  // The candidate tested next, and the file offset of the byte its skip reads.
  std::int64_t next() const { return next_; }
  std::int64_t NextByte() const { return next_ + length_ - 1; }
  // A 1-byte pattern is followed by Jump; any longer one by Follow.
  bool NeedsBytes() const { return length_ > 1; }
  // The bytes the skips read before reaching target, as far as size bytes go:
  // [first, second).
  std::pair<std::int64_t, std::int64_t> Piece(std::int64_t target, std::int64_t size) const {
    return {NextByte(), std::min(NextByte() + size, target + length_ - 1)};
  }
  bool PastFirstWindow() const { return next_ > first_last_; }

  // Follows the skips over piece (the file's bytes from piece_offset) while
  // the bytes they read lie in it and the candidate is below target.
  void Follow(std::span<const std::uint8_t> piece, std::int64_t piece_offset, std::int64_t target);
  void Jump(std::int64_t target);

  // The window's top when the scan tests target, next() having reached it.
  std::int64_t TopAt(std::int64_t target);

 private:
  void ReloadIfOutside();
  void ReloadAt(std::int64_t candidate);
  void FollowOneByOne(const std::uint8_t* bytes, std::int64_t piece_offset,
                      std::int64_t piece_end, std::int64_t target);

  const std::uint8_t* skip_;
  std::int64_t length_;
  std::int64_t capacity_;
  std::int64_t data_end_;
  ChainStretch stretch_;
  std::int64_t next_;
  std::int64_t first_last_;
  std::int64_t last_in_window_;  // the highest candidate the window in hand can test
  std::int64_t top_;
};

class BackwardTrace {
 public:
  // lower: the lowest start a match may have (0, or the block's top).
  BackwardTrace(const ScanPattern& pattern, std::int64_t start, std::int64_t window_top,
                std::int64_t lower, std::int64_t capacity);

  std::int64_t next() const { return next_; }
  std::int64_t NextByte() const { return next_; }
  bool NeedsBytes() const { return length_ > 1; }
  std::pair<std::int64_t, std::int64_t> Piece(std::int64_t target, std::int64_t size) const {
    return {std::max(target + 1, next_ - size + 1), next_ + 1};
  }
  bool PastFirstWindow() const { return next_ < first_base_; }

  // Follows the skips down over piece while the bytes they read lie in it and
  // the candidate is above target.
  void Follow(std::span<const std::uint8_t> piece, std::int64_t piece_offset, std::int64_t target);
  void Jump(std::int64_t target);

  std::int64_t TopAt(std::int64_t target);

 private:
  void ReloadIfOutside();
  void ReloadAt(std::int64_t candidate);
  void FollowOneByOne(const std::uint8_t* bytes, std::int64_t piece_offset,
                      std::int64_t piece_end, std::int64_t target);

  const std::uint8_t* skip_;
  std::int64_t length_;
  std::int64_t capacity_;
  std::int64_t lower_;
  ChainStretch stretch_;
  std::int64_t next_;
  std::int64_t first_base_;
  std::int64_t base_;  // the lowest candidate the window in hand can test
  std::int64_t top_;
};

}  // namespace vorn

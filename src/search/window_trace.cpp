#include "search/window_trace.h"

#include <algorithm>
#include <cstddef>

namespace vorn {
namespace {

// Shorter stretches are walked one candidate after another.
constexpr std::int64_t kStretchMinimum = 4096;

}  // namespace

ForwardTrace::ForwardTrace(const ScanPattern& pattern, std::int64_t start,
                           std::int64_t window_top, std::int64_t first_window_end,
                           std::int64_t capacity, std::int64_t data_end)
    : skip_(pattern.forward_skip.data()),
      length_(pattern.length),
      capacity_(capacity),
      data_end_(data_end),
      next_(start),
      first_last_(first_window_end - pattern.length),
      last_in_window_(first_last_),
      top_(window_top) {}

// A candidate past the window makes it the new window's top.
void ForwardTrace::ReloadAt(std::int64_t candidate) {
  top_ = candidate;
  last_in_window_ = std::min(top_ + capacity_, data_end_) - length_;
}

void ForwardTrace::ReloadIfOutside() {
  if (next_ > last_in_window_) ReloadAt(next_);
}

// Long pieces go to the stretch's walkers; the windows then follow from its
// marks: each reload is at the first candidate past the window in hand.
void ForwardTrace::Follow(std::span<const std::uint8_t> piece, std::int64_t piece_offset,
                          std::int64_t target) {
  const std::uint8_t* bytes = piece.data();
  const auto piece_end = piece_offset + static_cast<std::int64_t>(piece.size());
  if (NextByte() < piece_offset || NextByte() >= piece_end) return;
  const std::int64_t first = next_;
  const std::int64_t count = std::min(target, piece_end - length_ + 1) - first;
  if (count < kStretchMinimum) return FollowOneByOne(bytes, piece_offset, piece_end, target);
  const std::uint8_t* read = bytes + (NextByte() - piece_offset);
  const std::int64_t exit =
      stretch_.Map(skip_, [read](std::uint32_t i) { return read[i]; }, count);
  for (;;) {
    const std::int64_t i = stretch_.NextAfter(last_in_window_ - first);
    if (i >= count) break;
    ReloadAt(first + i);
  }
  next_ = first + exit;
}

// Between reloads the skips run in a tight loop over the piece; the loop
// stops at the first candidate past the window, past the piece or at target.
// A window always holds at least the candidate it was loaded for, so every
// pass moves on.
void ForwardTrace::FollowOneByOne(const std::uint8_t* bytes, std::int64_t piece_offset,
                                  std::int64_t piece_end, std::int64_t target) {
  while (next_ < target) {
    ReloadIfOutside();
    if (NextByte() < piece_offset || NextByte() >= piece_end) return;
    const std::int64_t stop = std::min(
        {target, std::max(last_in_window_, next_) + 1, piece_end - length_ + 1});
    std::int64_t at = NextByte() - piece_offset;
    const std::int64_t stop_at = stop + length_ - 1 - piece_offset;
    while (at < stop_at) at += skip_[bytes[at]];
    next_ = at + piece_offset - (length_ - 1);
  }
}

void ForwardTrace::Jump(std::int64_t target) {
  while (next_ < target) {
    ReloadIfOutside();
    next_ = std::min(target, std::max(last_in_window_, next_) + 1);
  }
}

std::int64_t ForwardTrace::TopAt(std::int64_t target) {
  next_ = target;
  ReloadIfOutside();
  return top_;
}

BackwardTrace::BackwardTrace(const ScanPattern& pattern, std::int64_t start,
                             std::int64_t window_top, std::int64_t lower, std::int64_t capacity)
    : skip_(pattern.backward_skip.data()),
      length_(pattern.length),
      capacity_(capacity),
      lower_(lower),
      next_(start),
      first_base_(std::max(window_top, lower)),
      base_(first_base_),
      top_(window_top) {}

// A candidate below the window gets a window that ends with its bytes.
void BackwardTrace::ReloadAt(std::int64_t candidate) {
  top_ = candidate + length_ > capacity_ ? candidate + length_ - capacity_ : 0;
  base_ = std::max(top_, lower_);
}

void BackwardTrace::ReloadIfOutside() {
  if (next_ < base_) ReloadAt(next_);
}

// The stretch counts from the candidate in hand downwards: index i is the
// candidate next_ - i.
void BackwardTrace::Follow(std::span<const std::uint8_t> piece, std::int64_t piece_offset,
                           std::int64_t target) {
  const std::uint8_t* bytes = piece.data();
  const auto piece_end = piece_offset + static_cast<std::int64_t>(piece.size());
  if (next_ < piece_offset || next_ >= piece_end) return;
  const std::int64_t first = next_;
  const std::int64_t count = first - std::max(target + 1, piece_offset) + 1;
  if (count < kStretchMinimum) return FollowOneByOne(bytes, piece_offset, piece_end, target);
  const std::uint8_t* read = bytes + (first - piece_offset);
  const std::int64_t exit = stretch_.Map(
      skip_, [read](std::uint32_t i) { return *(read - static_cast<std::ptrdiff_t>(i)); }, count);
  for (;;) {
    const std::int64_t i = stretch_.NextAfter(first - base_);
    if (i >= count) break;
    ReloadAt(first - i);
  }
  next_ = first - exit;
}

void BackwardTrace::FollowOneByOne(const std::uint8_t* bytes, std::int64_t piece_offset,
                                   std::int64_t piece_end, std::int64_t target) {
  while (next_ > target) {
    ReloadIfOutside();
    if (next_ < piece_offset || next_ >= piece_end) return;
    const std::int64_t stop = std::max({target, std::min(base_, next_) - 1, piece_offset - 1});
    std::int64_t at = next_ - piece_offset;
    const std::int64_t stop_at = stop - piece_offset;
    while (at > stop_at) at -= skip_[bytes[at]];
    next_ = at + piece_offset;
  }
}

void BackwardTrace::Jump(std::int64_t target) {
  while (next_ > target) {
    ReloadIfOutside();
    next_ = std::max(target, std::min(base_, next_) - 1);
  }
}

std::int64_t BackwardTrace::TopAt(std::int64_t target) {
  next_ = target;
  ReloadIfOutside();
  return top_;
}

}  // namespace vorn

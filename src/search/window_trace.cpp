#include "search/window_trace.h"

#include <algorithm>
#include <cstddef>

namespace vorn {
namespace {

// Shorter stretches are walked one candidate after another.
constexpr std::int64_t kStretchMinimum = 4096;

// The skips from position up to stop; the byte of position p is
// bytes[kStep * p + bias].
template <int kStep>
std::int64_t RunSkips(const std::uint8_t* skip, const std::uint8_t* bytes, std::int64_t bias,
                      std::int64_t position, std::int64_t stop) {
  while (position < stop) position += skip[bytes[kStep * position + bias]];
  return position;
}

}  // namespace

WindowTrace::WindowTrace(bool forward, const ScanPattern& pattern, std::int64_t start,
                         std::int64_t window_top, std::int64_t capacity)
    : forward_(forward),
      skip_(forward ? pattern.forward_skip.data() : pattern.backward_skip.data()),
      length_(pattern.length),
      capacity_(capacity),
      next_(Along(start)),
      top_(window_top) {}

WindowTrace WindowTrace::Forward(const ScanPattern& pattern, std::int64_t start,
                                 std::int64_t window_top, std::int64_t first_window_end,
                                 std::int64_t capacity, std::int64_t data_end) {
  WindowTrace trace(true, pattern, start, window_top, capacity);
  trace.data_end_ = data_end;
  trace.first_limit_ = trace.limit_ = first_window_end - pattern.length;
  return trace;
}

WindowTrace WindowTrace::Backward(const ScanPattern& pattern, std::int64_t start,
                                  std::int64_t window_top, std::int64_t lower,
                                  std::int64_t capacity) {
  WindowTrace trace(false, pattern, start, window_top, capacity);
  trace.lower_ = lower;
  trace.first_limit_ = trace.limit_ = -std::max(window_top, lower);
  return trace;
}

// Forward the candidate becomes the top; backward the window ends with the
// candidate's bytes, and tests nothing below the lower limit.
void WindowTrace::ReloadAt(std::int64_t position) {
  const std::int64_t candidate = OffsetOf(position);
  if (forward_) {
    top_ = candidate;
    limit_ = std::min(top_ + capacity_, data_end_) - length_;
  } else {
    top_ = candidate + length_ > capacity_ ? candidate + length_ - capacity_ : 0;
    limit_ = -std::max(top_, lower_);
  }
}

std::pair<std::int64_t, std::int64_t> WindowTrace::Piece(std::int64_t target,
                                                          std::int64_t size) const {
  const std::int64_t byte = ByteOf(next_);
  // Forward the skips read up to the byte before the match's last one;
  // backward down to the byte after the match's first one.
  if (forward_) return {byte, std::min(byte + size, target + length_ - 1)};
  return {std::max(target + 1, byte - size + 1), byte + 1};
}

// Long pieces go to the stretch's walkers; the windows then follow from its
// marks: each reload is at the first candidate past the window in hand.
void WindowTrace::Follow(std::span<const std::uint8_t> piece, std::int64_t piece_offset,
                         std::int64_t target) {
  const auto piece_end = piece_offset + static_cast<std::int64_t>(piece.size());
  const std::int64_t byte = ByteOf(next_);
  if (byte < piece_offset || byte >= piece_end) return;
  // The candidates whose bytes lie in the piece end here.
  const std::int64_t piece_limit = forward_ ? piece_end - length_ + 1 : 1 - piece_offset;
  const std::int64_t goal = Along(target);
  const std::int64_t first = next_;
  const std::int64_t count = std::min(goal, piece_limit) - first;
  if (count < kStretchMinimum) return FollowOneByOne(piece.data(), piece_offset, piece_limit, goal);
  const std::uint8_t* read = piece.data() + (byte - piece_offset);
  const std::int64_t exit =
      forward_ ? stretch_.Map(skip_, [read](std::uint32_t i) { return read[i]; }, count)
               : stretch_.Map(
                     skip_, [read](std::uint32_t i) { return *(read - static_cast<std::ptrdiff_t>(i)); },
                     count);
  for (;;) {
    const std::int64_t i = stretch_.NextAfter(limit_ - first);
    if (i >= count) break;
    ReloadAt(first + i);
  }
  next_ = first + exit;
}

// Between reloads the skips run in a tight loop over the piece; the loop
// stops at the first candidate past the window, past the piece or at the
// goal. A window always holds at least the candidate it was loaded for, so
// every pass moves on.
void WindowTrace::FollowOneByOne(const std::uint8_t* bytes, std::int64_t piece_offset,
                                 std::int64_t piece_limit, std::int64_t goal) {
  while (next_ < goal) {
    ReloadIfOutside();
    if (next_ >= piece_limit) return;
    const std::int64_t stop = std::min({goal, std::max(limit_, next_) + 1, piece_limit});
    next_ = forward_ ? RunSkips<1>(skip_, bytes, length_ - 1 - piece_offset, next_, stop)
                     : RunSkips<-1>(skip_, bytes, -piece_offset, next_, stop);
  }
}

void WindowTrace::Jump(std::int64_t target) {
  const std::int64_t goal = Along(target);
  while (next_ < goal) {
    ReloadIfOutside();
    next_ = std::min(goal, std::max(limit_, next_) + 1);
  }
}

std::int64_t WindowTrace::TopAt(std::int64_t target) {
  next_ = Along(target);
  ReloadIfOutside();
  return top_;
}

}  // namespace vorn

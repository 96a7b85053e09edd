// The candidates a Horspool skip chain visits over one stretch of the file,
// as one mark byte per position, found with several walkers at once.
//
// A chain is serial: each skip needs the byte the last one landed on, so one
// walker waits on two dependent loads per step. The stretch is cut into
// segments and a walker runs on each at the same time, all but the first
// from a guessed entry. Chains that meet stay together, and chains over the
// same bytes meet soon; so when the true chain (known at the end of the
// segment before) reaches a position the guessed walker visited, the rest of
// the segment is the walker's, and only the part before is walked again.
// When the two never meet, the whole segment is walked again: the result is
// exact either way.
//
// Positions are counted in the chain's direction from the stretch's start
// (index 0), so one class serves both scan directions.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vorn {

class ChainStretch {
 public:
  // Maps the chain over indexes 0 .. count - 1, entering at 0. byte_at(i)
  // is the byte whose skip moves the chain on from index i. Returns the
  // first index the chain reaches at or past count.
  template <class ByteAt>
  std::int64_t Map(const std::uint8_t* skip, ByteAt byte_at, std::int64_t count);

  // The lowest visited index above after, or count when there is none.
  std::int64_t NextAfter(std::int64_t after) const;

 private:
  // Eight walkers keep the processor's load units busy; more only add
  // segments to check.
  static constexpr int kWalkers = 8;
  bool Visited(std::int64_t i) const { return marks_[static_cast<std::size_t>(i)] != 0; }
  void Mark(std::int64_t i) { marks_[static_cast<std::size_t>(i)] = 1; }
  void Clear(std::int64_t from, std::int64_t to);

  // A byte per position, not a bit: a mark is then one store with no load.
  std::vector<std::uint8_t> marks_;
  std::int64_t count_ = 0;
};

template <class ByteAt>
std::int64_t ChainStretch::Map(const std::uint8_t* skip, ByteAt byte_at, std::int64_t count) {
  count_ = count;
  marks_.assign(static_cast<std::size_t>(count), 0);
  const std::int64_t segment = (count + kWalkers - 1) / kWalkers;
  // The walkers' positions in registers: 32-bit values, which the stores of
  // the marks cannot change.
  std::uint32_t at[kWalkers];
  std::uint32_t end[kWalkers];
  for (int k = 0; k < kWalkers; ++k) {
    at[k] = static_cast<std::uint32_t>(std::min(count, k * segment));
    end[k] = static_cast<std::uint32_t>(std::min(count, (k + 1) * segment));
  }
  // While every walker is more than a full round of longest skips short of
  // its end, all step together without a test; then each until its end.
  const std::int64_t longest = *std::max_element(skip, skip + 256);
  for (;;) {
    std::int64_t room = count;
    for (int k = 0; k < kWalkers; ++k) room = std::min<std::int64_t>(room, end[k] - at[k]);
    const std::int64_t rounds = room / longest;
    if (rounds == 0) break;
    for (std::int64_t r = 0; r < rounds; ++r) {
      for (int k = 0; k < kWalkers; ++k) {
        Mark(at[k]);
        at[k] += skip[byte_at(at[k])];
      }
    }
  }
  for (int k = 0; k < kWalkers; ++k) {
    while (at[k] < end[k]) {
      Mark(at[k]);
      at[k] += skip[byte_at(at[k])];
    }
  }
  // Segment by segment, the true chain enters where the one before left.
  std::int64_t entry = at[0];
  for (int k = 1; k < kWalkers; ++k) {
    const std::int64_t first = std::int64_t{k} * segment;
    const std::int64_t last = end[k];
    if (first >= last) break;
    std::int64_t meet = entry;
    while (meet < last && !Visited(meet)) meet += skip[byte_at(static_cast<std::uint32_t>(meet))];
    const bool met = meet < last;
    Clear(first, met ? meet : last);
    std::int64_t i = entry;
    for (; i < meet; i += skip[byte_at(static_cast<std::uint32_t>(i))]) Mark(i);
    entry = met ? at[k] : i;
  }
  return entry;
}

}  // namespace vorn

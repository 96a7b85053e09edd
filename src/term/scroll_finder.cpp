#include "term/scroll_finder.h"

#include <array>
#include <cstdint>
#include <cstdlib>

#include "term/renderer.h"

namespace vorn {
namespace {

constexpr int kMaxRows = 256;
// Moving rows costs about this many bytes (region, position, delete or
// insert, region back); a shift must save more cells than that.
constexpr int kShiftCost = 24;

// FNV-1a over a row's cells without its first and last column, where a
// screen keeps indicators that change as the rows move under them.
std::uint64_t RowHash(const Frame& f, int row, int cols) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (int c = 1; c + 1 < cols; ++c) {
    const Cell& cell = f.at(row, c);
    h = (h ^ cell.ch) * 0x100000001b3ULL;
    h = (h ^ cell.attr) * 0x100000001b3ULL;
  }
  return h;
}

int EqualCells(const Frame& a, int row_a, const Frame& b, int row_b, int cols) {
  int n = 0;
  for (int c = 0; c < cols; ++c) n += a.at(row_a, c) == b.at(row_b, c);
  return n;
}

struct Hashes {
  std::array<std::uint64_t, kMaxRows> target{}, shown{};
};

// The shift most changed rows would agree with: a changed target row votes
// for every distance to an old row that looks the same.
int LikeliestShift(const Hashes& h, int rows) {
  std::array<int, 2 * kMaxRows> votes{};
  for (int r = 0; r < rows; ++r) {
    if (h.target[r] == h.shown[r]) continue;
    for (int s = 0; s < rows; ++s) {
      if (s != r && h.shown[s] == h.target[r]) ++votes[static_cast<size_t>(s - r + kMaxRows)];
    }
  }
  int best = 0, best_votes = 0;
  for (int d = 1; d < rows; ++d) {
    for (int shift : {d, -d}) {  // the nearer shift wins a tie
      const int v = votes[static_cast<size_t>(shift + kMaxRows)];
      if (v > best_votes) best = shift, best_votes = v;
    }
  }
  return best;
}

// The band of rows that gains most from moving by `shift`: the largest sum
// of (cells equal after the move - cells equal in place) over consecutive
// target rows, less what the rows that come free lose.
RowShift BestBand(const Frame& target, const Frame& shown, int rows, int cols, int shift,
                  const std::array<int, kMaxRows>& in_place) {
  const int first = shift > 0 ? 0 : -shift;
  const int last = shift > 0 ? rows - 1 - shift : rows - 1;
  int best_gain = 0, best_a = 0, best_b = -1;
  int sum = 0, start = first;
  for (int r = first; r <= last; ++r) {
    const int gain = EqualCells(target, r, shown, r + shift, cols) - in_place[static_cast<size_t>(r)];
    if (sum <= 0) sum = 0, start = r;
    sum += gain;
    if (sum > best_gain) best_gain = sum, best_a = start, best_b = r;
  }
  if (best_b < best_a) return {};
  RowShift band{shift > 0 ? best_a : best_a + shift, shift > 0 ? best_b + shift : best_b, shift};
  for (int i = 0; i < band.exposed_count(); ++i) best_gain -= in_place[static_cast<size_t>(band.exposed_first() + i)];
  return best_gain > kShiftCost ? band : RowShift{};
}

}  // namespace

RowShift FindRowShift(const Frame& target, const Frame& shown, int rows, int cols) {
  if (rows < 2 || rows > kMaxRows || cols < 1) return {};
  Hashes h;
  for (int r = 0; r < rows; ++r) {
    h.target[static_cast<size_t>(r)] = RowHash(target, r, cols);
    h.shown[static_cast<size_t>(r)] = RowHash(shown, r, cols);
  }
  const int shift = LikeliestShift(h, rows);
  if (shift == 0) return {};
  std::array<int, kMaxRows> in_place{};
  for (int r = 0; r < rows; ++r) in_place[static_cast<size_t>(r)] = EqualCells(target, r, shown, r, cols);
  return BestBand(target, shown, rows, cols, shift, in_place);
}

}  // namespace vorn

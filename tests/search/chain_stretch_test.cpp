// The walkers of a stretch visit exactly the candidates one walker visits
// alone, whether their chains meet early, late or never.
#include "search/chain_stretch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace vorn {
namespace {

// The candidates one walker visits from 0, and where it leaves.
std::vector<bool> WalkAlone(const std::uint8_t* skip, const std::vector<std::uint8_t>& bytes,
                            std::int64_t count, std::int64_t& exit) {
  std::vector<bool> visited(static_cast<std::size_t>(count), false);
  std::int64_t i = 0;
  for (; i < count; i += skip[bytes[static_cast<std::size_t>(i)]]) visited[static_cast<std::size_t>(i)] = true;
  exit = i;
  return visited;
}

TEST(ChainStretch, VisitsWhatOneWalkerVisits) {
  std::mt19937 random(5);
  for (int round = 0; round < 400; ++round) {
    // Skips of 1 .. length; with skips all equal the guessed chains never
    // meet the true one, with small ones they meet at once.
    const int length = 1 + static_cast<int>(random() % 20);
    std::uint8_t skip[256];
    const int kind = round % 4;
    for (int b = 0; b < 256; ++b) {
      skip[b] = static_cast<std::uint8_t>(kind == 0 ? length : 1 + random() % length);
    }
    const std::int64_t count = 1 + static_cast<std::int64_t>(random() % (round % 10 == 0 ? 300000 : 5000));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) + 20);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(kind == 3 ? random() % 3 : random());
    std::int64_t want_exit = 0;
    const std::vector<bool> want = WalkAlone(skip, bytes, count, want_exit);
    ChainStretch stretch;
    const std::int64_t exit =
        stretch.Map(skip, [&](std::uint32_t i) { return bytes[i]; }, count);
    ASSERT_EQ(exit, want_exit) << "round " << round;
    std::int64_t expected_next = -1;
    for (std::int64_t i = -1; i < count; i = expected_next) {
      expected_next = i + 1;
      while (expected_next < count && !want[static_cast<std::size_t>(expected_next)]) ++expected_next;
      ASSERT_EQ(stretch.NextAfter(i), expected_next) << "round " << round << " after " << i;
    }
  }
}

}  // namespace
}  // namespace vorn

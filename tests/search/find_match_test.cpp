// The pure scan: every kernel finds the same first match as a naive search,
// at every length and alignment, exactly and through the upper-case table.
#include "search/find_match.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "search/scan_pattern.h"
#include "search/upper_case_table.h"

namespace vorn {
namespace {

constexpr ScanKernel kKernels[] = {ScanKernel::kPortable, ScanKernel::kSse2, ScanKernel::kAvx2};

const char* Name(ScanKernel kernel) {
  switch (kernel) {
    case ScanKernel::kPortable: return "portable";
    case ScanKernel::kSse2: return "sse2";
    case ScanKernel::kAvx2: return "avx2";
  }
  return "?";
}

std::size_t Naive(const std::vector<std::uint8_t>& data, const std::vector<std::uint8_t>& pattern, bool folded,
                  bool backward) {
  if (data.size() < pattern.size()) return kNoMatch;
  const std::size_t starts = data.size() - pattern.size() + 1;
  for (std::size_t n = 0; n < starts; ++n) {
    const std::size_t at = backward ? starts - 1 - n : n;
    bool match = true;
    for (std::size_t i = 0; i < pattern.size() && match; ++i) {
      const std::uint8_t byte = folded ? kUpperCaseTable[data[at + i]] : data[at + i];
      match = byte == pattern[i];
    }
    if (match) return at;
  }
  return kNoMatch;
}

// Lengths around each register width, patterns placed at every position:
// the overlapping last register and the first one of a backward scan drop
// exactly the lanes already tested.
#if defined(__x86_64__)
// The program asks the processor itself, when a search first runs, rather
// than through the compiler's check that runs at every start.
TEST(FindMatch, TheAvx2LoopRunsWhereTheCompilersCheckFindsIt) {
  EXPECT_EQ(KernelAvailable(ScanKernel::kAvx2), __builtin_cpu_supports("avx2") != 0);
}
#endif

TEST(FindMatch, EveryKernelAgreesWithNaiveSearch) {
  std::mt19937 random(7);
  constexpr std::uint8_t kBytes[] = {'x', 'X', 'y', 0xA5, 0x85, 0xF1, 0};
  int found = 0;
  for (int round = 0; round < 3000; ++round) {
    const std::size_t size = random() % (round % 10 == 0 ? 400 : 100);
    const std::size_t kinds = 1 + random() % std::size(kBytes);
    std::vector<std::uint8_t> data(size);
    for (auto& byte : data) byte = kBytes[random() % kinds];
    const std::size_t length = 1 + random() % kMaxPatternLength;
    std::vector<std::uint8_t> pattern(length);
    for (auto& byte : pattern) byte = kBytes[random() % kinds];
    const bool folded = random() % 2 == 0;
    if (folded) {
      for (auto& byte : pattern) byte = kUpperCaseTable[byte];
    }
    const ScanPattern prepared = PrepareScan(pattern, folded ? Comparison::kFolded : Comparison::kExact);
    const std::size_t forward = Naive(data, pattern, folded, false);
    const std::size_t backward = Naive(data, pattern, folded, true);
    found += forward != kNoMatch;
    for (const ScanKernel kernel : kKernels) {
      if (!KernelAvailable(kernel)) continue;
      ASSERT_EQ(FindForward(prepared, data, kernel), forward)
          << Name(kernel) << " round " << round << " size " << size << " length " << length;
      ASSERT_EQ(FindBackward(prepared, data, kernel), backward)
          << Name(kernel) << " round " << round << " size " << size << " length " << length;
    }
  }
  EXPECT_GT(found, 700);
}

// One match, moved over every position of a range that spans several
// registers, with blanks that agree with one probe byte all around it.
TEST(FindMatch, FindsALoneMatchAtEveryPosition) {
  const std::vector<std::uint8_t> pattern = {'n', 'e', 'e', 'd', 'l', 'e'};
  const ScanPattern prepared = PrepareScan(pattern, Comparison::kExact);
  for (std::size_t size = 6; size < 140; ++size) {
    for (std::size_t at = 0; at + pattern.size() <= size; ++at) {
      std::vector<std::uint8_t> data(size, 'e');
      std::copy(pattern.begin(), pattern.end(), data.begin() + at);
      for (const ScanKernel kernel : kKernels) {
        if (!KernelAvailable(kernel)) continue;
        ASSERT_EQ(FindForward(prepared, data, kernel), at) << Name(kernel) << " size " << size;
        ASSERT_EQ(FindBackward(prepared, data, kernel), at) << Name(kernel) << " size " << size;
      }
    }
  }
}

TEST(FindMatch, FoldedScanMapsFileBytesOnly) {
  // abc folds to ABC and finds ABC and aBc; exactly, abc finds only itself.
  const std::vector<std::uint8_t> folded = {'A', 'B', 'C'};
  const std::vector<std::uint8_t> exact = {'a', 'b', 'c'};
  const std::vector<std::uint8_t> data = {'x', 'A', 'B', 'C', 'a', 'B', 'c', 'a', 'b', 'c'};
  const ScanPattern fold = PrepareScan(folded, Comparison::kFolded);
  const ScanPattern same = PrepareScan(exact, Comparison::kExact);
  EXPECT_EQ(FindForward(fold, data), 1u);
  EXPECT_EQ(FindBackward(fold, data), 7u);
  EXPECT_EQ(FindForward(same, data), 7u);
  EXPECT_EQ(FindBackward(same, {data.data(), 9}), kNoMatch);
}

TEST(FindMatch, CodePage866LettersFoldToTheirCapitals) {
  // Lower-case a (A0) and ya (EF) find the capitals 80 and 9F; io (F1) has no
  // capital in the table and finds only itself.
  const std::vector<std::uint8_t> data = {0x20, 0x80, 0x9F, 0xF0, 0x20, 0xF1};
  const std::uint8_t a_ya[] = {kUpperCaseTable[0xA0], kUpperCaseTable[0xEF]};
  EXPECT_EQ(FindForward(PrepareScan(a_ya, Comparison::kFolded), data), 1u);
  const std::uint8_t io[] = {kUpperCaseTable[0xF1]};
  EXPECT_EQ(FindForward(PrepareScan(io, Comparison::kFolded), data), 5u);
  const std::uint8_t capital_io[] = {0xF0};
  EXPECT_EQ(FindForward(PrepareScan(capital_io, Comparison::kFolded), data), 3u);
  const std::uint8_t exact_a[] = {0xA0};
  EXPECT_EQ(FindForward(PrepareScan(exact_a, Comparison::kExact), data), kNoMatch);
}

TEST(FindMatch, AFoldedLowerCaseLetterNeverMatches) {
  // No file byte maps to 'a', so a folded pattern holding it (a record read
  // from a file can hold any bytes) matches nothing, not even "a".
  const std::uint8_t pattern[] = {'a'};
  const ScanPattern prepared = PrepareScan(pattern, Comparison::kFolded);
  EXPECT_FALSE(prepared.can_match);
  const std::vector<std::uint8_t> data(100, 'a');
  EXPECT_EQ(FindForward(prepared, data), kNoMatch);
  EXPECT_EQ(FindBackward(prepared, data), kNoMatch);
}

TEST(FindMatch, RangeShorterThanThePatternHoldsNoMatch) {
  const std::uint8_t pattern[] = {'a', 'b'};
  const ScanPattern prepared = PrepareScan(pattern, Comparison::kExact);
  const std::uint8_t one[] = {'a'};
  EXPECT_EQ(FindForward(prepared, one), kNoMatch);
  EXPECT_EQ(FindBackward(prepared, {one, 0}), kNoMatch);
}

// The skip tables are the window scan's: forward, the last position of each
// byte before the pattern's last one; backward, the first position from 1 on.
TEST(ScanPattern, SkipTablesFollowTheLastAndFirstPositions) {
  const std::uint8_t pattern[] = {'a', 'b', 'a', 'c'};
  const ScanPattern exact = PrepareScan(pattern, Comparison::kExact);
  EXPECT_EQ(exact.forward_skip['a'], 1);  // position 2
  EXPECT_EQ(exact.forward_skip['b'], 2);
  EXPECT_EQ(exact.forward_skip['c'], 4);  // the last position stays out
  EXPECT_EQ(exact.forward_skip['z'], 4);
  EXPECT_EQ(exact.backward_skip['a'], 2);  // position 0 stays out
  EXPECT_EQ(exact.backward_skip['b'], 1);
  EXPECT_EQ(exact.backward_skip['c'], 3);
  EXPECT_EQ(exact.backward_skip['z'], 4);
  // Folded, a file byte skips as its upper-case form does.
  const std::uint8_t upper[] = {'A', 'B', 'A', 'C'};
  const ScanPattern folded = PrepareScan(upper, Comparison::kFolded);
  EXPECT_EQ(folded.forward_skip['a'], 1);
  EXPECT_EQ(folded.forward_skip['A'], 1);
  EXPECT_EQ(folded.backward_skip['b'], 1);
}

}  // namespace
}  // namespace vorn

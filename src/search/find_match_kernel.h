// The vector scan loops, written once for any register width. Included only
// by find_match.cpp (SSE2) and find_match_avx2.cpp (AVX2, inside a region
// compiled for it); everything here has internal linkage so that the two
// builds never meet at link time.
//
// V gives: Reg, kWidth, Load (unaligned), Splat, Equal, Or, And, Bits (one
// bit per byte lane, lane 0 in bit 0).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "search/find_match.h"
#include "search/scan_pattern.h"

namespace vorn {
namespace {

// How a probe byte is tested: kOne, one file byte matches it; kCase, two
// that differ in one bit only (a letter and its capital, 'a' and 'A', or code
// page 866 a and A), tested as one with that bit set; kTwo, any two.
enum class ProbeTest { kOne, kCase, kTwo };

template <class V, ProbeTest kTest>
struct Probes {
  using Reg = typename V::Reg;
  Reg rare0, rare1, second0, second1;
  const std::uint8_t* rare_at;
  const std::uint8_t* second_at;

  Probes(const ScanPattern& pattern, const std::uint8_t* data)
      : rare_at(data + pattern.rare.index), second_at(data + pattern.second.index) {
    const auto& rare = pattern.rare.values;
    const auto& second = pattern.second.values;
    if constexpr (kTest == ProbeTest::kCase) {
      // rare1 and second1 hold the bit, rare0 and second0 the byte with it.
      rare1 = V::Splat(static_cast<std::uint8_t>(rare[0] ^ rare[1]));
      second1 = V::Splat(static_cast<std::uint8_t>(second[0] ^ second[1]));
      rare0 = V::Splat(static_cast<std::uint8_t>(rare[0] | rare[1]));
      second0 = V::Splat(static_cast<std::uint8_t>(second[0] | second[1]));
    } else {
      rare0 = V::Splat(rare[0]), rare1 = V::Splat(rare[1]);
      second0 = V::Splat(second[0]), second1 = V::Splat(second[1]);
    }
  }

  // Lanes of the starts i .. i + kWidth - 1 where both probe bytes agree.
  Reg Candidates(std::size_t i) const {
    const Reg rare = V::Load(rare_at + i);
    const Reg second = V::Load(second_at + i);
    if constexpr (kTest == ProbeTest::kOne) {
      return V::And(V::Equal(rare, rare0), V::Equal(second, second0));
    } else if constexpr (kTest == ProbeTest::kCase) {
      return V::And(V::Equal(V::Or(rare, rare1), rare0), V::Equal(V::Or(second, second1), second0));
    } else {
      return V::And(V::Or(V::Equal(rare, rare0), V::Equal(rare, rare1)),
                    V::Or(V::Equal(second, second0), V::Equal(second, second1)));
    }
  }
};

// The lowest start among the bits (starts base + bit) that really matches.
inline std::size_t LowestMatch(const ScanPattern& pattern, const std::uint8_t* data, std::size_t base,
                               std::uint32_t bits) {
  for (; bits != 0; bits &= bits - 1) {
    const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(bits));
    if (MatchesAt(pattern, data + at)) return at;
  }
  return kNoMatch;
}

inline std::size_t HighestMatch(const ScanPattern& pattern, const std::uint8_t* data, std::size_t base,
                                std::uint32_t bits) {
  while (bits != 0) {
    const int lane = std::bit_width(bits) - 1;
    const std::size_t at = base + static_cast<std::size_t>(lane);
    if (MatchesAt(pattern, data + at)) return at;
    bits &= ~(std::uint32_t{1} << lane);
  }
  return kNoMatch;
}

// starts: how many start positions data offers (data holds starts + length
// - 1 bytes); at least V::kWidth. Two registers per step, tested together,
// keep the loop on the filter alone while nothing agrees.
template <class V, ProbeTest kTest>
std::size_t VectorForward(const ScanPattern& pattern, const std::uint8_t* data, std::size_t starts) {
  constexpr std::size_t kWidth = V::kWidth;
  const Probes<V, kTest> probes(pattern, data);
  std::size_t i = 0;
  for (; i + 2 * kWidth <= starts; i += 2 * kWidth) {
    const typename V::Reg low = probes.Candidates(i);
    const typename V::Reg high = probes.Candidates(i + kWidth);
    if (V::Bits(V::Or(low, high)) == 0) continue;
    std::size_t at = LowestMatch(pattern, data, i, V::Bits(low));
    if (at == kNoMatch) at = LowestMatch(pattern, data, i + kWidth, V::Bits(high));
    if (at != kNoMatch) return at;
  }
  for (; i + kWidth <= starts; i += kWidth) {
    const std::size_t at = LowestMatch(pattern, data, i, V::Bits(probes.Candidates(i)));
    if (at != kNoMatch) return at;
  }
  if (i == starts) return kNoMatch;
  // The last register overlaps the starts already tested; their lanes are dropped.
  const std::size_t last = starts - kWidth;
  const std::uint32_t bits = V::Bits(probes.Candidates(last)) >> (i - last) << (i - last);
  return LowestMatch(pattern, data, last, bits);
}

template <class V, ProbeTest kTest>
std::size_t VectorBackward(const ScanPattern& pattern, const std::uint8_t* data, std::size_t starts) {
  constexpr std::size_t kWidth = V::kWidth;
  const Probes<V, kTest> probes(pattern, data);
  std::size_t i = starts;  // starts i and above are tested
  while (i >= 2 * kWidth) {
    i -= 2 * kWidth;
    const typename V::Reg low = probes.Candidates(i);
    const typename V::Reg high = probes.Candidates(i + kWidth);
    if (V::Bits(V::Or(low, high)) == 0) continue;
    std::size_t at = HighestMatch(pattern, data, i + kWidth, V::Bits(high));
    if (at == kNoMatch) at = HighestMatch(pattern, data, i, V::Bits(low));
    if (at != kNoMatch) return at;
  }
  while (i >= kWidth) {
    i -= kWidth;
    const std::size_t at = HighestMatch(pattern, data, i, V::Bits(probes.Candidates(i)));
    if (at != kNoMatch) return at;
  }
  if (i == 0) return kNoMatch;
  // The first register overlaps the starts already tested; keep lanes below i.
  const std::uint32_t keep = static_cast<std::uint32_t>((std::uint64_t{1} << i) - 1);
  return HighestMatch(pattern, data, 0, V::Bits(probes.Candidates(0)) & keep);
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// The cheapest test that holds for both probes.
inline ProbeTest TestFor(const ScanPattern& pattern) {
  const auto differ = [](const ProbeByte& probe) { return static_cast<unsigned>(probe.values[0] ^ probe.values[1]); };
  const unsigned rare = differ(pattern.rare);
  const unsigned second = differ(pattern.second);
  if (rare == 0 && second == 0) return ProbeTest::kOne;
  if (std::popcount(rare) <= 1 && std::popcount(second) <= 1) return ProbeTest::kCase;
  return ProbeTest::kTwo;
}

template <class V, ProbeTest kTest>
std::size_t VectorFind(const ScanPattern& pattern, const std::uint8_t* data, std::size_t starts, bool backward) {
  return backward ? VectorBackward<V, kTest>(pattern, data, starts) : VectorForward<V, kTest>(pattern, data, starts);
}

// The first match in the direction asked, with the probe test the pattern needs.
template <class V>
std::size_t VectorFind(const ScanPattern& pattern, const std::uint8_t* data, std::size_t starts, bool backward) {
  switch (TestFor(pattern)) {
    case ProbeTest::kOne: return VectorFind<V, ProbeTest::kOne>(pattern, data, starts, backward);
    case ProbeTest::kCase: return VectorFind<V, ProbeTest::kCase>(pattern, data, starts, backward);
    case ProbeTest::kTwo: break;
  }
  return VectorFind<V, ProbeTest::kTwo>(pattern, data, starts, backward);
}

}  // namespace
}  // namespace vorn

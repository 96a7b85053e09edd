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

template <class V>
struct Probes {
  typename V::Reg rare0, rare1, second0, second1;
  const std::uint8_t* rare_at;
  const std::uint8_t* second_at;
};

template <class V>
Probes<V> MakeProbes(const ScanPattern& pattern, const std::uint8_t* data) {
  return {V::Splat(pattern.rare.values[0]),   V::Splat(pattern.rare.values[1]),
          V::Splat(pattern.second.values[0]), V::Splat(pattern.second.values[1]),
          data + pattern.rare.index,          data + pattern.second.index};
}

// Lanes of the starts i .. i + kWidth - 1 where both probe bytes agree.
template <class V>
typename V::Reg Candidates(const Probes<V>& probes, std::size_t i) {
  const typename V::Reg rare = V::Load(probes.rare_at + i);
  const typename V::Reg second = V::Load(probes.second_at + i);
  return V::And(V::Or(V::Equal(rare, probes.rare0), V::Equal(rare, probes.rare1)),
                V::Or(V::Equal(second, probes.second0), V::Equal(second, probes.second1)));
}

// The lowest start among the bits (starts base + bit) that really matches.
inline std::size_t LowestMatch(const ScanPattern& pattern, const std::uint8_t* data,
                               std::size_t base, std::uint32_t bits) {
  for (; bits != 0; bits &= bits - 1) {
    const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(bits));
    if (MatchesAt(pattern, data + at)) return at;
  }
  return kNoMatch;
}

inline std::size_t HighestMatch(const ScanPattern& pattern, const std::uint8_t* data,
                                std::size_t base, std::uint32_t bits) {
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
template <class V>
std::size_t VectorForward(const ScanPattern& pattern, const std::uint8_t* data,
                          std::size_t starts) {
  constexpr std::size_t kWidth = V::kWidth;
  const Probes<V> probes = MakeProbes<V>(pattern, data);
  std::size_t i = 0;
  for (; i + 2 * kWidth <= starts; i += 2 * kWidth) {
    const typename V::Reg low = Candidates(probes, i);
    const typename V::Reg high = Candidates(probes, i + kWidth);
    if (V::Bits(V::Or(low, high)) == 0) continue;
    std::size_t at = LowestMatch(pattern, data, i, V::Bits(low));
    if (at == kNoMatch) at = LowestMatch(pattern, data, i + kWidth, V::Bits(high));
    if (at != kNoMatch) return at;
  }
  for (; i + kWidth <= starts; i += kWidth) {
    const std::size_t at = LowestMatch(pattern, data, i, V::Bits(Candidates(probes, i)));
    if (at != kNoMatch) return at;
  }
  if (i == starts) return kNoMatch;
  // The last register overlaps the starts already tested; their lanes are dropped.
  const std::size_t last = starts - kWidth;
  const std::uint32_t bits = V::Bits(Candidates(probes, last)) >> (i - last) << (i - last);
  return LowestMatch(pattern, data, last, bits);
}

template <class V>
std::size_t VectorBackward(const ScanPattern& pattern, const std::uint8_t* data,
                           std::size_t starts) {
  constexpr std::size_t kWidth = V::kWidth;
  const Probes<V> probes = MakeProbes<V>(pattern, data);
  std::size_t i = starts;  // starts i and above are tested
  while (i >= 2 * kWidth) {
    i -= 2 * kWidth;
    const typename V::Reg low = Candidates(probes, i);
    const typename V::Reg high = Candidates(probes, i + kWidth);
    if (V::Bits(V::Or(low, high)) == 0) continue;
    std::size_t at = HighestMatch(pattern, data, i + kWidth, V::Bits(high));
    if (at == kNoMatch) at = HighestMatch(pattern, data, i, V::Bits(low));
    if (at != kNoMatch) return at;
  }
  while (i >= kWidth) {
    i -= kWidth;
    const std::size_t at = HighestMatch(pattern, data, i, V::Bits(Candidates(probes, i)));
    if (at != kNoMatch) return at;
  }
  if (i == 0) return kNoMatch;
  // The first register overlaps the starts already tested; keep lanes below i.
  const std::uint32_t keep = static_cast<std::uint32_t>((std::uint64_t{1} << i) - 1);
  return HighestMatch(pattern, data, 0, V::Bits(Candidates(probes, 0)) & keep);
}

}  // namespace
}  // namespace vorn

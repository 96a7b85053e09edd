// The vector scan loops compiled for AVX2 inside a target region, so that
// the rest of the program keeps running on processors without it. Every
// header is included before the region: only the loops themselves carry the
// AVX2 code.
#include "search/find_match_avx2.h"

#include <bit>
#include <cstddef>
#include <cstdint>

#include "search/find_match.h"
#include "search/scan_pattern.h"

#if defined(__x86_64__)
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "search/find_match_kernel.h"

namespace vorn {
namespace {

struct Avx2 {
  using Reg = __m256i;
  static constexpr std::size_t kWidth = kAvx2Width;
  static Reg Load(const std::uint8_t* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }
  static Reg Splat(std::uint8_t byte) { return _mm256_set1_epi8(static_cast<char>(byte)); }
  static Reg Equal(Reg a, Reg b) { return _mm256_cmpeq_epi8(a, b); }
  static Reg Or(Reg a, Reg b) { return _mm256_or_si256(a, b); }
  static Reg And(Reg a, Reg b) { return _mm256_and_si256(a, b); }
  static std::uint32_t Bits(Reg a) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(a)); }
};

}  // namespace

std::size_t Avx2Find(const ScanPattern& pattern, const std::uint8_t* data, std::size_t starts, bool backward) {
  return VectorFind<Avx2>(pattern, data, starts, backward);
}

}  // namespace vorn

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif  // __x86_64__

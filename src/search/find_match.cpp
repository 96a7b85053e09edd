// Choosing the scan loop, the portable loop, and the SSE2 build of the
// vector loops (every x86-64 processor has SSE2).
#include "search/find_match.h"

#include "search/find_match_avx2.h"
#include "search/find_match_kernel.h"

#if defined(__x86_64__)
#include <cpuid.h>
#include <emmintrin.h>
#endif

namespace vorn {
namespace {

bool ProbesAgree(const ScanPattern& pattern, const std::uint8_t* at) {
  const std::uint8_t rare = at[pattern.rare.index];
  const std::uint8_t second = at[pattern.second.index];
  return (rare == pattern.rare.values[0] || rare == pattern.rare.values[1]) &&
         (second == pattern.second.values[0] || second == pattern.second.values[1]);
}

std::size_t PortableFind(const ScanPattern& pattern, const std::uint8_t* data, std::size_t starts, bool backward) {
  for (std::size_t n = 0; n < starts; ++n) {
    const std::size_t i = backward ? starts - 1 - n : n;
    if (ProbesAgree(pattern, data + i) && MatchesAt(pattern, data + i)) return i;
  }
  return kNoMatch;
}

#if defined(__x86_64__)
struct Sse2 {
  using Reg = __m128i;
  static constexpr std::size_t kWidth = 16;
  static Reg Load(const std::uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
  static Reg Splat(std::uint8_t byte) { return _mm_set1_epi8(static_cast<char>(byte)); }
  static Reg Equal(Reg a, Reg b) { return _mm_cmpeq_epi8(a, b); }
  static Reg Or(Reg a, Reg b) { return _mm_or_si128(a, b); }
  static Reg And(Reg a, Reg b) { return _mm_and_si128(a, b); }
  static std::uint32_t Bits(Reg a) { return static_cast<std::uint32_t>(_mm_movemask_epi8(a)); }
};

// Asked of the processor when a search first needs it rather than at every
// start, as the compiler's own check would: each CPUID leaves a virtual
// machine for its host, which takes tens of microseconds.
bool AskAvx2() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
  constexpr unsigned kOsSavesRegisters = 1u << 27, kAvx = 1u << 28;
  if ((ecx & kOsSavesRegisters) == 0 || (ecx & kAvx) == 0) return false;
  // The system must save the YMM registers (XCR0 bits 1 and 2).
  unsigned xcr0_low = 0, xcr0_high = 0;
  __asm__("xgetbv" : "=a"(xcr0_low), "=d"(xcr0_high) : "c"(0));
  if ((xcr0_low & 0x6) != 0x6) return false;
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return false;
  constexpr unsigned kAvx2 = 1u << 5;
  return (ebx & kAvx2) != 0;
}

bool HasAvx2() {
  static const bool has = AskAvx2();
  return has;
}
#endif

ScanKernel BestKernel() {
#if defined(__x86_64__)
  return HasAvx2() ? ScanKernel::kAvx2 : ScanKernel::kSse2;
#else
  return ScanKernel::kPortable;
#endif
}

// How many starts data offers, 0 when it is shorter than the pattern or
// nothing can match.
std::size_t StartsIn(const ScanPattern& pattern, std::span<const std::uint8_t> data) {
  const auto length = static_cast<std::size_t>(pattern.length);
  if (!pattern.can_match || data.size() < length) return 0;
  return data.size() - length + 1;
}

std::size_t Find(const ScanPattern& pattern, std::span<const std::uint8_t> data, ScanKernel kernel, bool backward) {
  const std::size_t starts = StartsIn(pattern, data);
  if (starts == 0) return kNoMatch;
#if defined(__x86_64__)
  if (kernel == ScanKernel::kAvx2 && starts >= kAvx2Width) {
    return Avx2Find(pattern, data.data(), starts, backward);
  }
  if (kernel != ScanKernel::kPortable && starts >= Sse2::kWidth) {
    return VectorFind<Sse2>(pattern, data.data(), starts, backward);
  }
#endif
  return PortableFind(pattern, data.data(), starts, backward);
}

}  // namespace

bool KernelAvailable(ScanKernel kernel) {
  switch (kernel) {
    case ScanKernel::kPortable: return true;
#if defined(__x86_64__)
    case ScanKernel::kSse2: return true;
    case ScanKernel::kAvx2: return HasAvx2();
#else
    default: return false;
#endif
  }
  return false;
}

std::size_t FindForward(const ScanPattern& pattern, std::span<const std::uint8_t> data, ScanKernel kernel) {
  return Find(pattern, data, kernel, false);
}

std::size_t FindBackward(const ScanPattern& pattern, std::span<const std::uint8_t> data, ScanKernel kernel) {
  return Find(pattern, data, kernel, true);
}

std::size_t FindForward(const ScanPattern& pattern, std::span<const std::uint8_t> data) {
  return FindForward(pattern, data, BestKernel());
}

std::size_t FindBackward(const ScanPattern& pattern, std::span<const std::uint8_t> data) {
  return FindBackward(pattern, data, BestKernel());
}

}  // namespace vorn

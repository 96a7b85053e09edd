// The AVX2 build of the vector scan loops; called only when the processor
// has AVX2. starts (how many start positions data offers) is at least
// kAvx2Width.
#pragma once

#include <cstddef>
#include <cstdint>

#include "search/scan_pattern.h"

namespace vorn {

#if defined(__x86_64__)
inline constexpr std::size_t kAvx2Width = 32;
std::size_t Avx2Find(const ScanPattern& pattern, const std::uint8_t* data, std::size_t starts, bool backward);
#endif

}  // namespace vorn

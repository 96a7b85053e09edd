// The pure scan: the first match of a prepared pattern in a byte range,
// forwards (lowest start) or backwards (highest start). Vector filters test
// two pattern positions for 16 or 32 starts at once and check the whole
// pattern only where both agree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "search/scan_pattern.h"

namespace vorn {

inline constexpr std::size_t kNoMatch = static_cast<std::size_t>(-1);

// The lowest i with the pattern matching data[i .. i + length - 1], or kNoMatch.
std::size_t FindForward(const ScanPattern& pattern, std::span<const std::uint8_t> data);
// The highest such i, or kNoMatch.
std::size_t FindBackward(const ScanPattern& pattern, std::span<const std::uint8_t> data);

// The instruction sets the scan can use; FindForward and FindBackward take
// the widest the processor has. Tests and benchmarks name one.
enum class ScanKernel { kPortable, kSse2, kAvx2 };
bool KernelAvailable(ScanKernel kernel);
std::size_t FindForward(const ScanPattern& pattern, std::span<const std::uint8_t> data, ScanKernel kernel);
std::size_t FindBackward(const ScanPattern& pattern, std::span<const std::uint8_t> data, ScanKernel kernel);

}  // namespace vorn

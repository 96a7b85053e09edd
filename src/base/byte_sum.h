// The 8-bit sum the program's files are checked with: a file's check byte is
// chosen so that the sum of the bytes it covers is 0.
#pragma once

#include <cstdint>
#include <numeric>
#include <span>

namespace vorn {

constexpr std::uint8_t ByteSum(std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0u));
}

// The check byte that makes the sum of bytes (which holds it as 0) come to 0.
constexpr std::uint8_t CheckByteFor(std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint8_t>(0x100 - ByteSum(bytes));
}

}  // namespace vorn

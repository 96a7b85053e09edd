// Reading and writing little-endian numbers in byte buffers, one byte at a
// time, so that a file layout comes out the same whatever the host's byte
// order and the compiler's struct padding.
#pragma once

#include <cstdint>

namespace vorn {

constexpr std::uint16_t LoadLittle16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

constexpr std::uint32_t LoadLittle32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(LoadLittle16(bytes)) |
         static_cast<std::uint32_t>(LoadLittle16(bytes + 2)) << 16;
}

constexpr void StoreLittle16(std::uint8_t* bytes, std::uint16_t value) {
  bytes[0] = static_cast<std::uint8_t>(value);
  bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr void StoreLittle32(std::uint8_t* bytes, std::uint32_t value) {
  StoreLittle16(bytes, static_cast<std::uint16_t>(value));
  StoreLittle16(bytes + 2, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace vorn

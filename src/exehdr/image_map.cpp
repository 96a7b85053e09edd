#include "exehdr/image_map.h"

namespace vorn::exehdr {

std::optional<std::uint64_t> FileOffsetOf(const ImageMap& map, std::uint64_t address) {
  for (const ImageRange& range : map.ranges) {
    if (address < range.address) continue;
    const std::uint64_t delta = address - range.address;
    if (delta >= range.file_size || delta >= range.memory_size) continue;
    if (range.file_offset >= map.file_length || delta >= map.file_length - range.file_offset) continue;
    return range.file_offset + delta;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> AddressOf(const ImageMap& map, std::uint64_t offset) {
  for (const ImageRange& range : map.ranges) {
    if (offset < range.file_offset) continue;
    const std::uint64_t delta = offset - range.file_offset;
    if (delta >= range.file_size || delta >= range.memory_size) continue;
    return range.address + delta;
  }
  return std::nullopt;
}

bool InImage(const ImageMap& map, std::uint64_t address) {
  for (const ImageRange& range : map.ranges) {
    if (address >= range.address && address - range.address < range.memory_size) return true;
  }
  return false;
}

}  // namespace vorn::exehdr

// The map between file offsets and the virtual addresses a program is loaded
// at: one range for each loaded segment (ELF) or section (PE, with its
// headers). A range may be longer in memory than in the file (zero-filled
// data); only the bytes the file holds have an offset.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vorn::exehdr {

struct ImageRange {
  std::uint64_t address = 0;
  std::uint64_t memory_size = 0;
  std::uint64_t file_offset = 0;
  std::uint64_t file_size = 0;

  bool operator==(const ImageRange&) const = default;
};

struct ImageMap {
  std::vector<ImageRange> ranges;
  std::uint64_t file_length = 0;
};

// The file offset that holds the byte loaded at address: none when no range
// takes the address from the file, or the offset lies at or past the file's
// end (a header that lies).
std::optional<std::uint64_t> FileOffsetOf(const ImageMap& map, std::uint64_t address);

// The address the byte at a file offset is loaded at: none when no range
// loads it.
std::optional<std::uint64_t> AddressOf(const ImageMap& map, std::uint64_t offset);

// Whether the program's memory holds the address at all, from the file or
// zero-filled.
bool InImage(const ImageMap& map, std::uint64_t address);

}  // namespace vorn::exehdr

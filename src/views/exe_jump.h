// Where the ELF and PE views' jumps land: a file offset inside the file, or
// a message that it lies outside.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "exehdr/image_map.h"

namespace vorn {

class Console;

// What a header view ends with: the new current offset (kNoOffset when the
// cursor stays), and whether the Code view is to show it (the Entry key).
struct HeaderJump {
  std::uint32_t offset = 0xFFFFFFFF;
  bool to_code = false;
};

inline constexpr const char* kOutsideFile = "Offset outside the file";
inline constexpr const char* kEntryOutsideFile = "Entry point outside the file";

// The offset when it lies inside a file of length bytes; otherwise shows
// kOutsideFile and gives none.
std::optional<std::uint32_t> OffsetInFile(Console& console, std::uint64_t offset, std::uint32_t length);

// The file offset of the entry point's address; kEntryOutsideFile when the
// file holds no byte for it.
std::optional<std::uint32_t> EntryInFile(Console& console, const exehdr::ImageMap& map, std::uint64_t entry);

// The text of the ">Entry offset" row.
std::string EntryOffsetText(const exehdr::ImageMap& map, std::uint64_t entry);

}  // namespace vorn

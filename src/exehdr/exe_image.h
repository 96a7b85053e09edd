// What the Code view knows of an ELF or PE file: the map between file
// offsets and load addresses, and the names of the symbol tables (.symtab,
// .dynsym) or the export table at the file offsets they name; with the
// mapping of a branch target that the decoder computed from file offsets
// to the offset of the address it really reaches.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "exehdr/image_map.h"

namespace vorn::exehdr {

struct ExeName {
  std::uint32_t offset = 0;
  std::string name;
};

struct ExeImage {
  bool mapped = false;  // an ELF or PE file whose addresses go through map
  ImageMap map;
  std::vector<ExeName> names;  // sorted by offset, one a place
  bool damaged = false;        // a symbol or export table was left out
};

// From the file's bytes (its start, up to all of it) and its length; a file
// without an ELF or PE header gives an image that maps nothing.
ExeImage ReadExeImage(std::span<const std::uint8_t> file, std::uint64_t file_length);

// The name at a file offset, or none.
const std::string* NameAt(const ExeImage& image, std::uint32_t offset);

enum class TargetKind : std::uint8_t {
  kAsDecoded,  // the decoder's target is where the branch lands (or nothing maps it)
  kOffset,     // it lands at another file offset: value
  kOutside,    // it lands at an address the file holds no byte for: value is the address
};

struct MappedTarget {
  TargetKind kind = TargetKind::kAsDecoded;
  std::uint64_t value = 0;
};

// A relative branch at instruction_offset whose target the decoder gave as
// decoded (the file offset plus the branch distance, modulo 2^32): where it
// lands through the map. In 32-bit code the address wraps at 2^32; in 64-bit
// code the distance is a signed 32-bit one from a 64-bit address.
MappedTarget MapBranchTarget(const ExeImage& image, std::uint32_t instruction_offset, std::uint32_t decoded,
                             std::uint16_t code_size = 32);

}  // namespace vorn::exehdr

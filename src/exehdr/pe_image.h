// The PE header behind a DOS stub: the COFF header, the optional header
// (PE32 or PE32+), its data directories and the section table, read from the
// file's bytes with every field checked against the file's length. A
// section table that lies outside the file is left out and named in
// problems.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "exehdr/image_map.h"

namespace vorn::exehdr {

inline constexpr std::uint16_t kPeMachine386 = 0x014C;
inline constexpr std::uint16_t kPeMachineAmd64 = 0x8664;
inline constexpr std::uint16_t kPe32Magic = 0x010B;
inline constexpr std::uint16_t kPe32PlusMagic = 0x020B;
inline constexpr int kPeDirectoryCount = 16;

struct PeDirectory {
  std::uint32_t rva = 0;
  std::uint32_t size = 0;
};

struct PeSection {
  std::string name;  // the 8-byte name up to its first NUL
  std::uint32_t virtual_size = 0;
  std::uint32_t virtual_address = 0;
  std::uint32_t raw_size = 0;
  std::uint32_t raw_offset = 0;
  std::uint32_t characteristics = 0;
  std::uint64_t header_offset = 0;  // where its entry lies in the file
};

enum PeProblem : std::uint8_t {
  kPeSectionsDamaged = 1,  // the section table lies outside the file
  kPeOptionalDamaged = 2,  // the optional header is shorter than its magic needs
};

struct PeImage {
  std::uint32_t header_offset = 0;  // e_lfanew: where "PE\0\0" stands
  // COFF header
  std::uint16_t machine = 0;
  std::uint16_t section_count = 0;
  std::uint32_t time_stamp = 0;
  std::uint16_t optional_size = 0;
  std::uint16_t characteristics = 0;
  // optional header
  std::uint16_t magic = 0;
  std::uint32_t entry_rva = 0;
  std::uint64_t image_base = 0;
  std::uint32_t size_of_headers = 0;
  std::uint16_t subsystem = 0;
  std::uint16_t dll_characteristics = 0;
  std::uint32_t directory_count = 0;                         // NumberOfRvaAndSizes as the file holds it
  std::array<PeDirectory, kPeDirectoryCount> directories{};  // those past the count or the header are zero
  std::vector<PeSection> sections;
  std::uint8_t problems = 0;

  bool wide() const { return magic == kPe32PlusMagic; }
};

// The offset e_lfanew names when the bytes begin with "MZ" and hold it.
std::optional<std::uint32_t> NewHeaderOffset(std::span<const std::uint8_t> file);

// Whether "PE\0\0" and a whole COFF header stand where e_lfanew points.
bool IsPe(std::span<const std::uint8_t> file);

std::optional<PeImage> ReadPe(std::span<const std::uint8_t> file);

// Where the fields the editor writes lie in the file.
std::uint64_t PeCharacteristicsOffset(const PeImage& image);
std::uint64_t PeEntryOffset(const PeImage& image);
std::uint64_t PeDllCharacteristicsOffset(const PeImage& image);
std::uint64_t PeSectionCharacteristicsOffset(const PeSection& section);

// The headers and the sections as an image map, at image base + RVA.
ImageMap PeImageMap(const PeImage& image, std::uint64_t file_length);

struct PeExport {
  std::string name;
  std::uint64_t address = 0;  // image base + RVA
};

// The named exports; damaged is set when the export directory or one of its
// tables lies outside the mapped file (the table is left out).
std::vector<PeExport> ReadPeExports(std::span<const std::uint8_t> file, const PeImage& image, bool& damaged);

}  // namespace vorn::exehdr

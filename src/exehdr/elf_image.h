// The ELF header, its program headers and its section headers, read from
// the file's bytes (32- and 64-bit, either byte order, any machine). Every
// table is checked against the file's length before it is read; a table
// that lies outside the file, or whose entries are too small, is left out
// and named in problems, and the rest of the header is still shown.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "exehdr/image_bytes.h"
#include "exehdr/image_map.h"

namespace vorn::exehdr {

inline constexpr std::uint16_t kElfMachine386 = 3;
inline constexpr std::uint16_t kElfMachineX8664 = 62;
inline constexpr std::uint32_t kElfSegmentLoad = 1;
inline constexpr std::uint32_t kElfSectionNoBits = 8;

struct ElfHeader {
  std::uint8_t elf_class = 0;  // EI_CLASS: 1 32-bit, 2 64-bit
  std::uint8_t data = 0;       // EI_DATA: 1 little-endian, 2 big-endian
  std::uint8_t os_abi = 0;     // EI_OSABI
  std::uint16_t type = 0;
  std::uint16_t machine = 0;
  std::uint32_t version = 0;
  std::uint64_t entry = 0;
  std::uint64_t phoff = 0;
  std::uint64_t shoff = 0;
  std::uint32_t flags = 0;
  std::uint16_t ehsize = 0;
  std::uint16_t phentsize = 0;
  std::uint16_t phnum = 0;
  std::uint16_t shentsize = 0;
  std::uint16_t shnum = 0;
  std::uint16_t shstrndx = 0;

  bool wide() const { return elf_class == 2; }
};

struct ElfSegment {
  std::uint32_t type = 0;
  std::uint32_t flags = 0;  // PF_X 1, PF_W 2, PF_R 4
  std::uint64_t offset = 0;
  std::uint64_t vaddr = 0;
  std::uint64_t filesz = 0;
  std::uint64_t memsz = 0;
};

struct ElfSection {
  std::string name;  // from the section name table; empty when it can't be read
  std::uint32_t type = 0;
  std::uint64_t flags = 0;
  std::uint64_t addr = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::uint32_t link = 0;
  std::uint64_t entsize = 0;
  std::uint64_t header_offset = 0;  // where its section header lies in the file
};

enum ElfProblem : std::uint8_t {
  kElfSegmentsDamaged = 1,  // the program header table lies outside the file
  kElfSectionsDamaged = 2,  // the section header table lies outside the file
  kElfNamesDamaged = 4,     // the section name table is missing or outside the file
};

struct ElfImage {
  ElfHeader header;
  std::vector<ElfSegment> segments;
  std::vector<ElfSection> sections;
  std::uint8_t problems = 0;
};

// Whether the bytes begin with an ELF identification this reader takes:
// "\x7F" "ELF", class 1 or 2, data 1 or 2, and room for the whole header.
bool IsElf(std::span<const std::uint8_t> file);

// The header and its tables; none when IsElf is false.
std::optional<ElfImage> ReadElf(std::span<const std::uint8_t> file);

// Where the header's fields lie in the file, for the editor's writes.
std::uint64_t ElfTypeOffset();
std::uint64_t ElfEntryOffset();
// The section's sh_flags field (4 bytes in a 32-bit file, 8 in a 64-bit one).
std::uint64_t ElfSectionFlagsOffset(const ElfSection& section);

// The loaded segments as an image map; a file without them (an object file)
// maps its allocated sections that hold bytes.
ImageMap ElfImageMap(const ElfImage& image, std::uint64_t file_length);

struct ElfSymbol {
  std::string name;
  std::uint64_t value = 0;
  std::uint8_t info = 0;  // the low four bits are the type: 2 a function
};

// The symbols of .symtab and .dynsym with a name and a value; damaged is set
// when a symbol table or its string table lies outside the file (that table
// is left out).
std::vector<ElfSymbol> ReadElfSymbols(std::span<const std::uint8_t> file, const ElfImage& image, bool& damaged);

}  // namespace vorn::exehdr

namespace vorn::exehdr {

// The byte order of the file's fields, from EI_DATA.
inline ByteOrder ElfByteOrder(const ElfHeader& header) {
  return header.data == 2 ? ByteOrder::kBig : ByteOrder::kLittle;
}

}  // namespace vorn::exehdr

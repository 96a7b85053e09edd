// The PE reader against objdump -x on the boot loader's EFI images (PE32+
// for AMD64, PE32 for the 386), and on headers that lie about their tables.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "exehdr/exe_names.h"
#include "exehdr/pe_image.h"
#include "support/binutils_text.h"
#include "support/real_code.h"
#include "support/real_executables.h"

namespace vorn::exehdr {
namespace {

using Bytes = std::vector<std::uint8_t>;

using test::HexValue;

void ExpectAsObjdump(const std::string& path, std::uint16_t machine, std::uint16_t magic) {
  if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is missing (scripts/install-deps.sh test installs it)";
  const Bytes file = test::ReadFileBytes(path);
  const std::optional<PeImage> read = ReadPe(file);
  ASSERT_TRUE(read.has_value());
  const PeImage& pe = *read;
  EXPECT_EQ(pe.problems, 0);
  const std::string out = test::RunShell("objdump -x '" + path + "'").out;
  EXPECT_EQ(pe.machine, machine);
  EXPECT_EQ(pe.magic, magic);
  EXPECT_EQ(pe.characteristics, HexValue(test::ObjdumpValue(out, "Characteristics")));
  EXPECT_EQ(pe.magic, HexValue(test::ObjdumpValue(out, "Magic\t\t\t")));
  EXPECT_EQ(pe.entry_rva, HexValue(test::ObjdumpValue(out, "AddressOfEntryPoint")));
  EXPECT_EQ(pe.image_base, HexValue(test::ObjdumpValue(out, "ImageBase")));
  EXPECT_EQ(pe.subsystem, HexValue(test::ObjdumpValue(out, "Subsystem")));
  EXPECT_EQ(pe.dll_characteristics, HexValue(test::ObjdumpValue(out, "DllCharacteristics")));
  EXPECT_EQ(pe.directory_count, HexValue(test::ObjdumpValue(out, "NumberOfRvaAndSizes")));
  // "Entry N rva size name" for each of the sixteen directories.
  for (int i = 0; i < kPeDirectoryCount; ++i) {
    std::ostringstream label;
    label << "Entry " << std::hex << i << ' ';
    std::istringstream words(out.substr(out.find(label.str()) + label.str().size()));
    std::string rva, size;
    words >> rva >> size;
    EXPECT_EQ(pe.directories[static_cast<std::size_t>(i)].rva, HexValue(rva)) << label.str();
    EXPECT_EQ(pe.directories[static_cast<std::size_t>(i)].size, HexValue(size)) << label.str();
  }
  // Sections: Idx Name Size VMA LMA File-off Algn.
  std::istringstream in(out.substr(out.find("Idx Name")));
  std::string line;
  std::getline(in, line);
  std::size_t seen = 0;
  while (std::getline(in, line) && line.size() > 2 && std::isdigit(static_cast<unsigned char>(line[2]))) {
    std::istringstream words(line);
    std::string index, name, size, vma, lma, offset;
    words >> index >> name >> size >> vma >> lma >> offset;
    ASSERT_LT(std::stoul(index), pe.sections.size());
    const PeSection& s = pe.sections[std::stoul(index)];
    SCOPED_TRACE(name);
    EXPECT_EQ(s.name, name);
    EXPECT_EQ(pe.image_base + s.virtual_address, HexValue(vma));
    EXPECT_EQ(s.raw_offset, HexValue(offset));
    EXPECT_EQ(s.raw_size, HexValue(size));
    ++seen;
    std::getline(in, line);  // the flags line
  }
  EXPECT_EQ(seen, pe.sections.size());
  EXPECT_EQ(pe.section_count, pe.sections.size());
}

TEST(PeImage, Pe32PlusReadsAsObjdumpShowsIt) { ExpectAsObjdump(test::kPe32PlusFile, kPeMachineAmd64, kPe32PlusMagic); }
TEST(PeImage, Pe32ReadsAsObjdumpShowsIt) { ExpectAsObjdump(test::kPe32File, kPeMachine386, kPe32Magic); }

// A small PE32 image: the DOS header, "PE\0\0" at 0x40, a COFF header, a
// 224-byte optional header and one section ".text" whose raw data starts at
// 0x200.
Bytes SmallPe() {
  Bytes b(0x400, 0);
  b[0] = 'M';
  b[1] = 'Z';
  b[0x3C] = 0x40;
  b[0x40] = 'P';
  b[0x41] = 'E';
  b[0x44] = 0x4C;  // Machine I386
  b[0x45] = 0x01;
  b[0x46] = 1;     // NumberOfSections
  b[0x54] = 224;   // SizeOfOptionalHeader
  b[0x56] = 0x02;  // Characteristics: executable
  const std::size_t opt = 0x58;
  b[opt] = 0x0B;  // PE32
  b[opt + 1] = 0x01;
  b[opt + 17] = 0x10;  // AddressOfEntryPoint 0x1000
  b[opt + 30] = 0x40;  // ImageBase 0x400000
  b[opt + 61] = 0x02;  // SizeOfHeaders 0x200
  b[opt + 92] = 16;    // NumberOfRvaAndSizes
  const std::size_t section = opt + 224;
  const char name[] = ".text";
  std::copy(name, name + 5, b.begin() + static_cast<std::ptrdiff_t>(section));
  b[section + 9] = 0x01;   // VirtualSize 0x100
  b[section + 13] = 0x10;  // VirtualAddress 0x1000
  b[section + 17] = 0x02;  // SizeOfRawData 0x200
  b[section + 21] = 0x02;  // PointerToRawData 0x200
  b[section + 39] = 0x60;  // code, executable, readable
  return b;
}

TEST(PeImage, SmallImageMapsItsEntry) {
  const PeImage pe = *ReadPe(SmallPe());
  EXPECT_EQ(pe.image_base, 0x400000u);
  ASSERT_EQ(pe.sections.size(), 1u);
  const ImageMap map = PeImageMap(pe, 0x400);
  EXPECT_EQ(FileOffsetOf(map, pe.image_base + pe.entry_rva), 0x200u);
  EXPECT_EQ(FileOffsetOf(map, pe.image_base + 0x10), 0x10u);           // in the headers
  EXPECT_EQ(FileOffsetOf(map, pe.image_base + 0x10FF), 0x2FFu);        // the section's last loaded byte
  EXPECT_EQ(FileOffsetOf(map, pe.image_base + 0x1100), std::nullopt);  // past its virtual size
  EXPECT_EQ(PeCharacteristicsOffset(pe), 0x56u);
  EXPECT_EQ(PeEntryOffset(pe), 0x68u);
  EXPECT_EQ(PeSectionCharacteristicsOffset(pe.sections[0]), 0x15Cu);
}

}  // namespace
}  // namespace vorn::exehdr

namespace vorn::exehdr {
namespace {

// Each lie leaves out what it touches and reads nothing past the file.
TEST(PeImage, HeadersThatLie) {
  struct Lie {
    const char* what;
    std::size_t at;
    std::uint32_t value;
    bool is_pe;
    std::uint8_t problems;
  };
  const Lie lies[] = {
      {"e_lfanew past the end", 0x3C, 0x3F0, false, 0},
      {"e_lfanew that wraps", 0x3C, 0xFFFFFFFE, false, 0},
      {"no PE signature", 0x40, 'X', false, 0},
      {"sections past the end", 0x46, 0xFFFF, true, kPeSectionsDamaged},
      {"optional header shorter than PE32 needs", 0x54, 60, true, kPeOptionalDamaged},
      {"optional header of no known magic", 0x58, 0x0107, true, kPeOptionalDamaged},
  };
  for (const Lie& lie : lies) {
    SCOPED_TRACE(lie.what);
    Bytes file = SmallPe();
    for (std::size_t i = 0; i < 4 && lie.at + i < 0x58 + 2; ++i) {
      file[lie.at + i] = static_cast<std::uint8_t>(lie.value >> (8 * i));
    }
    EXPECT_EQ(IsPe(file), lie.is_pe);
    if (!lie.is_pe) continue;
    const PeImage pe = *ReadPe(file);
    EXPECT_EQ(pe.problems & lie.problems, lie.problems);
    if (lie.problems == kPeSectionsDamaged) {
      EXPECT_TRUE(pe.sections.empty());
    }
    if (lie.problems == kPeOptionalDamaged) {
      EXPECT_EQ(pe.entry_rva, 0u);
    }
  }
}

}  // namespace
}  // namespace vorn::exehdr

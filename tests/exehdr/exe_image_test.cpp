// The Code view's knowledge of an ELF or PE file: names from the symbol
// tables and the export table at the offsets they name, branch targets
// mapped through the segments, and tables that lie.
#include "exehdr/exe_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "exehdr/elf_image.h"
#include "support/real_code.h"
#include "support/real_executables.h"
#include "support/temp_dir.h"

namespace vorn::exehdr {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ExeImage, FunctionNamesOfTheSymbolTableAtTheirOffsets) {
  test::TempDir dir;
  const std::string program = test::BuildElf32(dir.path());
  ASSERT_FALSE(program.empty());
  const Bytes file = test::ReadFileBytes(program);
  const ExeImage image = ReadExeImage(file, file.size());
  EXPECT_TRUE(image.mapped);
  EXPECT_FALSE(image.damaged);
  ASSERT_NE(NameAt(image, 0x100E), nullptr);  // helper, at 0804900E
  EXPECT_EQ(*NameAt(image, 0x100E), "helper");
  EXPECT_EQ(NameAt(image, 0x1000), nullptr);  // _start has no type: no function
}

TEST(ExeImage, BranchTargetsThroughTheSegments) {
  test::TempDir dir;
  const std::string program = test::BuildElf32TwoSegments(dir.path());
  ASSERT_FALSE(program.empty());
  const Bytes file = test::ReadFileBytes(program);
  const ExeImage image = ReadExeImage(file, file.size());
  struct Case {
    std::uint32_t at, decoded;
    TargetKind kind;
    std::uint64_t value;
  };
  // call far_away (E8 FB6FFB00) and call 12345678 (E8 6EC62F0A) at 1000 and 1005.
  const Case cases[] = {
      {0x1000, 0x1000 + 5 + 0x00FB6FFB, TargetKind::kOffset, 0x2000},
      {0x1005, 0x1005 + 5 + 0x0A2FC66E, TargetKind::kOutside, 0x12345678},
      {0x1000, 0x100A, TargetKind::kAsDecoded, 0},  // inside the segment
      {0x40, 0x80, TargetKind::kAsDecoded, 0},      // from the headers' bytes (a loaded segment from 0)
      {0x3000, 0x3010, TargetKind::kAsDecoded, 0},  // from bytes no segment loads
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    const MappedTarget mapped = MapBranchTarget(image, c.at, c.decoded);
    EXPECT_EQ(mapped.kind, c.kind);
    if (c.kind != TargetKind::kAsDecoded) {
      EXPECT_EQ(mapped.value, c.value);
    }
  }
  ASSERT_NE(NameAt(image, 0x2000), nullptr);
  EXPECT_EQ(*NameAt(image, 0x2000), "far_away");
}

// A PE32 image with one section (.text at RVA 1000, raw data at 200) that
// holds an export directory at RVA 1100 naming "entry_fn" at RVA 1010.
Bytes PeWithExport(std::uint32_t names_rva) {
  Bytes b(0x400, 0);
  const auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  b[0] = 'M';
  b[1] = 'Z';
  put32(0x3C, 0x40);
  b[0x40] = 'P';
  b[0x41] = 'E';
  put32(0x44, 0x0001014C);  // I386, one section
  b[0x54] = 224;
  const std::size_t opt = 0x58;
  b[opt] = 0x0B;
  b[opt + 1] = 0x01;
  put32(opt + 28, 0x400000);  // ImageBase
  put32(opt + 60, 0x200);     // SizeOfHeaders
  put32(opt + 92, 16);
  put32(opt + 96, 0x1100);  // the export directory
  put32(opt + 100, 0x60);
  const std::size_t section = opt + 224;
  const char name[] = ".text";
  std::copy(name, name + 5, b.begin() + static_cast<std::ptrdiff_t>(section));
  put32(section + 8, 0x200);
  put32(section + 12, 0x1000);
  put32(section + 16, 0x200);
  put32(section + 20, 0x200);
  const std::size_t directory = 0x300;  // RVA 1100
  put32(directory + 20, 1);
  put32(directory + 24, 1);
  put32(directory + 28, 0x1140);
  put32(directory + 32, names_rva);
  put32(directory + 36, 0x1148);
  put32(0x340, 0x1010);  // the function
  put32(0x344, 0x1150);  // its name
  const char entry[] = "entry_fn";
  std::copy(entry, entry + 8, b.begin() + 0x350);
  return b;
}

TEST(ExeImage, ExportNamesAndAnExportTableThatLies) {
  const Bytes good = PeWithExport(0x1144);
  const ExeImage image = ReadExeImage(good, good.size());
  EXPECT_FALSE(image.damaged);
  ASSERT_NE(NameAt(image, 0x210), nullptr);
  EXPECT_EQ(*NameAt(image, 0x210), "entry_fn");
  const Bytes lying = PeWithExport(0x7FFFFFF0);  // the names past every section
  const ExeImage damaged = ReadExeImage(lying, lying.size());
  EXPECT_TRUE(damaged.damaged);
  EXPECT_TRUE(damaged.names.empty());
}

TEST(ExeImage, ASymbolTableThatLiesIsLeftOut) {
  test::TempDir dir;
  const std::string program = test::BuildElf32(dir.path());
  ASSERT_FALSE(program.empty());
  Bytes file = test::ReadFileBytes(program);
  const ElfImage elf = *ReadElf(file);
  for (const ElfSection& s : elf.sections) {
    if (s.type != 2) continue;  // .symtab: its sh_offset far past the end
    file[s.header_offset + 16 + 3] = 0x7F;
  }
  const ExeImage image = ReadExeImage(file, file.size());
  EXPECT_TRUE(image.damaged);
  EXPECT_EQ(NameAt(image, 0x100E), nullptr);
  EXPECT_TRUE(image.mapped);
}

}  // namespace
}  // namespace vorn::exehdr

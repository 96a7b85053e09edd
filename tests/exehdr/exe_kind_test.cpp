// Which header a file begins with, the code size that follows it, the map
// between offsets and addresses, and the names and dates the views show.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "exehdr/exe_kind.h"
#include "exehdr/exe_names.h"
#include "exehdr/image_map.h"

namespace vorn::exehdr {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Elf(std::uint8_t elf_class, std::uint8_t data, std::uint16_t machine) {
  Bytes b(64, 0);
  b[0] = 0x7F;
  b[1] = 'E';
  b[2] = 'L';
  b[3] = 'F';
  b[4] = elf_class;
  b[5] = data;
  b[data == 2 ? 19 : 18] = static_cast<std::uint8_t>(machine);
  b[data == 2 ? 18 : 19] = static_cast<std::uint8_t>(machine >> 8);
  return b;
}

// "MZ" with e_lfanew 0x40 and, when machine is given, "PE\0\0", a COFF
// header and the optional header's magic there.
Bytes Mz(std::uint16_t machine, std::uint16_t magic) {
  Bytes b(0x80, 0);
  b[0] = 'M';
  b[1] = 'Z';
  b[0x3C] = 0x40;
  if (machine == 0) return b;
  b[0x40] = 'P';
  b[0x41] = 'E';
  b[0x44] = static_cast<std::uint8_t>(machine);
  b[0x45] = static_cast<std::uint8_t>(machine >> 8);
  b[0x58] = static_cast<std::uint8_t>(magic);
  b[0x59] = static_cast<std::uint8_t>(magic >> 8);
  return b;
}

TEST(ExeKind, IdentityAndCodeSize) {
  struct Case {
    const char* what;
    Bytes file;
    ExeKind kind;
    std::uint16_t size;
  };
  const Case cases[] = {
      {"ELF64 x86-64", Elf(2, 1, 62), ExeKind::kElf, 64},
      {"ELF32 386", Elf(1, 1, 3), ExeKind::kElf, 32},
      {"ELF32 x86-64 (x32)", Elf(1, 1, 62), ExeKind::kElf, 64},
      {"ELF64 AArch64", Elf(2, 1, 183), ExeKind::kElf, kKeepCodeSize},
      {"ELF32 big-endian 386", Elf(1, 2, 3), ExeKind::kElf, 32},
      {"ELF of no known class", Elf(3, 1, 3), ExeKind::kNone, kKeepCodeSize},
      {"PE32+ AMD64", Mz(0x8664, 0x20B), ExeKind::kPe, 64},
      {"PE32 I386", Mz(0x14C, 0x10B), ExeKind::kPe, 32},
      {"PE32 AMD64 (no such image)", Mz(0x8664, 0x10B), ExeKind::kPe, kKeepCodeSize},
      {"PE32+ ARM64", Mz(0xAA64, 0x20B), ExeKind::kPe, kKeepCodeSize},
      {"MZ without PE", Mz(0, 0), ExeKind::kMz, kKeepCodeSize},
      {"MZ too short for e_lfanew", Bytes{'M', 'Z', 0, 0}, ExeKind::kMz, kKeepCodeSize},
      {"text", Bytes(64, 'a'), ExeKind::kNone, kKeepCodeSize},
      {"empty", Bytes{}, ExeKind::kNone, kKeepCodeSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ExeIdentity identity = IdentifyExe(c.file);
    EXPECT_EQ(identity.kind, c.kind);
    EXPECT_EQ(CodeSizeFor(identity), c.size);
  }
}

// The two-piece form reads the PE header from its own bytes.
TEST(ExeKind, NewHeaderFromItsOwnBytes) {
  const Bytes file = Mz(0x8664, 0x20B);
  const Bytes start(file.begin(), file.begin() + kIdentifyStartBytes);
  const Bytes new_header(file.begin() + 0x40, file.begin() + 0x40 + kIdentifyNewHeaderBytes);
  EXPECT_EQ(CodeSizeFor(IdentifyExe(start, new_header)), 64);
  EXPECT_EQ(IdentifyExe(start, {}).kind, ExeKind::kMz);
}

TEST(ImageMap, OffsetsAndAddresses) {
  // A header range, then code at 0x401000 from offset 0x400 (0x200 in the
  // file, 0x300 in memory), then a range whose file offset lies past the end.
  const ImageMap map{{{0x400000, 0x400, 0, 0x400}, {0x401000, 0x300, 0x400, 0x200}, {0x500000, 0x100, 0x9000, 0x100}},
                     0x1000};
  struct Case {
    std::uint64_t address;
    std::optional<std::uint64_t> offset;
    bool in_image;
  };
  const Case cases[] = {
      // clang-format off
      {0x3FFFFF, std::nullopt, false}, {0x400000, 0, true},           {0x4003FF, 0x3FF, true},
      {0x400400, std::nullopt, false}, {0x401000, 0x400, true},       {0x4011FF, 0x5FF, true},
      {0x401200, std::nullopt, true},  {0x401300, std::nullopt, false}, {0x500000, std::nullopt, true},
      {~std::uint64_t{0}, std::nullopt, false},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(FileOffsetOf(map, c.address), c.offset);
    EXPECT_EQ(InImage(map, c.address), c.in_image);
    if (c.offset) {
      EXPECT_EQ(AddressOf(map, *c.offset), c.address);
    }
  }
  EXPECT_EQ(AddressOf(map, 0x600), std::nullopt);
}

TEST(ExeNames, TimeStamps) {
  EXPECT_EQ(TimeStampText(0), "1970-01-01 00:00:00");
  EXPECT_EQ(TimeStampText(1420070400), "2015-01-01 00:00:00");
  EXPECT_EQ(TimeStampText(951782400), "2000-02-29 00:00:00");
  EXPECT_EQ(TimeStampText(0xFFFFFFFF), "2106-02-07 06:28:15");
}

}  // namespace
}  // namespace vorn::exehdr

// The ELF reader against readelf on real programs (a copy of the system's
// ls, a 32-bit program built here), on a big-endian header made here, and on
// headers that lie about their tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "exehdr/elf_image.h"
#include "exehdr/exe_names.h"
#include "support/binutils_text.h"
#include "support/real_code.h"
#include "support/real_executables.h"
#include "support/temp_dir.h"

namespace vorn::exehdr {
namespace {

using Bytes = std::vector<std::uint8_t>;

using test::HexValue;

// Returns the lines of `text` between two markers, each split at blanks into words. Reading starts
// right behind the first `after`, which must occur in the text, and ends before the first line
// that contains `until`, or at the end of the text.
std::vector<std::vector<std::string>> Rows(const std::string& text, const std::string& after,
                                           const std::string& until) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text.substr(text.find(after) + after.size()));
  for (std::string line; std::getline(in, line) && line.find(until) == std::string::npos;) {
    std::istringstream words(line);
    std::vector<std::string> row;
    for (std::string word; words >> word;) row.push_back(word);
    // Under an INTERP segment readelf prints a note, "[Requesting program interpreter: ...]". It
    // is no table row, and keeping it would shift each row behind it by one.
    if (!row.empty() && row[0][0] != '[') rows.push_back(row);
  }
  return rows;
}

// readelf -lW: Type Offset VirtAddr PhysAddr FileSiz MemSiz Flg Align.
void ExpectSegmentsAsReadelf(const ElfImage& image, const std::string& path) {
  // "Align" ends the column headings, so the first row kept is segment 0. The section-to-segment
  // mapping that follows the table is cut off.
  const auto rows = Rows(test::RunShell("readelf -lW '" + path + "'").out, "Align\n", "Section to Segment");
  // The sizes must agree before the loop, because `rows` is indexed with the segment's number.
  ASSERT_EQ(image.segments.size(), rows.size());
  for (std::size_t i = 0; i < image.segments.size(); ++i) {
    const ElfSegment& s = image.segments[i];
    const auto& row = rows[i];
    SCOPED_TRACE("segment " + std::to_string(i));
    EXPECT_EQ(ElfSegmentTypeName(s.type), row[0]);
    EXPECT_EQ(s.offset, HexValue(row[1]));
    EXPECT_EQ(s.vaddr, HexValue(row[2]));
    EXPECT_EQ(s.filesz, HexValue(row[4]));
    EXPECT_EQ(s.memsz, HexValue(row[5]));
    std::string flags;
    // readelf leaves a blank for a flag that is not set, so "R E" falls into two words. Joining
    // everything from word 6 up to, but without, the last word (the alignment) gives "RE" for the
    // row end "R E 0x1000".
    for (std::size_t w = 6; w + 1 < row.size(); ++w) flags += row[w];
    // Bit 4 is read, 2 is write and 1 is execute; the letters are put together in readelf's column
    // order.
    EXPECT_EQ(flags, std::string((s.flags & 4) ? "R" : "") + ((s.flags & 2) ? "W" : "") + ((s.flags & 1) ? "E" : ""));
  }
}

// readelf -SW: [Nr] Name Type Address Off Size ES Flg Lk Inf Al.
void ExpectSectionsAsReadelf(const ElfImage& image, const std::string& path) {
  // The section's index is taken from the brackets of each line, not from counting lines, so every
  // comparison is with the section readelf names.
  const std::string out = test::RunShell("readelf -SW '" + path + "'").out;
  std::istringstream in(out);
  std::size_t seen = 0;
  for (std::string line; std::getline(in, line);) {
    const std::size_t close = line.find("] ");
    // Only table rows begin with two blanks and a bracket; the column heading does too, and is
    // told apart by its "[Nr]".
    if (line.find("  [") != 0 || close == std::string::npos || line.find("[Nr]") != std::string::npos) continue;
    // For "  [ 1] .interp" this cuts out " 1"; std::stoul skips the leading blank.
    const std::size_t index = std::stoul(line.substr(3, close - 3));
    std::istringstream words(line.substr(close + 1));
    std::vector<std::string> row;
    for (std::string word; words >> word;) row.push_back(word);
    // Section 0 has no name, so its first word is already the type. The empty string put in front
    // keeps the columns below in place.
    if (index == 0) row.insert(row.begin(), "");
    ASSERT_LT(index, image.sections.size());
    const ElfSection& s = image.sections[index];
    SCOPED_TRACE("section " + std::to_string(index));
    EXPECT_EQ(s.name, row[0]);
    EXPECT_EQ(ElfSectionTypeName(s.type), row[1]);
    EXPECT_EQ(s.addr, HexValue(row[2]));
    EXPECT_EQ(s.offset, HexValue(row[3]));
    // The comparison stops at the size: the flags column can be blank, which would move the words
    // behind it.
    EXPECT_EQ(s.size, HexValue(row[4]));
    ++seen;
  }
  // Fails when readelf lists fewer sections than the reader found, and also when no line was
  // recognised as a row.
  EXPECT_EQ(seen, image.sections.size());
}

// readelf prints the entry point and the flags in hexadecimal and the other numbers in decimal,
// hence the two conversions. std::stoull stops at the first character that is no digit, so a unit
// behind the number does no harm.
void ExpectHeaderAsReadelf(const ElfImage& image, const std::string& path) {
  const std::string out = test::RunShell("readelf -hW '" + path + "'").out;
  const ElfHeader& h = image.header;
  EXPECT_EQ(h.entry, HexValue(test::ReadelfValue(out, "Entry point address")));
  EXPECT_EQ(h.phoff, std::stoull(test::ReadelfValue(out, "Start of program headers")));
  EXPECT_EQ(h.shoff, std::stoull(test::ReadelfValue(out, "Start of section headers")));
  EXPECT_EQ(h.flags, HexValue(test::ReadelfValue(out, "Flags")));
  EXPECT_EQ(h.ehsize, std::stoull(test::ReadelfValue(out, "Size of this header")));
  EXPECT_EQ(h.phentsize, std::stoull(test::ReadelfValue(out, "Size of program headers")));
  EXPECT_EQ(h.phnum, std::stoull(test::ReadelfValue(out, "Number of program headers")));
  EXPECT_EQ(h.shentsize, std::stoull(test::ReadelfValue(out, "Size of section headers")));
  EXPECT_EQ(h.shnum, std::stoull(test::ReadelfValue(out, "Number of section headers")));
  EXPECT_EQ(h.shstrndx, std::stoull(test::ReadelfValue(out, "Section header string table index")));
  EXPECT_EQ(ElfClassName(h.elf_class), test::ReadelfValue(out, "Class"));
  EXPECT_EQ(ElfTypeName(h.type), test::ReadelfValue(out, "Type"));
}

void ExpectAsReadelf(const std::string& path) {
  const Bytes file = test::ReadFileBytes(path);
  const std::optional<ElfImage> image = ReadElf(file);
  // A failed ASSERT leaves only this function, but that is enough to keep the lines below from
  // using an empty optional.
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->problems, 0);
  ExpectHeaderAsReadelf(*image, path);
  ExpectSegmentsAsReadelf(*image, path);
  ExpectSectionsAsReadelf(*image, path);
}

// The machine check holds only where the system's ls is an x86-64 program.
TEST(ElfImage, SystemLsReadsAsReadelfShowsIt) {
  test::TempDir dir;
  const std::string ls = test::CopySystemLs(dir.path());
  ASSERT_FALSE(ls.empty());
  ExpectAsReadelf(ls);
  const Bytes file = test::ReadFileBytes(ls);
  EXPECT_EQ(ReadElf(file)->header.machine, kElfMachineX8664);
}

TEST(ElfImage, ProgramFor386ReadsAsReadelfShowsItWithItsSymbols) {
  test::TempDir dir;
  const std::string program = test::BuildElf32(dir.path());
  ASSERT_FALSE(program.empty()) << "as --32 and ld -m elf_i386 (binutils) build the 32-bit program";
  ExpectAsReadelf(program);
  const Bytes file = test::ReadFileBytes(program);
  const ElfImage image = *ReadElf(file);
  EXPECT_EQ(image.header.machine, kElfMachine386);
  // Starts as false, so a true after the call can only come from the symbol reader.
  bool damaged = false;
  const std::vector<ElfSymbol> symbols = ReadElfSymbols(file, image, damaged);
  EXPECT_FALSE(damaged);
  // An nm line is address, type letter, name. The pattern's blank and end anchor keep out symbols
  // that merely contain "helper", and the text before the first blank is the address.
  const std::string nm = test::RunShell("nm '" + program + "' | grep ' helper$'").out;
  bool found = false;
  for (const ElfSymbol& symbol : symbols) {
    if (symbol.name == "helper") {
      found = true;
      EXPECT_EQ(symbol.value, HexValue(nm.substr(0, nm.find(' '))));
      // The low four bits of the info byte hold the symbol's type; the binding in the upper four
      // is masked off.
      EXPECT_EQ(symbol.info & 0xF, 2);  // a function
    }
  }
  // Without this the test would pass when the symbol is missing and the loop compares nothing.
  EXPECT_TRUE(found);
}

// A 64-bit big-endian header with one loaded segment and no sections.
Bytes BigEndianElf() {
  // A 64-byte ELF header and one 56-byte program header directly behind it: 120 bytes, the same
  // number the segment gives as its size, so the segment covers the whole file.
  Bytes b(64 + 56, 0);
  // After the magic: class 2 is 64-bit, data 2 is big-endian, then version 1.
  const Bytes ident{0x7F, 'E', 'L', 'F', 2, 2, 1, 0};
  std::copy(ident.begin(), ident.end(), b.begin());
  // Big-endian fields keep their low byte last, so small values go into a field's final byte:
  // e_type fills bytes 16 and 17, and the 2 belongs in 17.
  b[17] = 2;     // e_type EXEC
  b[19] = 22;    // e_machine S390
  b[29] = 0x01;  // e_entry 0x10070
  b[31] = 0x70;
  b[39] = 64;         // e_phoff
  b[53] = 64;         // e_ehsize
  b[55] = 56;         // e_phentsize
  b[57] = 1;          // e_phnum
  b[64 + 3] = 1;      // p_type LOAD
  b[64 + 7] = 5;      // p_flags R E
  b[64 + 21] = 0x01;  // p_vaddr 0x10000
  b[64 + 39] = 120;   // p_filesz
  b[64 + 47] = 120;   // p_memsz
  return b;
}

// Read in the wrong order, the machine bytes 00 16 would give 0x1600 instead of 22.
TEST(ElfImage, BigEndianFieldsReadInTheirByteOrder) {
  const ElfImage image = *ReadElf(BigEndianElf());
  EXPECT_EQ(image.header.machine, 22);
  EXPECT_EQ(image.header.entry, 0x10070u);
  ASSERT_EQ(image.segments.size(), 1u);
  EXPECT_EQ(image.segments[0].vaddr, 0x10000u);
  EXPECT_EQ(image.segments[0].flags, 5u);
  // The segment loads offset 0 at 0x10000, so the entry 0x10070 lies at offset 0x70, inside the
  // 120 bytes.
  const ImageMap map = ElfImageMap(image, 120);
  EXPECT_EQ(FileOffsetOf(map, image.header.entry), 0x70u);
}

TEST(ElfImage, NotAnElfHeader) {
  Bytes b = BigEndianElf();
  EXPECT_TRUE(IsElf(b));
  b[4] = 3;  // no such class
  EXPECT_FALSE(IsElf(b));
  EXPECT_FALSE(ReadElf(b).has_value());
  EXPECT_FALSE(IsElf(Bytes{0x7F, 'E', 'L', 'F', 1, 1}));  // too short for its header
}

// Each lie leaves out its own table only.
TEST(ElfImage, TablesThatLieAreLeftOut) {
  test::TempDir dir;
  const std::string ls = test::CopySystemLs(dir.path());
  ASSERT_FALSE(ls.empty());
  const Bytes real = test::ReadFileBytes(ls);
  struct Lie {
    const char* what;
    std::size_t at;  // the field's offset in a 64-bit header
    std::size_t width;
    std::uint64_t value;
    std::uint8_t problems;
  };
  // The first offset leaves 8 bytes, too few for one 56-byte program header. The second, 2^64 - 9,
  // passes zero once the table's length is added, so a plain sum would look small. A count of
  // 0xFFF0 asks for 65520 * 64 = 4193280 bytes of section headers.
  const Lie lies[] = {
      {"program headers past the end", 32, 8, real.size() - 8, kElfSegmentsDamaged},
      {"program header offset that wraps", 32, 8, ~std::uint64_t{0} - 8, kElfSegmentsDamaged},
      {"program headers too small", 54, 2, 8, kElfSegmentsDamaged},
      {"section headers past the end", 40, 8, real.size(), kElfSectionsDamaged},
      {"section count past the end", 60, 2, 0xFFF0, kElfSectionsDamaged},
      {"name table index out of range", 62, 2, 200, kElfNamesDamaged},
  };
  for (const Lie& lie : lies) {
    SCOPED_TRACE(lie.what);
    // Each case starts from the real bytes, so lies do not add up.
    Bytes file = real;
    // Stores the value low byte first, as the x86-64 file does: 0xFFF0 at 60 becomes F0 FF.
    for (std::size_t i = 0; i < lie.width; ++i) file[lie.at + i] = static_cast<std::uint8_t>(lie.value >> (8 * i));
    const ElfImage image = *ReadElf(file);
    EXPECT_EQ(image.problems, lie.problems);
    if (lie.problems == kElfSegmentsDamaged) {
      EXPECT_TRUE(image.segments.empty());
    }
    if (lie.problems == kElfSectionsDamaged) {
      EXPECT_TRUE(image.sections.empty());
    }
    if (lie.problems == kElfNamesDamaged) {
      // Section 1 is used because section 0 has an empty name even in a sound file.
      EXPECT_EQ(image.sections[1].name, "");
    }
  }
}

// Counts that overflow and tables that overlap: a section count kept in
// section 0 (e_shnum 0) of 2^63 is refused; program headers read over the
// section headers are read as they stand.
TEST(ElfImage, CountsThatOverflowAndTablesThatOverlap) {
  test::TempDir dir;
  const std::string ls = test::CopySystemLs(dir.path());
  ASSERT_FALSE(ls.empty());
  const Bytes real = test::ReadFileBytes(ls);
  const ElfImage image = *ReadElf(real);
  Bytes file = real;
  file[60] = file[61] = 0;                   // e_shnum 0: the count lies in section 0's sh_size
  // sh_size is the 8-byte field at 32 of a section header, and its byte 7 is the highest. 2^63
  // entries of 64 bytes is a multiple of 2^64, so a 64-bit product would wrap to 0 and seem to
  // fit.
  file[image.header.shoff + 32 + 7] = 0x80;  // 2^63
  EXPECT_EQ(ReadElf(file)->problems, kElfSectionsDamaged);
  file = real;
  // Points e_phoff at the section headers. Sharing bytes with another table is not counted as a
  // problem as long as both lie inside the file.
  for (std::size_t i = 0; i < 8; ++i) file[32 + i] = static_cast<std::uint8_t>(image.header.shoff >> (8 * i));
  const ElfImage overlapping = *ReadElf(file);
  EXPECT_EQ(overlapping.problems, 0);
  EXPECT_EQ(overlapping.segments.size(), image.header.phnum);
  EXPECT_EQ(overlapping.sections.size(), image.sections.size());
}

// The file cut short: the section header table at its end is gone, the
// segments that still fit remain.
TEST(ElfImage, CutFileKeepsWhatItHolds) {
  test::TempDir dir;
  const std::string ls = test::CopySystemLs(dir.path());
  ASSERT_FALSE(ls.empty());
  Bytes file = test::ReadFileBytes(ls);
  // 4096 bytes keep the ELF header and the program headers near the start.
  file.resize(4096);
  const ElfImage image = *ReadElf(file);
  EXPECT_EQ(image.problems, kElfSectionsDamaged);
  // A segment counts by its program header, so those whose contents lie behind the cut are kept
  // too.
  EXPECT_EQ(image.segments.size(), image.header.phnum);
}

}  // namespace
}  // namespace vorn::exehdr

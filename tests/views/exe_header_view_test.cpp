// The ELF and PE header views through the scripted terminal on real files:
// a copy of the system's ls, a 386 program built here and the boot loader's
// EFI images (PE32+ and PE32), checked field by field against readelf and
// objdump; the pick lists, Entry into the Code view, the editor, and
// headers that lie.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "disasm/decoder.h"
#include "support/binutils_text.h"
#include "support/real_code.h"
#include "support/real_executables.h"
#include "support/temp_dir.h"
#include "views/code_view.h"
#include "views/header_view.h"
#include "views/view_fixture.h"

namespace vorn {
namespace {

using ByteVector = std::vector<std::uint8_t>;
using test::HexValue;

std::string Hex(std::uint64_t value, int digits) {
  std::ostringstream text;
  text << std::uppercase << std::hex;
  text.width(digits);
  text.fill('0');
  text << value;
  return text.str();
}

// A row of a header window: the label, the value from its column, blanks to the width.
std::string Line(const std::string& label, const std::string& value, int column, int width) {
  std::string line = label;
  line.resize(static_cast<std::size_t>(column), ' ');
  line += value;
  line.resize(static_cast<std::size_t>(width), ' ');
  return line;
}

// readelf -SW: the address and offset of a section.
struct SectionPlace {
  std::size_t index = 0;
  std::uint64_t address = 0;
  std::uint64_t offset = 0;
};
SectionPlace ReadelfSection(const std::string& path, const std::string& name) {
  std::istringstream in(test::RunShell("readelf -SW '" + path + "'").out);
  for (std::string line; std::getline(in, line);) {
    const std::size_t close = line.find("] ");
    if (close == std::string::npos) continue;
    std::istringstream words(line.substr(close + 1));
    std::string found, type, address, offset;
    words >> found >> type >> address >> offset;
    if (found == name) return {std::stoul(line.substr(line.find('[') + 1)), HexValue(address), HexValue(offset)};
  }
  return {};
}

class ExeHeaderViewTest : public test::ViewFixture {
 protected:
  std::string Copy(const std::string& from, const std::string& name) {
    const std::string to = dir.Path(name);
    std::filesystem::copy_file(from, to);
    return to;
  }
  std::uint32_t Run(const std::vector<KeyCode>& keys, bool* to_code = nullptr) {
    terminal.PushKeys(keys);
    return HeaderView(console, ViewPartsOf(state), to_code);
  }
  // Row r of a window of height rows and width columns as it stood at the k-th key.
  std::string WindowRow(std::size_t k, int height, int width, int r) const {
    return AtKey(k).RowText(console.CenterRow(height) + r, console.CenterColumn(width), width);
  }
  std::uint8_t WindowAttr(std::size_t k, int height, int width, int r, int c) const {
    return AtKey(k).At(console.CenterRow(height) + r, console.CenterColumn(width) + c).attr;
  }
};

constexpr int kElfRows = 16, kElfWidth = 32, kElfColumn = 14;

// Every row of the ELF window against readelf -h.
void ExpectElfRows(const std::string& path, const std::function<std::string(int)>& row, const std::string& machine,
                   int word) {
  const std::string h = test::RunShell("readelf -hW '" + path + "'").out;
  std::istringstream magic(h.substr(h.find("Magic:") + 6));
  std::vector<std::uint64_t> ident;
  for (std::string byte; ident.size() < 8 && magic >> byte;) ident.push_back(HexValue(byte));
  const auto decimal = [&](const std::string& label) { return std::stoull(test::ReadelfValue(h, label)); };
  const std::string type = test::ReadelfValue(h, "Type");
  const std::uint64_t entry = HexValue(test::ReadelfValue(h, "Entry point address"));
  const std::vector<std::string> want{
      Line("EI_CLASS", Hex(ident[4], 2) + (ident[4] == 2 ? " ELF64" : " ELF32"), kElfColumn, kElfWidth),
      Line("EI_DATA", Hex(ident[5], 2) + " LSB", kElfColumn, kElfWidth),
      Line("EI_OSABI", Hex(ident[7], 2) + " SYSV", kElfColumn, kElfWidth),
      Line("e_type", (type == "DYN" ? "0003 " : "0002 ") + type, kElfColumn, kElfWidth),
      Line("e_machine", machine, kElfColumn, kElfWidth),
      Line("e_entry", Hex(entry, word), kElfColumn, kElfWidth),
      Line("e_phoff", Hex(decimal("Start of program headers"), word), kElfColumn, kElfWidth),
      Line("e_shoff", Hex(decimal("Start of section headers"), word), kElfColumn, kElfWidth),
      Line("e_flags", Hex(HexValue(test::ReadelfValue(h, "Flags")), 8), kElfColumn, kElfWidth),
      Line("e_ehsize", Hex(decimal("Size of this header"), 4), kElfColumn, kElfWidth),
      Line("e_phentsize", Hex(decimal("Size of program headers"), 4), kElfColumn, kElfWidth),
      Line("e_phnum",
           Hex(decimal("Number of program headers"), 4) + " (" + std::to_string(decimal("Number of program headers")) +
               ")",
           kElfColumn, kElfWidth),
      Line("e_shentsize", Hex(decimal("Size of section headers"), 4), kElfColumn, kElfWidth),
      Line("e_shnum",
           Hex(decimal("Number of section headers"), 4) + " (" + std::to_string(decimal("Number of section headers")) +
               ")",
           kElfColumn, kElfWidth),
      Line("e_shstrndx", Hex(decimal("Section header string table index"), 4), kElfColumn, kElfWidth),
  };
  for (int r = 0; r < static_cast<int>(want.size()); ++r) EXPECT_EQ(row(r), want[static_cast<std::size_t>(r)]);
}

TEST_F(ExeHeaderViewTest, ElfViewOfLsShowsTheFieldsAsReadelf) {
  const std::string ls = test::CopySystemLs(dir.path());
  ASSERT_FALSE(ls.empty());
  Open(ls);
  EXPECT_EQ(Run({key::kEsc}), kNoOffset);
  ExpectElfRows(
      ls, [&](int r) { return WindowRow(0, kElfRows, kElfWidth, r); }, "003E X86_64", 16);
  // ls is linked so that its code lies at the same offset as its address.
  const std::string h = test::RunShell("readelf -hW '" + ls + "'").out;
  EXPECT_EQ(
      WindowRow(0, kElfRows, kElfWidth, 15),
      Line(">Entry offset", Hex(HexValue(test::ReadelfValue(h, "Entry point address")), 8), kElfColumn, kElfWidth));
  EXPECT_EQ(AtKey(0).RowText(24, 1, 56), "1Info   2       3Edit   4       5Entry  6PrgHdr 7SecHdr ");
}

TEST_F(ExeHeaderViewTest, ElfViewOf386ProgramAndItsEntryInTheCodeView) {
  const std::string program = test::BuildElf32(dir.path());
  ASSERT_FALSE(program.empty()) << "as --32 and ld -m elf_i386 (binutils) build the 32-bit program";
  Open(program);
  EXPECT_EQ(Run({key::kEsc}), kNoOffset);
  ExpectElfRows(
      program, [&](int r) { return WindowRow(0, kElfRows, kElfWidth, r); }, "0003 386", 8);
  // _start begins .text: Entry lands on its first instruction, the call.
  const SectionPlace text = ReadelfSection(program, ".text");
  terminal.at_take.clear();
  terminal.PushKeys({key::kF8, key::kF5});
  EXPECT_EQ(HexView(console, ViewPartsOf(state)), ViewMode::kCode);
  EXPECT_EQ(state.positions.current_offset, text.offset);
  EXPECT_EQ(state.positions.frame, text.offset);
  terminal.PushKey(key::kF10);
  disasm::SelectDefaultSize(state.decoder, 32);
  CodeView(console, CodeViewPartsOf(state));
  EXPECT_EQ(Last().RowText(1, 1, 21), " " + Hex(text.offset, 8) + ": E809000000");
  EXPECT_NE(Last().RowText(1, 1, 79).find("call"), std::string::npos);
}

TEST_F(ExeHeaderViewTest, ProgramAndSectionHeadersJumpToTheirOffsets) {
  const std::string ls = test::CopySystemLs(dir.path());
  ASSERT_FALSE(ls.empty());
  Open(ls);
  // readelf -lW: the fourth program header is the loaded code.
  std::istringstream segments(test::RunShell("readelf -lW '" + ls + "'").out);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(segments, line);) {
    std::istringstream words(line);
    std::vector<std::string> row;
    for (std::string word; words >> word;) row.push_back(word);
    if (row.size() >= 7 && row[1].rfind("0x", 0) == 0 && row[0] != "Entry") rows.push_back(row);
  }
  ASSERT_GE(rows.size(), 4u);
  const auto& load = rows[3];
  EXPECT_EQ(Run({key::kF6, key::kDown, key::kDown, key::kDown, key::kEnter}), HexValue(load[1]));
  // The pick list under its heading, the highlight on the fourth row.
  const int height = static_cast<int>(rows.size());
  const std::string heading = "Type         Offset   VirtAddr         FileSiz  MemSiz   Flg";
  const int width = static_cast<int>(heading.size());
  EXPECT_EQ(AtKey(4).RowText(console.CenterRow(height) - 1, console.CenterColumn(width), width), heading);
  EXPECT_EQ(WindowRow(4, height, width, 3),
            Line(load[0],
                 Hex(HexValue(load[1]), 8) + " " + Hex(HexValue(load[2]), 16) + " " + Hex(HexValue(load[4]), 8) + " " +
                     Hex(HexValue(load[5]), 8) + " R E",
                 13, width));
  EXPECT_EQ(WindowAttr(4, height, width, 3, 0), console.Color(kColorListCurrent));

  // A click on a row chooses it as Enter does.
  terminal.PushKey(key::kF6);
  terminal.PushMouse({MouseReport::Kind::kClick, console.CenterRow(height) + 3, console.CenterColumn(width) + 5});
  EXPECT_EQ(Run({}), HexValue(load[1]));

  // .text in the section headers: Enter jumps to its offset.
  const SectionPlace text = ReadelfSection(ls, ".text");
  std::vector<KeyCode> keys{key::kF7};
  for (std::size_t i = 0; i < text.index; ++i) keys.push_back(key::kDown);
  keys.push_back(key::kEnter);
  EXPECT_EQ(Run(keys), text.offset);
  EXPECT_EQ(state.positions.current_offset, text.offset);
}

// The window grows while a pick list stands over the header window: closed
// again, the list leaves the header window whole at its new place, each row
// its own, with nothing of the list left on the screen.
TEST_F(ExeHeaderViewTest, AResizeUnderAPickListLeavesTheHeaderWindowWhole) {
  const std::string ls = test::CopySystemLs(dir.path());
  ASSERT_FALSE(ls.empty());
  Open(ls);
  terminal.PushKey(key::kF6);
  terminal.PushResize(43, 132);
  EXPECT_EQ(Run({key::kEsc, key::kEsc}), kNoOffset);
  ASSERT_EQ(AtKey(2).cols, 132);
  ExpectElfRows(
      ls, [&](int r) { return WindowRow(2, kElfRows, kElfWidth, r); }, "003E X86_64", 16);
  for (int r = 0; r < 43; ++r) EXPECT_EQ(AtKey(2).RowText(r, 0, 132).find("LOAD"), std::string::npos) << r;
}

// The section headers of ls fill 31 rows at 132 x 43; at 80 x 25 the list
// opens again at the height that fits between the status line and the key
// bar, the current row still shown.
TEST_F(ExeHeaderViewTest, APickListTakesTheHeightOfASmallerWindow) {
  const std::string ls = test::CopySystemLs(dir.path());
  ASSERT_FALSE(ls.empty());
  Open(ls);
  terminal.PushResize(43, 132);
  terminal.PushKey(key::kF7);
  terminal.PushKey(key::kEnd);
  terminal.PushResize(25, 80);
  EXPECT_EQ(Run({key::kEsc, key::kEsc}), kNoOffset);
  const testing::Snapshot& shot = AtKey(2);
  ASSERT_EQ(shot.cols, 80);
  EXPECT_EQ(shot.RowText(24, 1, 24), "1       2       3Edit   ");
  int bottom = -1;
  for (int r = 0; r < 25; ++r) {
    if (shot.RowText(r, 0, 80).find("\xC8\xCD\xCD") != std::string::npos) bottom = r;
  }
  ASSERT_EQ(bottom, 1 + 19 + 2);  // 19 rows of the list under its top frame row
  EXPECT_NE(shot.RowText(bottom - 1, 0, 80).find(".shstrtab"), std::string::npos) << shot.RowText(bottom - 1, 0, 80);
}

// The header window opened at 132 x 43 and the terminal made 80 x 25: what
// the editor draws then lands in the window where it stands now, its lowest
// rows too, and the key bar keeps its labels.
TEST_F(ExeHeaderViewTest, AWindowOpenedTallerDrawsWhereItStandsAfterAShrink) {
  const std::string ls = test::CopySystemLs(dir.path());
  ASSERT_FALSE(ls.empty());
  Open(ls);
  terminal.PushResize(43, 132);
  console.WaitForEvent();
  terminal.PushResize(25, 80);
  EXPECT_EQ(Run({key::kF3, key::kDown, key::kEsc, key::kEsc}), kNoOffset);
  ASSERT_EQ(AtKey(2).cols, 80);
  EXPECT_EQ(AtKey(2).RowText(24, 1, 73), "1       2       3Undo   4       5       6       7       8       9Update10");
  ExpectElfRows(
      ls, [&](int r) { return WindowRow(2, kElfRows, kElfWidth, r); }, "003E X86_64", 16);
  const std::string h = test::RunShell("readelf -hW '" + ls + "'").out;
  EXPECT_EQ(
      WindowRow(2, kElfRows, kElfWidth, 15),
      Line(">Entry offset", Hex(HexValue(test::ReadelfValue(h, "Entry point address")), 8), kElfColumn, kElfWidth));
}

constexpr int kPeWidth = 50, kPeColumn = 21;

// The PE window against objdump -x: the header's fields, the directories
// and the entry's offset.
void ExpectPeView(const std::string& path, const std::string& machine, const std::string& magic, int base_digits,
                  const std::function<std::string(int, int)>& row) {
  const std::string x = test::RunShell("objdump -x '" + path + "'").out;
  const std::uint64_t count = std::stoull(test::RunShell("objdump -h '" + path + "' | grep -c '^ *[0-9]'").out);
  const auto value = [&](const std::string& label) { return HexValue(test::ObjdumpValue(x, label)); };
  // The COFF time stamp as date(1) writes it in UTC.
  const ByteVector bytes = test::ReadFileBytes(path);
  const std::size_t lfanew = bytes[0x3C] | bytes[0x3D] << 8;
  const std::uint32_t stamp = bytes[lfanew + 8] | bytes[lfanew + 9] << 8 | bytes[lfanew + 10] << 16 |
                              static_cast<std::uint32_t>(bytes[lfanew + 11]) << 24;
  std::string date = test::RunShell("date -u -d @" + std::to_string(stamp) + " '+%Y-%m-%d %H:%M:%S'").out;
  date = date.substr(0, date.find('\n'));
  // Entries 0, 1, 2, 5 and 6 of the data directory, as objdump lists them.
  const auto directory = [&](int index) {
    std::istringstream words(x.substr(x.find("Entry " + std::to_string(index) + " ") + 8));
    std::string rva, size;
    words >> rva >> size;
    return Hex(HexValue(rva), 8) + " " + Hex(HexValue(size), 8);
  };
  const std::vector<std::string> want{
      Line("Machine", machine, kPeColumn, kPeWidth),
      Line("NumberOfSections", Hex(count, 4) + " (" + std::to_string(count) + ")", kPeColumn, kPeWidth),
      Line("TimeDateStamp", date, kPeColumn, kPeWidth),
      Line("Characteristics", Hex(value("Characteristics"), 4), kPeColumn, kPeWidth),
      Line("Magic", Hex(value("Magic\t\t\t"), 4) + " " + magic, kPeColumn, kPeWidth),
      Line("AddressOfEntryPoint", Hex(value("AddressOfEntryPoint"), 8), kPeColumn, kPeWidth),
      Line("ImageBase", Hex(value("ImageBase"), base_digits), kPeColumn, kPeWidth),
      Line("Subsystem", Hex(value("Subsystem"), 4) + " EFI_APPLICATION", kPeColumn, kPeWidth),
      Line("DllCharacteristics", Hex(value("DllCharacteristics"), 4), kPeColumn, kPeWidth),
      Line("ExportTable", directory(0), kPeColumn, kPeWidth),
      Line("ImportTable", directory(1), kPeColumn, kPeWidth),
      Line("ResourceTable", directory(2), kPeColumn, kPeWidth),
      Line("BaseRelocationTable", directory(5), kPeColumn, kPeWidth),
      Line("Debug", directory(6), kPeColumn, kPeWidth),
  };
  for (int r = 0; r < static_cast<int>(want.size()); ++r) EXPECT_EQ(row(15, r), want[static_cast<std::size_t>(r)]);
}

TEST_F(ExeHeaderViewTest, PeViewsShowTheFieldsAsObjdump) {
  struct Case {
    const char* path;
    const char* machine;
    const char* magic;
    int base_digits;
  };
  const Case cases[] = {{test::kPe32PlusFile, "8664 AMD64", "PE32+", 16}, {test::kPe32File, "014C I386", "PE32", 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (!std::filesystem::exists(c.path))
      GTEST_SKIP() << c.path << " is missing (scripts/install-deps.sh test installs it)";
    terminal.at_take.clear();
    Open(c.path);
    EXPECT_EQ(Run({key::kEsc}), kNoOffset);
    ExpectPeView(c.path, c.machine, c.magic, c.base_digits,
                 [&](int height, int r) { return WindowRow(0, height, kPeWidth, r); });
    // The entry's RVA 1000 lies in .text, whose raw data starts at 1000.
    EXPECT_EQ(WindowRow(0, 15, kPeWidth, 14), Line(">Entry offset", "00001000", kPeColumn, kPeWidth));
    // The third section's raw data.
    const std::string h = test::RunShell("objdump -h '" + std::string(c.path) + "' | grep '^  2 '").out;
    std::istringstream words(h);
    std::string index, name, size, vma, lma, offset;
    words >> index >> name >> size >> vma >> lma >> offset;
    EXPECT_EQ(Run({key::kF7, key::kDown, key::kDown, key::kEnter}), HexValue(offset));
  }
}

// F4 shows the DOS stub's header over the PE window; its Image key jumps.
TEST_F(ExeHeaderViewTest, ThePeViewShowsTheDosStubsHeader) {
  if (!std::filesystem::exists(test::kPe32File)) GTEST_SKIP() << test::kPe32File << " is missing";
  Open(test::kPe32File);
  const ByteVector bytes = test::ReadFileBytes(test::kPe32File);
  const std::uint32_t paragraphs = bytes[8] | bytes[9] << 8;
  EXPECT_EQ(Run({key::kF4, key::kF4}), paragraphs * 16);
  EXPECT_EQ(AtKey(1).RowText(console.CenterRow(13), console.CenterColumn(28), 28), "Signature               4D5A");
  EXPECT_EQ(AtKey(1).RowText(24, 1, 28), "1Info   2       3Edit   4Ima");
  EXPECT_EQ(AtKey(0).RowText(24, 25, 8), "4DosHdr ");
}

// The bytes of two files that differ, as offset: old -> new.
std::vector<std::string> Differences(const ByteVector& before, const ByteVector& after) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
    if (before[i] != after[i]) out.push_back(Hex(i, 4) + ": " + Hex(before[i], 2) + " -> " + Hex(after[i], 2));
  }
  return out;
}

TEST_F(ExeHeaderViewTest, EditingTheElfTypeWritesOnlyItsBytesUndoGivesTheValueBack) {
  const std::string program = test::BuildElf32(dir.path());
  ASSERT_FALSE(program.empty());
  Open(program);
  const ByteVector before = Bytes();
  // e_type := 0003; e_entry's first digit := 9, then Undo; Update.
  EXPECT_EQ(Run({key::kF3, '0', '0', '0', '3', '9', key::kF3, key::kF9}), kNoOffset);
  // The screen at a key shows what the keys before it did.
  EXPECT_EQ(WindowRow(5, kElfRows, kElfWidth, 3), Line("e_type", "0003 DYN", kElfColumn, kElfWidth));
  EXPECT_EQ(WindowAttr(5, kElfRows, kElfWidth, 3, kElfColumn), console.Color(kColorDialogChanged));
  EXPECT_EQ(WindowAttr(5, kElfRows, kElfWidth, 5, kElfColumn), console.Color(kColorDialog));
  EXPECT_EQ(AtKey(5).cursor_row, console.CenterRow(kElfRows) + 5);  // on to e_entry
  EXPECT_EQ(WindowRow(6, kElfRows, kElfWidth, 5).substr(kElfColumn, 8), "98049000");
  EXPECT_EQ(WindowRow(6, kElfRows, kElfWidth, 15), Line(">Entry offset", "outside the file", kElfColumn, kElfWidth));
  EXPECT_EQ(WindowRow(7, kElfRows, kElfWidth, 15), Line(">Entry offset", "00001000", kElfColumn, kElfWidth));
  EXPECT_EQ(WindowAttr(6, kElfRows, kElfWidth, 5, kElfColumn), console.Color(kColorDialogChanged));
  EXPECT_EQ(WindowRow(7, kElfRows, kElfWidth, 5).substr(kElfColumn, 8), "08049000");
  EXPECT_EQ(Differences(before, Bytes()), std::vector<std::string>{"0010: 02 -> 03"});
  EXPECT_EQ(state.files.file.flags.write_state, WriteState::kUpdated);
}

TEST_F(ExeHeaderViewTest, EscGivesTheFileValuesBackAndWritesNothing) {
  const std::string program = test::BuildElf32(dir.path());
  ASSERT_FALSE(program.empty());
  Open(program);
  const ByteVector before = Bytes();
  EXPECT_EQ(Run({key::kF3, '1', key::kEsc, key::kEsc}), kNoOffset);
  EXPECT_EQ(WindowRow(3, kElfRows, kElfWidth, 3), Line("e_type", "0002 EXEC", kElfColumn, kElfWidth));
  EXPECT_EQ(Bytes(), before);
}

TEST_F(ExeHeaderViewTest, ASectionsFlagsAreEditedFromTheSectionHeaders) {
  const std::string program = test::BuildElf32(dir.path());
  ASSERT_FALSE(program.empty());
  Open(program);
  const ByteVector before = Bytes();
  const SectionPlace text = ReadelfSection(program, ".text");
  const std::string h = test::RunShell("readelf -hW '" + program + "'").out;
  const std::uint64_t flags_at = std::stoull(test::ReadelfValue(h, "Start of section headers")) + 40 * text.index + 8;
  std::vector<KeyCode> keys{key::kF7};
  for (std::size_t i = 0; i < text.index; ++i) keys.push_back(key::kDown);
  keys.push_back(key::kF3);
  for (const char c : std::string("00000007")) keys.push_back(static_cast<KeyCode>(c));
  keys.push_back(key::kF9);
  EXPECT_EQ(Run(keys), kNoOffset);
  // .text is allocated and executable (6); with the write flag, 7.
  EXPECT_EQ(Differences(before, Bytes()), std::vector<std::string>{Hex(flags_at, 4) + ": 06 -> 07"});
}

TEST_F(ExeHeaderViewTest, PeDllCharacteristicsAreEdited) {
  if (!std::filesystem::exists(test::kPe32File)) GTEST_SKIP() << test::kPe32File << " is missing";
  Open(Copy(test::kPe32File, "grub.efi"));
  const ByteVector before = Bytes();
  EXPECT_EQ(Run({key::kF3, key::kTab, key::kTab, '0', '1', '4', '0', key::kEnter}), kNoOffset);
  const std::uint32_t lfanew = before[0x3C] | before[0x3D] << 8;
  EXPECT_EQ(Differences(before, Bytes()), (std::vector<std::string>{Hex(lfanew + 24 + 70, 4) + ": 00 -> 40",
                                                                    Hex(lfanew + 24 + 71, 4) + ": 00 -> 01"}));
}

TEST_F(ExeHeaderViewTest, AnEntryOutsideTheFileSaysSo) {
  const std::string program = test::BuildElf32(dir.path());
  ASSERT_FALSE(program.empty());
  ByteVector bytes = test::ReadFileBytes(program);
  bytes[24] = 0x34;  // e_entry 08041234: below the first loaded segment
  bytes[25] = 0x12;
  bytes[26] = 0x04;
  Open(dir.Write("moved", bytes));
  bool to_code = true;
  EXPECT_EQ(Run({key::kF5, key::kEnter, key::kEsc}, &to_code), kNoOffset);
  EXPECT_TRUE(terminal.Showed("Entry point outside the file"));
  EXPECT_FALSE(to_code);
  EXPECT_EQ(WindowRow(0, kElfRows, kElfWidth, 15), Line(">Entry offset", "outside the file", kElfColumn, kElfWidth));
}

// A section header table past the end: one message, and the header is still shown.
TEST_F(ExeHeaderViewTest, ADamagedTableIsIgnoredWithOneMessage) {
  const std::string ls = test::CopySystemLs(dir.path());
  ASSERT_FALSE(ls.empty());
  ByteVector bytes = test::ReadFileBytes(ls);
  bytes[40 + 5] = 0x7F;  // e_shoff far past the end
  Open(dir.Write("lying", bytes));
  EXPECT_EQ(Run({key::kEnter, key::kF7, key::kEsc, key::kEsc}), kNoOffset);
  EXPECT_TRUE(terminal.Showed("Damaged header table ignored"));
  EXPECT_EQ(WindowRow(1, kElfRows, kElfWidth, 3), Line("e_type", "0003 DYN", kElfColumn, kElfWidth));
}

}  // namespace
}  // namespace vorn

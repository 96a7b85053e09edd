// The Code view of ELF files in 32-bit code through the scripted terminal:
// branch targets in another segment shown, marked and found by Refer at the
// file offset they reach, targets outside the file as their address with a
// mark, and the names of the symbol table at calls and where functions start.
#include <gtest/gtest.h>

#include <string>

#include "commands/search_progress.h"
#include "dialogs/exe_file.h"
#include "disasm/decoder.h"
#include "support/real_code.h"
#include "support/real_executables.h"
#include "views/code_fixture.h"
#include "views/code_scan.h"

namespace vorn {
namespace {

class CodeAddressesTest : public test::CodeFixture {
 protected:
  // Opens the program as the shell does, in 32-bit code.
  bool OpenBuilt(const std::string& program) {
    if (program.empty()) return false;
    OpenPath(program);
    LoadExeImage(console, state.files, state.exe_image);
    disasm::SelectDefaultSize(state.decoder, 32);
    return true;
  }
  // The operands of a row, from the mnemonic column (41) on, cut to count.
  std::string Text(int row, std::size_t count) const { return Row(row).substr(40, count); }
};

TEST_F(CodeAddressesTest, ACallIntoAnotherSegmentShowsTheOffsetItReachesAndItsName) {
  ASSERT_TRUE(OpenBuilt(test::BuildElf32TwoSegments(dir.path())))
      << "as --32 and ld -m elf_i386 (binutils) build the program";
  Place(0x1000, 0x1000);
  Run({'1'});  // the first marker follows the call
  EXPECT_EQ(RowAtKey(0, 1).substr(0, 21), " 00001000: E8FB6FFB00");
  EXPECT_EQ(RowAtKey(0, 1).substr(40, 31), "call   00002000  far_away-- (1)");
  // An address no segment holds: the address itself with a mark, no marker.
  EXPECT_EQ(RowAtKey(0, 2).substr(40, 32), "call   12345678*                ");
  // The marker jumped to the offset far_away lies at, which shows its name.
  EXPECT_EQ(cursor(), 0x2000u);
  EXPECT_EQ(Text(1, 19), "retn     <far_away>");
}

TEST_F(CodeAddressesTest, ReferFindsTheCallThroughTheMap) {
  ASSERT_TRUE(OpenBuilt(test::BuildElf32TwoSegments(dir.path())));
  CodeViewParts parts = Parts();
  terminal.PushCtrl(false);  // nothing typed during the scan
  EXPECT_EQ(Refer(console, parts, 0x1000, 0x2000), code_result::kReferenceFound);
  EXPECT_EQ(state.search.reference_found, 0x1000u);
  // The decoder's own arithmetic lands at FB8000, which the call does not reach.
  terminal.PushCtrl(false);
  terminal.PushKey('x');  // closes the message
  EXPECT_EQ(Refer(console, parts, 0x1000, 0xFB8000), ResultCode(SearchResult::kNotFound));
}

TEST_F(CodeAddressesTest, ACallInsideOneSegmentKeepsItsTargetAndShowsTheName) {
  ASSERT_TRUE(OpenBuilt(test::BuildElf32(dir.path())));
  Place(0x1000, 0x1000);
  Run({});
  EXPECT_EQ(Text(1, 31), "call   0000100E  helper---- (1)");
  EXPECT_EQ(Text(1, 60).find("<_start>"), std::string::npos);  // _start is no function
  EXPECT_NE(Row(5).find("mov    ecx,"), std::string::npos);
  EXPECT_NE(Row(5).find("  <helper>"), std::string::npos);
}

// Data at 0804A000, in the segment at file offset 2000.
constexpr const char* kMemorySource =
    ".globl _start\n"
    ".text\n"
    "_start:\n"
    "  movl value, %eax\n"
    "  movl %ebx, value\n"
    "  movl 0x12345678, %ecx\n"
    "  movl %es:value, %edx\n"
    ".data\n"
    "value: .long 5\n";

TEST_F(CodeAddressesTest, AbsoluteMemoryOperandsShowTheOffsetThatHoldsThem) {
  ASSERT_TRUE(OpenBuilt(test::BuildElf32(dir.path(), "memory", kMemorySource)));
  Place(0x1000, 0x1000);
  Run({});
  EXPECT_EQ(Text(1, 23), "mov    eax,[000002000] ");
  EXPECT_EQ(Text(2, 23), "mov    [000002000],ebx ");
  EXPECT_EQ(Text(3, 24), "mov    ecx,[012345678]* ");
  EXPECT_EQ(Text(4, 26), "mov    edx,es:[000002000] ");
}

// In 64-bit code: far_away in a segment of its own (09000000 at file
// offset 3000), value in the data segment (00402000 at 2000).
constexpr const char* kLongModeSource =
    ".globl _start\n"
    ".text\n"
    "_start:\n"
    "  call far_away\n"
    "  lea value(%rip), %rax\n"
    "  lea far_away(%rip), %rcx\n"
    "  call 0x12345678\n"
    "  ret\n"
    ".section .other,\"ax\"\n"
    ".type far_away, @function\n"
    "far_away:\n"
    "  ret\n"
    ".data\n"
    ".type value, @object\n"
    "value: .quad 5\n";

TEST_F(CodeAddressesTest, InLongModeBranchesAndOperandsRelativeToTheNextInstructionAreMapped) {
  const std::string program = test::BuildElf64(dir.path(), "long", kLongModeSource, "--section-start=.other=0x9000000");
  ASSERT_FALSE(program.empty()) << "as --64 and ld -m elf_x86_64 (binutils) build the program";
  OpenPath(program);
  LoadExeImage(console, state.files, state.exe_image);
  disasm::SelectDefaultSize(state.decoder, 64);
  Place(0x1000, 0x1000);
  Run({});
  EXPECT_EQ(Text(1, 31), "call   00003000  far_away-- (1)");
  EXPECT_EQ(Text(2, 38), "lea    rax,[rip=00002000]  value----- ");  // the marker lies past column 79
  EXPECT_EQ(Text(3, 38), "lea    rcx,[rip=00003000]  far_away-- ");
  EXPECT_EQ(Text(4, 17), "call   12345678* ");
  CodeViewParts parts = Parts();
  terminal.PushCtrl(false);  // nothing typed during the scan
  EXPECT_EQ(Refer(console, parts, 0x100C, 0x3000), code_result::kReferenceFound);
  EXPECT_EQ(state.search.reference_found, 0x100Cu);
}

// A symbol table past the end of the file: one message when the file is
// opened, and the code is still mapped.
TEST_F(CodeAddressesTest, ADamagedSymbolTableIsIgnoredWithOneMessage) {
  const std::string program = test::BuildElf32(dir.path());
  ASSERT_FALSE(program.empty());
  std::vector<std::uint8_t> bytes = test::ReadFileBytes(program);
  const std::uint32_t shoff = bytes[32] | bytes[33] << 8 | bytes[34] << 16;
  for (std::size_t at = shoff; at + 40 <= bytes.size(); at += 40) {
    if (bytes[at + 4] == 2) bytes[at + 16 + 3] = 0x7F;  // .symtab's sh_offset
  }
  OpenPath(dir.Write("lying", bytes));
  terminal.PushKey(key::kEnter);  // closes the message
  LoadExeImage(console, state.files, state.exe_image);
  EXPECT_TRUE(terminal.Showed("Damaged symbol table ignored"));
  EXPECT_EQ(terminal.KeysLeft(), 0u);
  EXPECT_TRUE(state.exe_image.mapped);
  EXPECT_TRUE(state.exe_image.names.empty());
}

// A DOS program is decoded as it always was, names and all.
TEST_F(CodeAddressesTest, FilesWithoutTheseHeadersAreLeftAlone) {
  const std::vector<std::uint8_t> bytes{0xE8, 0xFB, 0x6F, 0xFB, 0x00};
  Open(bytes);
  LoadExeImage(console, state.files, state.exe_image);
  disasm::SelectDefaultSize(state.decoder, 32);
  Place(0, 0);
  Run({});
  EXPECT_FALSE(state.exe_image.mapped);
  EXPECT_EQ(Text(1, 15), "call   00FB7000");
}

}  // namespace
}  // namespace vorn

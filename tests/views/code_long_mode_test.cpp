// The Code view in 64-bit code: a copy of the system's ls program as the
// user sees it, and the branch markers, Refer, NextRf and backward steps
// over REX prefixes and memory relative to the next instruction.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "commands/search_progress.h"
#include "disasm/decoder.h"
#include "views/code_fixture.h"
#include "views/code_scan.h"
#include "views/code_step_back.h"

namespace vorn {
namespace {

using test::Padded;

class CodeLongMode : public test::CodeFixture {
 protected:
  // The view's first content row with the page at offset.
  std::string FirstRowAt(std::uint32_t offset) {
    Place(offset, offset);
    Run({});
    return RowAtKey(0, 1);
  }
};

std::string Hex(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t count) {
  std::string text;
  char pair[3];
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(pair, sizeof pair, "%02X", bytes[at + i]);
    text += pair;
  }
  return text;
}

// The row of the instruction of count bytes at offset, with its text.
std::string RowOf(const std::vector<std::uint8_t>& bytes, std::uint32_t at, std::size_t count,
                  const std::string& text) {
  char offset[16];
  std::snprintf(offset, sizeof offset, " %08X: ", at);
  return Padded(Padded(offset + Hex(bytes, at, count), 40) + text, 79);
}

// The first offset at or after from where the bytes stand that pattern
// gives, a -1 in it matching any byte.
std::uint32_t Find(const std::vector<std::uint8_t>& bytes, std::initializer_list<int> pattern, std::uint32_t from = 0) {
  for (std::size_t at = from; at + pattern.size() <= bytes.size(); ++at) {
    std::size_t i = 0;
    for (int want : pattern) {
      if (want >= 0 && bytes[at + i] != want) break;
      ++i;
    }
    if (i == pattern.size()) return static_cast<std::uint32_t>(at);
  }
  return 0xFFFFFFFF;
}

std::uint32_t Dword(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16) |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// A copy of /usr/bin/ls, taken at test time; the offsets are found by their
// bytes, so that any build of ls serves.
TEST_F(CodeLongMode, TheSystemsLsProgram) {
  if (!std::filesystem::exists("/usr/bin/ls")) GTEST_SKIP() << "no /usr/bin/ls";
  const std::string copy = dir.Path("ls");
  std::filesystem::copy_file("/usr/bin/ls", copy);
  std::ifstream in(copy, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  OpenPath(copy);
  Run({key::kCtrlF1, key::kCtrlF1});
  EXPECT_EQ(terminal.at_take.back().RowText(0, 38, 3), " 64");

  const std::uint32_t endbr = Find(bytes, {0xF3, 0x0F, 0x1E, 0xFA});
  ASSERT_NE(endbr, 0xFFFFFFFF);
  EXPECT_EQ(FirstRowAt(endbr), RowOf(bytes, endbr, 4, "endbr64"));

  // call through memory relative to the next instruction: the offset it
  // reaches, and a marker when that lies inside the file.
  const std::uint32_t call = Find(bytes, {0xFF, 0x15, -1, -1, -1, -1}, endbr);
  ASSERT_NE(call, 0xFFFFFFFF);
  const std::uint32_t target = call + 6 + Dword(bytes, call + 2);
  char text[64];
  std::snprintf(text, sizeof text, "call   q,[rip=%08X]", target);
  const std::string marker = target < bytes.size() ? "  ---------- (1)" : "";
  EXPECT_EQ(FirstRowAt(call), RowOf(bytes, call, 6, text + marker));

  const std::uint32_t mov = Find(bytes, {0x41, 0xB8, -1, -1, -1, -1});
  ASSERT_NE(mov, 0xFFFFFFFF);
  std::snprintf(text, sizeof text, "mov    r8d,0%08X", Dword(bytes, mov + 2));
  const std::string row = FirstRowAt(mov);
  EXPECT_EQ(row.substr(0, 40 + std::strlen(text)), RowOf(bytes, mov, 6, text).substr(0, 40 + std::strlen(text)));

  const std::uint32_t pxor = Find(bytes, {0x66, 0x0F, 0xEF, 0xC0});
  ASSERT_NE(pxor, 0xFFFFFFFF);
  EXPECT_EQ(FirstRowAt(pxor), RowOf(bytes, pxor, 4, "pxor   xmm0,xmm0"));
}

// lea rax,[rip+...] at 0 and call rel32 at 7 both reach 100h; then nops.
std::vector<std::uint8_t> TwoReferences() {
  std::vector<std::uint8_t> bytes = {0x48, 0x8D, 0x05, 0xF9, 0x00, 0x00, 0x00,  // lea rax,[rip=00000100]
                                     0xE8, 0xF4, 0x00, 0x00, 0x00};             // call 00000100
  bytes.resize(0x200, 0x90);
  return bytes;
}

TEST_F(CodeLongMode, ReferAndNextRfFindRelativeOperandsAndBranches) {
  Open(TwoReferences());
  disasm::SelectDefaultSize(state.decoder, 64);
  CodeViewParts parts = Parts();
  terminal.PushCtrl(false);
  EXPECT_EQ(Refer(console, parts, 0, 0x100), code_result::kReferenceFound);
  EXPECT_EQ(state.search.reference_found, 0u);
  // NextRf goes on from the byte after the find, where the lea's bytes read
  // on as another reference to 100h; the call comes after it.
  for (int i = 0; i < 3 && state.search.reference_found != 7; ++i) {
    terminal.PushCtrl(false);
    EXPECT_EQ(NextReference(console, parts), code_result::kReferenceFound);
  }
  EXPECT_EQ(state.search.reference_found, 7u);
  terminal.PushCtrl(false);
  terminal.PushKey(key::kEnter);  // for the message "Target not found"
  EXPECT_EQ(NextReference(console, parts), ResultCode(SearchResult::kNotFound));
}

TEST_F(CodeLongMode, MarkersOfRelativeOperandsAndUpOverRexPrefixes) {
  Open(TwoReferences());
  disasm::SelectDefaultSize(state.decoder, 64);
  Run({'1'});
  EXPECT_EQ(RowAtKey(0, 1),
            Padded(Padded(" 00000000: 488D05F9000000", 40) + "lea    rax,[rip=00000100]  ---------- (1)", 79));
  EXPECT_EQ(RowAtKey(0, 2), Padded(Padded(" 00000007: E8F4000000", 40) + "call   00000100  ---------- (2)", 79));
  EXPECT_EQ(cursor(), 0x100u);
  // Backward steps decode the 7- and 5-byte instructions as one each.
  Place(12, 12);
  Run({key::kUp, key::kUp});
  EXPECT_EQ(cursor(), 0u);
  CodeViewParts parts = Parts();
  EXPECT_EQ(StepBack(console, parts, 12, 2), 0u);
}

// The instruction-text search reads the text as the page shows it: a long
// name with the operands behind it, memory relative to the next instruction
// with the offset it reaches.
TEST_F(CodeLongMode, TextSearchMeetsLongNamesAndRelativeOperands) {
  std::vector<std::uint8_t> bytes = {0x90, 0xC4, 0xE2, 0x7D, 0x58, 0xC1,         // vpbroadcastd ymm0,xmm1
                                     0x48, 0x8D, 0x05, 0xF9, 0x00, 0x00, 0x00};  // lea rax,[rip=00000106]
  bytes.resize(0x200, 0x90);
  Open(bytes);
  disasm::SelectDefaultSize(state.decoder, 64);
  CodeViewParts parts = Parts();
  const auto search = [&](const char* pattern) {
    state.search.text_pattern.fill(0);
    std::memcpy(state.search.text_pattern.data(), pattern, std::strlen(pattern));
    terminal.PushCtrl(false);
    return TextSearch(console, parts, 0);
  };
  EXPECT_EQ(search("vpbroadcastd ymm0,xmm1"), code_result::kTextFound);
  EXPECT_EQ(state.search.text_found, 1u);
  EXPECT_EQ(search("lea rax,[rip=00000106]"), code_result::kTextFound);
  EXPECT_EQ(state.search.text_found, 6u);
  EXPECT_EQ(state.search.text_found_length, 7);
}

}  // namespace
}  // namespace vorn

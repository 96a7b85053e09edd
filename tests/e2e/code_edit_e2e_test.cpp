// The code editor with the real binary in a real terminal: an instruction
// typed into the assembler window over the first one of the page, and
// written by Update.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/temp_dir.h"

namespace vorn::e2e {
namespace {

TEST(CodeEditE2E, NopAssembledOverIncAndUpdated) {
  test::TempDir temp;
  std::vector<std::uint8_t> code = {0x40};  // inc ax
  code.resize(0x40, 0xCC);
  const std::string path = temp.Write("prog.bin", code);
  TmuxSession tmux(temp.path(), Quote(VORN_BINARY) + " " + Quote(path));
  ASSERT_TRUE(tmux.WaitForText("2Wrap")) << tmux.Screen();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("00000000:  40 CC CC")) << tmux.Screen();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("00000000: 40")) << tmux.Screen();
  tmux.SendKeys("F3");
  ASSERT_TRUE(tmux.WaitForText("<Editor>")) << tmux.Screen();
  tmux.SendKeys("F2");
  ASSERT_TRUE(tmux.WaitForText("Assembler386")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForText("inc ax")) << tmux.Screen();
  tmux.SendKeys("End");
  for (int i = 0; i < 8; ++i) tmux.SendKeys("BSpace");
  tmux.SendKeys("-l nop");
  tmux.SendKeys("Enter");
  // The window opens again on the next instruction; Esc leaves it.
  ASSERT_TRUE(tmux.WaitForText("00000000: 90")) << tmux.Screen();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitFor([](const std::string& s) { return s.find("Assembler386") == std::string::npos; }))
      << tmux.Screen();
  EXPECT_EQ(test::TempDir::ReadBytes(path), code);  // the copy only, so far
  tmux.SendKeys("F9");
  ASSERT_TRUE(tmux.WaitFor([](const std::string& s) { return s.find("<Editor>") == std::string::npos; }))
      << tmux.Screen();
  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
  code[0] = 0x90;
  EXPECT_EQ(test::TempDir::ReadBytes(path), code);
}

// In 64-bit code, on a copy of the system's ls program: mov rdi,rax
// (48 89 C7) becomes mov rdi,r12 (49 8B FC), written by Update; cmp finds
// those three bytes changed and nothing else, objdump reads the new
// instruction there.
TEST(CodeEditE2E, SixtyFourBitInstructionOverAnotherInACopyOfLs) {
  if (!std::filesystem::exists("/usr/bin/ls")) GTEST_SKIP() << "no /usr/bin/ls";
  test::TempDir temp;
  const std::vector<std::uint8_t> original = test::TempDir::ReadBytes("/usr/bin/ls");
  const std::string path = temp.Write("ls", original);
  const std::string untouched = temp.Write("ls.orig", original);
  std::size_t at = 0x1000;
  const std::uint8_t wanted[] = {0x48, 0x89, 0xC7};
  while (at + 3 < original.size() &&
         !std::equal(wanted, wanted + 3, original.begin() + static_cast<std::ptrdiff_t>(at)))
    ++at;
  ASSERT_LT(at + 3, original.size());
  char offset[16];
  std::snprintf(offset, sizeof offset, "%08X", static_cast<unsigned>(at));

  TmuxSession tmux(temp.path(), Quote(VORN_BINARY) + " " + Quote(path));
  ASSERT_TRUE(tmux.WaitForText("6LnFeed")) << tmux.Screen();  // the Text view
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("00000000:  7F 45 4C 46")) << tmux.Screen();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("00000000: 7F")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForText(" 64 ")) << tmux.Screen();  // the code size of an x86-64 header
  tmux.SendKeys("F5");
  tmux.SendKeys(std::string("-l ") + offset);
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText(std::string(offset) + ": 4889C7                       mov    rdi,rax")) << tmux.Screen();
  tmux.SendKeys("F3");
  ASSERT_TRUE(tmux.WaitForText("<Editor>")) << tmux.Screen();
  tmux.SendKeys("F2");
  ASSERT_TRUE(tmux.WaitForText("Assembler386")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForText("mov rdi,rax")) << tmux.Screen();
  tmux.SendKeys("End");
  for (int i = 0; i < 3; ++i) tmux.SendKeys("BSpace");
  tmux.SendKeys("-l r12");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText(std::string(offset) + ": 498BFC                       mov    rdi,r12")) << tmux.Screen();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitFor([](const std::string& s) { return s.find("Assembler386") == std::string::npos; }))
      << tmux.Screen();
  tmux.SendKeys("F9");
  ASSERT_TRUE(tmux.WaitFor([](const std::string& s) { return s.find("<Editor>") == std::string::npos; }))
      << tmux.Screen();
  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);

  // cmp -l: the offset (from 1, decimal) and both bytes (octal) of each change.
  const std::string changes =
      RunCommand("cmp -l " + Quote(untouched) + " " + Quote(path) + " | tr -s ' ' | sed 's/^ //'");
  EXPECT_EQ(changes, std::to_string(at + 1) + " 110 111\n" + std::to_string(at + 2) + " 211 213\n" +
                         std::to_string(at + 3) + " 307 374\n");
  char range[80];
  std::snprintf(range, sizeof range, "--start-address=0x%zx --stop-address=0x%zx", at, at + 3);
  const std::string listing =
      RunCommand("objdump -D -b binary -mi386:x86-64 -M intel " + std::string(range) + " " + Quote(path));
  EXPECT_NE(listing.find("49 8b fc"), std::string::npos) << listing;
  EXPECT_NE(listing.find("mov    rdi,r12"), std::string::npos) << listing;
}

}  // namespace
}  // namespace vorn::e2e

// The code editor with the real binary in a real terminal: an instruction
// typed into the assembler window over the first one of the page, and
// written by Update.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vorn::e2e

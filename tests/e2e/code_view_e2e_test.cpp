// The Code view in a real terminal: reached with Enter, following a branch
// marker and coming back with "0".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/temp_dir.h"

namespace vorn::e2e {
namespace {

TEST(CodeViewE2E, EnterTwiceShowsTheDisassemblyAndMarkersJump) {
  test::TempDir temp;
  // 16-bit code: jmps to 0x40 over a run of nops, an int 21 there.
  std::vector<std::uint8_t> code = {0xEB, 0x3E};
  code.resize(0x40, 0x90);
  code.insert(code.end(), {0xB4, 0x4C, 0xCD, 0x21});
  code.resize(0x100, 0x90);
  const std::string path = temp.Write("prog.com", code);
  TmuxSession tmux(temp.path(), Quote(VORN_BINARY) + " " + Quote(path));
  ASSERT_TRUE(tmux.WaitForText("PROG.COM")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForText("2Wrap")) << tmux.Screen();  // the Text view comes first

  // Enter steps Text -> Hex -> Code; a key typed while the program draws is
  // dropped, so each Enter waits for the picture it leads to.
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("00000000:  EB 3E 90 90")) << tmux.Screen();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("00000000: EB3E                         jmps   00000040  ---------- (1)"))
      << tmux.Screen();
  EXPECT_NE(tmux.Line(2).find("00000002: 90                           nop"), std::string::npos) << tmux.Screen();
  EXPECT_NE(tmux.Line(0).find(" 16 "), std::string::npos) << tmux.Line(0);
  EXPECT_NE(tmux.Line(24).find("6Refer"), std::string::npos) << tmux.Line(24);

  tmux.SendKeys("1");
  ASSERT_TRUE(tmux.WaitForText("00000040: B44C                         mov    ah,04C  ;\"L\"")) << tmux.Screen();
  EXPECT_NE(tmux.Line(1).find("00000040:"), std::string::npos) << tmux.Screen();
  EXPECT_NE(tmux.Line(2).find("00000042: CD21                         int    21"), std::string::npos) << tmux.Screen();

  tmux.SendKeys("0");
  ASSERT_TRUE(tmux.WaitFor([](const std::string& s) {
    return s.find("00000000: EB3E") != std::string::npos && s.find("00000040: B44C") == std::string::npos;
  })) << tmux.Screen();
  EXPECT_NE(tmux.Line(1).find("00000000: EB3E"), std::string::npos) << tmux.Screen();

  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
  EXPECT_TRUE(tmux.TtyRestored());
}

// The places "0" goes back to belong to the file they were left in: after
// Ctrl-F9 the next file's Code view has none.
TEST(CodeViewE2E, ZeroGoesBackOnlyInTheFileItCameFrom) {
  test::TempDir temp;
  // Two jmps: 0 to 40h, 40h to 80h.
  std::vector<std::uint8_t> first(0x100, 0x90);
  first[0] = first[0x40] = 0xEB;
  first[1] = first[0x41] = 0x3E;
  const std::string a = temp.Write("a.com", first);
  const std::string b = temp.Write("b.com", std::vector<std::uint8_t>(0x100, 0x90));
  TmuxSession tmux(temp.path(), Quote(VORN_BINARY) + " " + Quote(a) + " " + Quote(b));
  ASSERT_TRUE(tmux.WaitForText("2Wrap")) << tmux.Screen();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("00000000:  EB 3E 90 90")) << tmux.Screen();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("jmps   00000040  ---------- (1)")) << tmux.Screen();
  tmux.SendKeys("1");
  ASSERT_TRUE(tmux.WaitForText("jmps   00000080  ---------- (1)")) << tmux.Screen();
  tmux.SendKeys("1");
  ASSERT_TRUE(tmux.WaitFor([](const std::string& s) {
    return s.find("00000080: 90") != std::string::npos && s.find("00000040:") == std::string::npos;
  })) << tmux.Screen();

  tmux.SendKeys("C-F9");
  ASSERT_TRUE(tmux.WaitForText("B.COM")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForText("00000080: 90")) << tmux.Screen();  // the place fits the new file
  // "0" finds no place of b.com to go back to; Down then moves one line on.
  tmux.SendKeys("0");
  tmux.SendKeys("Down");
  ASSERT_TRUE(tmux.WaitFor([](const std::string& s) {
    return s.find("00000081 ") != std::string::npos || s.find("00000041 ") != std::string::npos;
  })) << tmux.Screen();
  EXPECT_NE(tmux.Line(0).find("00000081 "), std::string::npos) << tmux.Line(0);

  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

}  // namespace
}  // namespace vorn::e2e

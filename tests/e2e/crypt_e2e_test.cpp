// The crypt program with the real binary in a real terminal: a one-line
// program typed in the crypt window of the hex editor, run over four bytes
// of the page copy and written by Update.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/temp_dir.h"

namespace vorn::e2e {
namespace {

bool Lacks(const TmuxSession& tmux, const std::string& text) {
  return tmux.WaitFor([&](const std::string& s) { return s.find(text) == std::string::npos; });
}

TEST(CryptE2E, AXorProgramRunOverFourBytesAndUpdated) {
  test::TempDir temp;
  std::vector<std::uint8_t> bytes(32);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
  const std::string name = temp.Write("data.bin", bytes);

  TmuxSession tmux(temp.path(), Quote(VORN_BINARY) + " " + Quote(name));
  ASSERT_TRUE(ReachHexView(tmux, "00000000:  00 01 02 03")) << tmux.Screen();
  tmux.SendKeys("F3");
  ASSERT_TRUE(tmux.WaitForText("<Editor>")) << tmux.Screen();
  // The program is empty, so the window opens on line 1 in the assembler's
  // input window.
  tmux.SendKeys("F8");
  ASSERT_TRUE(tmux.WaitForText("Assembler386")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForText("[F2:Byte/F3:Forward ]")) << tmux.Screen();
  tmux.SendKeys("-l " + Quote("XOR AL,55"));
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText(" 1>xor al,55")) << tmux.Screen();  // and line 2 is open
  tmux.SendKeys("Escape");
  ASSERT_TRUE(Lacks(tmux, "Assembler386")) << tmux.Screen();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(Lacks(tmux, "[F2:Byte")) << tmux.Screen();

  const std::pair<const char*, const char*> steps[] = {
      {"F7", "00000000:  55 01 02 03-04"},
      {"F7", "00000000:  55 54 02 03-04"},
      {"F7", "00000000:  55 54 57 03-04"},
      {"F7", "00000000:  55 54 57 56-04"},
  };
  for (const auto& [key, shown] : steps) {
    tmux.SendKeys(key);
    ASSERT_TRUE(tmux.WaitForText(shown)) << shown << "\n" << tmux.Screen();
  }
  EXPECT_EQ(test::TempDir::ReadBytes(name), bytes);  // the copy only, so far
  tmux.SendKeys("F9");
  ASSERT_TRUE(tmux.WaitForText("U         00000004")) << tmux.Screen();
  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
  EXPECT_TRUE(tmux.TtyRestored());

  for (size_t i = 0; i < 4; ++i) bytes[i] ^= 0x55;
  EXPECT_EQ(test::TempDir::ReadBytes(name), bytes);
}

}  // namespace
}  // namespace vorn::e2e

// Pasting into the real binary's text fields through tmux's bracketed paste:
// the search pattern and the header editor take pasted characters as typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/temp_dir.h"

namespace vorn::e2e {
namespace {

// Pastes text as the terminal would, between the bracketed-paste marks.
void Paste(const TmuxSession& tmux, const std::string& text) {
  tmux.Tmux("set-buffer -b p " + Quote(text));
  tmux.Tmux("paste-buffer -p -b p -t main");
}

TEST(PasteE2E, APastedPatternIsSearchedFor) {
  test::TempDir temp;
  std::vector<std::uint8_t> bytes(4096);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
  const std::string name = temp.Write("count.bin", bytes);
  TmuxSession tmux(temp.path(), Quote(VORN_BINARY) + " " + Quote(name));
  ASSERT_TRUE(ReachHexView(tmux, "00000040:  40 41 42 43")) << tmux.Screen();
  tmux.SendKeys("F7");
  ASSERT_TRUE(tmux.WaitForText("[F2:Forward /F4:Full ]")) << tmux.Screen();
  Paste(tmux, "4142");
  ASSERT_TRUE(tmux.WaitForText("Hex:41 42 ")) << tmux.Screen();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor([](const std::string& screen) {
    return screen.find("00000041") != std::string::npos && screen.find("[F2:") == std::string::npos;
  })) << tmux.Screen();
  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

TEST(PasteE2E, PastedDigitsReachTheHeaderEditor) {
  test::TempDir temp;
  std::vector<std::uint8_t> bytes(1024, 0x90);
  bytes[0] = 'M';
  bytes[1] = 'Z';
  bytes[8] = 2;  // paragraphs in header
  const std::string name = temp.Write("prog.exe", bytes);
  TmuxSession tmux(temp.path(), Quote(VORN_BINARY) + " " + Quote(name));
  ASSERT_TRUE(ReachHexView(tmux, "00000000:  4D 5A")) << tmux.Screen();
  tmux.SendKeys("F8");
  ASSERT_TRUE(tmux.WaitForText("Signature               4D5A")) << tmux.Screen();
  tmux.SendKeys("F3");
  ASSERT_TRUE(tmux.WaitForText("Update")) << tmux.Screen();
  Paste(tmux, "1234");
  ASSERT_TRUE(tmux.WaitForText("Signature               1234")) << tmux.Screen();
  // Esc gives the window the file's values back; nothing was written.
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitForText("Signature               4D5A")) << tmux.Screen();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitFor([](const std::string& s) { return s.find("Signature") == std::string::npos; }))
      << tmux.Screen();
  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
  EXPECT_EQ(test::TempDir::ReadBytes(name), bytes);
}

}  // namespace
}  // namespace vorn::e2e

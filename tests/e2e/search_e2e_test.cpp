// Searching the Hex view of the real binary in a real terminal.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e/tmux_session.h"
#include "support/temp_dir.h"

namespace vorn::e2e {
namespace {

// A file whose byte i is i mod 256.
std::string MakeCountingFile(const std::string& path, size_t size) {
  std::ofstream out(path, std::ios::binary);
  for (size_t i = 0; i < size; ++i) out.put(static_cast<char>(i & 0xFF));
  return path;
}

// The SGR parameters written right before `text` on the styled line (empty
// when none are): a highlighted cell is written with its colours in front.
std::string StyleBefore(const std::string& styled, const std::string& text) {
  const size_t at = styled.find(text);
  if (at == std::string::npos || at == 0 || styled[at - 1] != 'm') return "";
  const size_t sgr = styled.rfind("\x1b[", at);
  return sgr == std::string::npos ? "" : styled.substr(sgr, at - sgr);
}

// The current byte's colours: blue on light grey (background 47).
bool Highlighted(const std::string& styled, const std::string& text) {
  return StyleBefore(styled, text).find("47") != std::string::npos;
}

TEST(SearchE2E, HexPatternIsFoundAndHighlighted) {
  test::TempDir temp;
  const std::string file = MakeCountingFile(temp.Path("count.bin"), 4096);
  TmuxSession tmux(temp.path(), Quote(VORN_BINARY) + " " + Quote(file));
  // The program starts in the Text view; Enter goes on to the Hex view.
  ASSERT_TRUE(tmux.WaitForText("LnFeed")) << tmux.Screen();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("00000040:  40 41 42 43")) << tmux.Screen();
  // Before the search nothing on that line is highlighted.
  EXPECT_FALSE(Highlighted(tmux.StyledLineWith("00000040:"), "41 42")) << tmux.StyledScreen();

  tmux.SendKeys("F7");
  ASSERT_TRUE(tmux.WaitForText("[F2:Forward /F4:Full ]")) << tmux.Screen();
  tmux.SendKeys("4 1 4 2");
  ASSERT_TRUE(tmux.WaitForText("Hex:41 42 ")) << tmux.Screen();
  tmux.SendKeys("Enter");
  // The current offset moves onto the match, and its line to the top of the page.
  ASSERT_TRUE(tmux.WaitFor([](const std::string& screen) {
    return screen.find("00000041") != std::string::npos && screen.find("[F2:") == std::string::npos;
  })) << tmux.Screen();
  EXPECT_NE(tmux.Line(1).find("00000040:  40 41 42 43"), std::string::npos) << tmux.Screen();
  const std::string styled = tmux.StyledLineWith("00000040:");
  EXPECT_TRUE(Highlighted(styled, "41")) << styled;
  EXPECT_FALSE(Highlighted(styled, " 42")) << styled;  // only the byte at the current offset

  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
  EXPECT_TRUE(tmux.TtyRestored());
}

// Code page 437 letters answer no question: sharp s (0xE1, sent as the
// UTF-8 of U+00DF) masked to 0x41 would be "All" and replace every match.
TEST(SearchE2E, SharpSAtTheReplaceQuestionReplacesNothing) {
  test::TempDir temp;
  const std::string file = temp.Path("a.bin");
  const std::string bytes = "..A...A...A.";
  std::ofstream(file, std::ios::binary) << bytes;
  TmuxSession tmux(temp.path(), Quote(VORN_BINARY) + " " + Quote(file));
  ASSERT_TRUE(ReachHexView(tmux, "00000000:  2E 2E 41")) << tmux.Screen();
  tmux.SendKeys("C-F3");
  ASSERT_TRUE(tmux.WaitForText("[F2:Forward /F4:Full ]")) << tmux.Screen();
  tmux.SendKeys("4 1");
  ASSERT_TRUE(tmux.WaitForText("Hex:41 ")) << tmux.Screen();
  tmux.SendKeys("Enter 4 2");
  ASSERT_TRUE(tmux.WaitForText("Hex:42 ")) << tmux.Screen();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("(Y)es, (N)o, (A)ll ?")) << tmux.Screen();
  tmux.SendKeys("-l " + Quote("\xC3\x9F"));
  // Any key other than the three letters stops the replace.
  ASSERT_TRUE(tmux.WaitForText("Total replaces: 0")) << tmux.Screen();
  EXPECT_EQ(ReadFile(file), bytes);

  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor([](const std::string& screen) {
    return screen.find("Total replaces") == std::string::npos;
  })) << tmux.Screen();
  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0) << tmux.Screen();
  EXPECT_EQ(ReadFile(file), bytes);
}

}  // namespace
}  // namespace vorn::e2e

// The program on terminals by TERM: refused where it cannot draw, and sent
// only the modes the terminal family takes; and what a Linux user's text
// file looks like with the shipped settings.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e/tmux_session.h"
#include "support/temp_dir.h"

namespace vorn::e2e {
namespace {

class TerminalE2E : public ::testing::Test {
 protected:
  void SetUp() override { std::ofstream(file_) << "line one\nline two\n"; }
  // vorn on the file with TERM set as given ("-u" unsets it).
  std::string VornWith(const std::string& term) const {
    const std::string env = term == "-u" ? "env -u TERM " : "env TERM=" + term + " ";
    return env + Quote(VORN_BINARY) + " " + Quote(file_);
  }
  std::string AlternateOn(const TmuxSession& tmux) const {
    return tmux.Tmux("display-message -p -t main '#{alternate_on}'");
  }

  test::TempDir temp_;
  const std::string file_ = temp_.path() + "/a.txt";
};

TEST_F(TerminalE2E, DumbTerminalIsRefused) {
  TmuxSession tmux(temp_.path(), VornWith("dumb"));
  EXPECT_EQ(tmux.WaitForExit(), 1);
  EXPECT_TRUE(tmux.WaitForText("TERM=dumb cannot show a full screen")) << tmux.Screen();
  EXPECT_TRUE(tmux.TtyRestored());
  EXPECT_EQ(tmux.Screen().find("LnFeed"), std::string::npos) << tmux.Screen();
}

TEST_F(TerminalE2E, UnsetTermIsRefused) {
  TmuxSession tmux(temp_.path(), VornWith("-u"));
  EXPECT_EQ(tmux.WaitForExit(), 1);
  EXPECT_TRUE(tmux.WaitForText("TERM is not set")) << tmux.Screen();
}

TEST_F(TerminalE2E, DecTerminalGetsNoAlternateScreenAndIsClearedAtExit) {
  TmuxSession tmux(temp_.path(), "echo before; " + VornWith("vt100"));
  ASSERT_TRUE(tmux.WaitForText("LnFeed")) << tmux.Screen();
  EXPECT_EQ(AlternateOn(tmux), "0\n");
  EXPECT_EQ(tmux.Screen().find("before"), std::string::npos) << "the screen is cleared at start";
  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
  EXPECT_EQ(tmux.Screen().find("LnFeed"), std::string::npos) << tmux.Screen();
  EXPECT_TRUE(tmux.TtyRestored());
}

TEST_F(TerminalE2E, XtermGetsTheAlternateScreen) {
  TmuxSession tmux(temp_.path(), VornWith("xterm-256color"));
  ASSERT_TRUE(tmux.WaitForText("LnFeed")) << tmux.Screen();
  EXPECT_EQ(AlternateOn(tmux), "1\n");
  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

// The shipped settings take the line end from the file: LF here, so the
// Text view shows two lines, not one with the LF glyph in it.
TEST_F(TerminalE2E, LfTextFileOpensAsLinesWithTheShippedSettings) {
  TmuxSession tmux(temp_.path(), VornWith("xterm-256color"));
  ASSERT_TRUE(tmux.WaitForText("LnFeed")) << tmux.Screen();
  EXPECT_NE(tmux.Line(1).find("line one"), std::string::npos) << tmux.Screen();
  EXPECT_EQ(tmux.Line(1).find("line two"), std::string::npos) << tmux.Screen();
  EXPECT_NE(tmux.Line(2).find("line two"), std::string::npos) << tmux.Screen();
  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

}  // namespace
}  // namespace vorn::e2e

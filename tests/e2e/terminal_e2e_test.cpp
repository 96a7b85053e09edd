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
  // Records everything the pane is sent from now on (the commands pause
  // before vorn starts, so that its first bytes are in the record).
  void Record(const TmuxSession& tmux) const { tmux.Tmux("pipe-pane -O -t main " + Quote("cat > " + output_)); }
  std::string Output() const { return ReadFile(output_); }

  test::TempDir temp_;
  const std::string file_ = temp_.path() + "/a.txt";
  const std::string output_ = temp_.path() + "/output";
};

// The sequences that only some families take: the alternate screen,
// bracketed paste, xterm's meta mode, the kitty keyboard query, DA1 and the
// mouse reports.
constexpr const char* kFamilySequences[] = {"\x1b[?1049h", "\x1b[?2004h", "\x1b[?1036h",
                                            "\x1b[?u",     "\x1b[c",      "\x1b[?1000h"};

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
  TmuxSession tmux(temp_.path(), "echo before; sleep 0.5; " + VornWith("vt100"));
  Record(tmux);
  ASSERT_TRUE(tmux.WaitForText("LnFeed")) << tmux.Screen();
  for (const char* sequence : kFamilySequences) {
    EXPECT_EQ(Output().find(sequence), std::string::npos) << "sent to a vt100: ESC" << sequence + 1;
  }
  EXPECT_EQ(AlternateOn(tmux), "0\n");
  EXPECT_EQ(tmux.Screen().find("before"), std::string::npos) << "the screen is cleared at start";
  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
  EXPECT_EQ(tmux.Screen().find("LnFeed"), std::string::npos) << tmux.Screen();
  EXPECT_TRUE(tmux.TtyRestored());
}

TEST_F(TerminalE2E, XtermGetsTheAlternateScreenPasteModeAndQueries) {
  TmuxSession tmux(temp_.path(), "sleep 0.5; " + VornWith("xterm-256color"));
  Record(tmux);
  ASSERT_TRUE(tmux.WaitForText("LnFeed")) << tmux.Screen();
  for (const char* sequence : kFamilySequences) {
    EXPECT_NE(Output().find(sequence), std::string::npos) << "not sent to an xterm: ESC" << sequence + 1;
  }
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

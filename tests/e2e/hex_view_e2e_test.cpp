// The real binary in a real terminal: what a user sees and how the terminal
// is left afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/help_window_check.h"
#include "e2e/tmux_session.h"
#include "support/temp_dir.h"

namespace vorn::e2e {
namespace {

namespace fs = std::filesystem;

// Runs the program in a tmux pane, sends it keys and judges it by the text on the screen, its exit
// status, the terminal settings and the files on disk. A test makes its input in the fixture's
// temporary folder, builds a shell command line from it and hands both to a TmuxSession. Since
// drawing is asynchronous, a key is followed by a wait for text that it brings up or removes, and
// only then are single rows read. Exit status comes before the check of the restored terminal,
// which means something only once the program has ended.
class HexViewE2E : public ::testing::Test {
 protected:
  // A file whose byte i is i mod 256.
  std::string MakeFile(const std::string& name, size_t size) {
    // The stream closes when the function returns, so the bytes are on disk before a session can
    // open the file.
    std::string path = dir_ + "/" + name;
    std::ofstream out(path, std::ios::binary);
    for (size_t i = 0; i < size; ++i) out.put(static_cast<char>(i & 0xFF));
    return path;
  }
  // The arguments go in unquoted so that one string can carry several names; a path from the
  // temporary folder must be quoted by the caller.
  std::string Vorn(const std::string& args) const { return Quote(VORN_BINARY) + " " + args; }

  test::TempDir temp_;
  // Initialised from temp_, so it must stay declared after it.
  const std::string dir_ = temp_.path();
};

// Matches MakeFile's pattern only for files of at least 16 bytes.
constexpr const char* kFirstLine = "00000000:  00 01 02 03-04 05 06 07-08 09 0A 0B-0C 0D 0E 0F";

// At 80 x 25, row 0 is the status line and row 24 the key bar, which leaves 23 rows of 16 bytes.
// The last row therefore starts at 22 * 16 = 0x160, and a page down moves by 23 * 16 = 0x170.
TEST_F(HexViewE2E, ShowsTheFirstPageAndPagesDown) {
  TmuxSession tmux(dir_, Vorn(Quote(MakeFile("data.bin", 4096))));
  ASSERT_TRUE(ReachHexView(tmux, kFirstLine)) << tmux.Screen();
  EXPECT_NE(tmux.Line(0).find("DATA.BIN"), std::string::npos) << tmux.Line(0);
  EXPECT_NE(tmux.Line(0).find("R         00000000"), std::string::npos) << tmux.Line(0);
  EXPECT_NE(tmux.Line(0).find("4096"), std::string::npos);
  EXPECT_NE(tmux.Line(24).find("4Mode"), std::string::npos) << tmux.Line(24);
  EXPECT_NE(tmux.Line(24).find("10Quit"), std::string::npos) << tmux.Line(24);
  EXPECT_NE(tmux.Line(23).find("00000160:  60 61 62 63"), std::string::npos) << tmux.Screen();

  tmux.SendKeys("PageDown");
  ASSERT_TRUE(tmux.WaitForText("00000170:  70 71 72 73")) << tmux.Screen();
  EXPECT_NE(tmux.Line(1).find("00000170:"), std::string::npos) << tmux.Screen();
  EXPECT_NE(tmux.Line(0).find("00000170"), std::string::npos) << tmux.Line(0);  // the cursor moved along

  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
  EXPECT_TRUE(tmux.TtyRestored());
}

TEST_F(HexViewE2E, EscLeavesWithTheTerminalAsItWas) {
  TmuxSession tmux(dir_, Vorn(Quote(MakeFile("a.bin", 100))));
  ASSERT_TRUE(ReachHexView(tmux, kFirstLine)) << tmux.Screen();
  tmux.SendKeys("Escape");
  EXPECT_EQ(tmux.WaitForExit(), 0);
  EXPECT_TRUE(tmux.TtyRestored());
  EXPECT_EQ(tmux.Screen().find("00000000:"), std::string::npos) << "alternate screen not left";
}

TEST_F(HexViewE2E, CtrlCReportsCtrlBreakBelowTheRestoredScreen) {
  // The echo marks the user's normal screen before the program draws, so finding it afterwards
  // shows that this screen came back.
  TmuxSession tmux(dir_, "echo before-vorn; " + Vorn(Quote(MakeFile("a.bin", 100))));
  ASSERT_TRUE(ReachHexView(tmux, kFirstLine)) << tmux.Screen();
  tmux.SendKeys("C-c");
  // 128 + 2, the shell's status for SIGINT.
  EXPECT_EQ(tmux.WaitForExit(), 130);
  EXPECT_TRUE(tmux.TtyRestored());
  const std::string screen = tmux.Screen();
  const size_t before = screen.find("before-vorn");
  const size_t message = screen.find("Ctrl-Break pressed");
  // Both searches must succeed before the comparison: npos is the largest size_t, so a missing
  // message would otherwise count as standing below the marker.
  ASSERT_NE(before, std::string::npos) << screen;
  ASSERT_NE(message, std::string::npos) << screen;
  EXPECT_LT(before, message);
}

TEST_F(HexViewE2E, KillTermRestoresTheTerminal) {
  TmuxSession tmux(dir_, Vorn(Quote(MakeFile("a.bin", 100))));
  ASSERT_TRUE(ReachHexView(tmux, kFirstLine)) << tmux.Screen();
  // The program is looked up as a child of the pane's process, by exact name, so the signal hits
  // neither the shell around it nor another session's program.
  const std::string pid = RunCommand("pgrep -P " + std::to_string(tmux.PanePid()) + " -x vorn");
  // std::stoi throws on an empty string; the newline after the number does no harm, as it stops
  // there.
  ASSERT_FALSE(pid.empty());
  ASSERT_EQ(kill(std::stoi(pid), SIGTERM), 0);
  EXPECT_EQ(tmux.WaitForExit(), 128 + SIGTERM);
  EXPECT_TRUE(tmux.TtyRestored());
  EXPECT_EQ(tmux.Screen().find("00000000:"), std::string::npos) << "alternate screen not left";
}

TEST_F(HexViewE2E, NarrowTerminalIsRefused) {
  // One column short of 80 with rows to spare, so the width alone causes the refusal.
  TmuxSession tmux(dir_, Vorn(Quote(MakeFile("a.bin", 100))), 79, 25);
  EXPECT_EQ(tmux.WaitForExit(), 1);
  EXPECT_TRUE(tmux.WaitForText("Unsupported videomode")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForText("Vorn needs at least 80 x 21; this terminal is 79 x 25")) << tmux.Screen();
  EXPECT_TRUE(tmux.TtyRestored());
}

TEST_F(HexViewE2E, SwitchesBetweenTheFilesNamed) {
  MakeFile("one.bin", 300);
  std::string two = MakeFile("two.bin", 50);
  // Relative names, reached through cd, keep the list entries as short as "two.bin".
  TmuxSession tmux(dir_, "cd " + Quote(dir_) + " && " + Vorn("one.bin two.bin"));
  ASSERT_TRUE(tmux.WaitForText("ONE.BIN")) << tmux.Screen();
  EXPECT_NE(tmux.Line(24).find("9Files"), std::string::npos);
  tmux.SendKeys("C-F9");
  ASSERT_TRUE(tmux.WaitForText("TWO.BIN")) << tmux.Screen();
  EXPECT_NE(tmux.Line(0).find(" 50"), std::string::npos) << tmux.Line(0);
  tmux.SendKeys("C-F8");
  ASSERT_TRUE(tmux.WaitForText("ONE.BIN")) << tmux.Screen();
  tmux.SendKeys("F9");
  // The status line shows names in capitals, so the lower-case name can only come from the list.
  ASSERT_TRUE(tmux.WaitForText("two.bin")) << tmux.Screen();  // the list shows names as typed
  // The highlight moves onto two.bin: wait until its row is drawn in the
  // other colours before Enter, rather than for a fixed time.
  const std::string unhighlighted = tmux.StyledLineWith("two.bin");
  ASSERT_FALSE(unhighlighted.empty()) << tmux.StyledScreen();
  tmux.SendKeys("Down");
  ASSERT_TRUE(tmux.WaitForRedraw("two.bin", unhighlighted)) << tmux.Screen();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("TWO.BIN")) << tmux.Screen();
  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

TEST_F(HexViewE2E, MissingFileIsCreatedOnC) {
  const std::string path = dir_ + "/new.bin";
  TmuxSession tmux(dir_, Vorn(Quote(path)));
  ASSERT_TRUE(tmux.WaitForText("File not found")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForText("Press 'C' for create")) << tmux.Screen();
  tmux.SendKeys("c");
  // An empty file has no bytes to show, so only the offset is waited for.
  ASSERT_TRUE(ReachHexView(tmux, "00000000:")) << tmux.Screen();
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(fs::file_size(path), 0u);
  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

TEST_F(HexViewE2E, ModeMenuOpensAndCloses) {
  TmuxSession tmux(dir_, Vorn(Quote(MakeFile("a.bin", 100))));
  ASSERT_TRUE(ReachHexView(tmux, kFirstLine)) << tmux.Screen();
  tmux.SendKeys("F4");
  ASSERT_TRUE(tmux.WaitForText("Select mode")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForText("F3: Decode")) << tmux.Screen();
  tmux.SendKeys("Escape");
  // Esc in the Hex view itself ends the program, so the menu must take this one alone; the F10
  // below then finds the view still running.
  ASSERT_TRUE(tmux.WaitFor([](const std::string& s) { return s.find("Select mode") == std::string::npos; }))
      << tmux.Screen();
  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

// The helper takes the expected lines from the help file in the source tree, and closes the window
// again before it returns.
TEST_F(HexViewE2E, AltHShowsTheHexSectionOfTheShippedHelpFile) {
  TmuxSession tmux(dir_, Vorn(Quote(MakeFile("a.bin", 100))));
  ASSERT_TRUE(ReachHexView(tmux, kFirstLine)) << tmux.Screen();
  // The help file the build places beside the binary, a copy of the shipped one.
  CheckAltHShowsSection(tmux, std::string(VORN_SOURCE_DIR) + "/data/vorn.HLP", "[Hex]");
  EXPECT_NE(tmux.Screen().find(kFirstLine), std::string::npos);  // the page is back as it was
  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

TEST_F(HexViewE2E, UnreadableInputGetsAClearAnswer) {
  // A directory exists but cannot be opened as a file, so the answer differs from the "File not
  // found" of a missing name.
  TmuxSession tmux(dir_, Vorn(Quote(dir_)));  // a directory
  ASSERT_TRUE(tmux.WaitForText("Can't open file")) << tmux.Screen();
  tmux.SendKeys("Enter");
  EXPECT_EQ(tmux.WaitForExit(), 1);
  EXPECT_TRUE(tmux.TtyRestored());
  // The message stands again below the user's screen, with the name.
  EXPECT_NE(tmux.Screen().find("Can't open file: " + dir_), std::string::npos) << tmux.Screen();
}

TEST_F(HexViewE2E, AMissingFileNotCreatedIsAFailure) {
  const std::string path = dir_ + "/nonexist.bin";
  TmuxSession tmux(dir_, Vorn(Quote(path)));
  ASSERT_TRUE(tmux.WaitForText("Press 'C' for create")) << tmux.Screen();
  // A key other than C declines the offer to create the file.
  tmux.SendKeys("x");
  EXPECT_EQ(tmux.WaitForExit(), 1);
  EXPECT_TRUE(tmux.TtyRestored());
  EXPECT_NE(tmux.Screen().find("File not found: " + path), std::string::npos) << tmux.Screen();
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(HexViewE2E, APasteIntoTheFilesListDoesNothing) {
  MakeFile("one.bin", 300);
  MakeFile("two.bin", 50);
  TmuxSession tmux(dir_, "cd " + Quote(dir_) + " && " + Vorn("one.bin two.bin"));
  ASSERT_TRUE(tmux.WaitForText("ONE.BIN")) << tmux.Screen();
  tmux.SendKeys("F9");
  ASSERT_TRUE(tmux.WaitForText("two.bin")) << tmux.Screen();
  const std::string log = dir_ + "/out.log";
  // Copies the pane's output to the log from here on, so beeps from before the list opened are not
  // counted. The path is quoted twice: once for the shell that runs cat, once for the tmux command
  // around it.
  tmux.Tmux("pipe-pane -O -t main " + Quote("cat > " + Quote(log)));
  // Typed, these bytes would be Down and Enter: the second file opened.
  tmux.Tmux("set-buffer -b p " + Quote("two.bin\x1b[B\r\x1b[B\r"));
  // With -p tmux puts the bracketed-paste marks around the text if the program asked for them,
  // which lets it tell a paste from typed keys.
  tmux.Tmux("paste-buffer -p -b p -t main");
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitFor([](const std::string& s) { return s.find("two.bin") == std::string::npos; }))
      << tmux.Screen();
  EXPECT_NE(tmux.Line(0).find("ONE.BIN"), std::string::npos) << tmux.Line(0);
  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
  EXPECT_EQ(tmux.Screen().find("TWO.BIN"), std::string::npos) << "the paste opened the second file";
  // Read after the exit, so the log covers the whole paste. The pasted text holds two Down and
  // Enter pairs, yet a single BEL is expected: one for the paste, not one per byte or key.
  const std::string written = ReadFile(log);
  EXPECT_EQ(std::count(written.begin(), written.end(), '\x07'), 1) << "one beep for the paste";
}

}  // namespace
}  // namespace vorn::e2e

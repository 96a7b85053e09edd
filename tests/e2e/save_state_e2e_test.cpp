// The save-state file with the real binary in a real terminal: Ctrl-F10,
// F10, and a start without arguments that shows the same screen; a save that
// cannot be written whole leaves the old file.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/tmux_session.h"
#include "support/temp_dir.h"

namespace vorn::e2e {
namespace {

namespace fs = std::filesystem;

class SaveStateE2E : public ::testing::Test {
 protected:
  std::string MakeFile(const std::string& name, size_t size) {
    std::ofstream out(dir_ + "/" + name, std::ios::binary);
    for (size_t i = 0; i < size; ++i) out.put(static_cast<char>((i * 13) & 0xFF));
    return dir_ + "/" + name;
  }
  // The program started in the test's folder, where the save file lies.
  std::string InDir(const std::string& command) const {
    return "cd " + Quote(dir_) + " && " + command;
  }
  std::string Vorn(const std::string& args) const { return Quote(VORN_BINARY) + " " + args; }
  // Rows 0 .. 23: the status line and the page; the key bar may show the
  // Ctrl set while a key is on its way.
  static std::string Page(const TmuxSession& tmux) {
    std::istringstream in(tmux.Screen());
    std::string page, line;
    for (int r = 0; r < 24 && std::getline(in, line); ++r) page += line + "\n";
    return page;
  }
  // Enter to the Hex view, two pages down and one byte on, a block marked.
  static bool MoveAround(const TmuxSession& tmux) {
    if (!tmux.WaitForText("LnFeed")) return false;
    tmux.SendKeys("Enter");
    if (!tmux.WaitForText("00000000:  ")) return false;
    tmux.SendKeys("PageDown PageDown");
    if (!tmux.WaitForText("000002E0:  ")) return false;
    tmux.SendKeys("Right '*' Down '*'");
    return tmux.WaitForText("000002F1");
  }

  test::TempDir temp_;
  const std::string dir_ = temp_.path();
};

TEST_F(SaveStateE2E, SavedStateComesBackOnAStartWithoutArguments) {
  MakeFile("data.bin", 8192);
  std::string before;
  {
    TmuxSession tmux(dir_, InDir(Vorn("data.bin")));
    ASSERT_TRUE(MoveAround(tmux)) << tmux.Screen();
    before = Page(tmux);
    tmux.SendKeys("C-F10");
    ASSERT_TRUE(tmux.WaitForText("Filename for savestate")) << tmux.Screen();
    EXPECT_TRUE(tmux.WaitForText("VORN.SAV")) << tmux.Screen();
    tmux.SendKeys("Enter");
    ASSERT_TRUE(tmux.WaitFor([](const std::string& s) { return s.find("Filename for savestate") == std::string::npos; }))
        << tmux.Screen();
    tmux.SendKeys("F10");
    ASSERT_EQ(tmux.WaitForExit(), 0);
    EXPECT_TRUE(tmux.TtyRestored());
  }
  ASSERT_EQ(fs::file_size(dir_ + "/VORN.SAV"), 1014u);

  TmuxSession tmux(dir_, InDir(Vorn("")));
  ASSERT_TRUE(tmux.WaitForText("DATA.BIN")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) { return Page(tmux) == before; }))
      << "expected\n" << before << "got\n" << tmux.Screen();
  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

// Files may not grow past 512 bytes (ulimit -f counts 512-byte blocks), so
// the save file's 1,014 bytes cannot be written. The program ignores
// SIGXFSZ, so the write past the limit is a write error like any other (a
// failed save ends the program after its message); the old save file is
// left as it was, and nothing is left beside it.
TEST_F(SaveStateE2E, ASaveThatCannotBeWrittenWholeLeavesTheOldFile) {
  MakeFile("data.bin", 8192);
  const std::string old(1014, 'o');
  std::ofstream(dir_ + "/VORN.SAV", std::ios::binary) << old;
  // The old save file does not count as valid, so a file name is given.
  TmuxSession tmux(dir_, InDir("ulimit -f 1; " + Vorn("data.bin")));
  ASSERT_TRUE(tmux.WaitForText("Invalid data in savefile")) << tmux.Screen();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("LnFeed")) << tmux.Screen();
  tmux.SendKeys("C-F10");
  ASSERT_TRUE(tmux.WaitForText("Filename for savestate")) << tmux.Screen();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Write error")) << tmux.Screen();
  tmux.SendKeys("Enter");
  EXPECT_EQ(tmux.WaitForExit(), 1);
  EXPECT_TRUE(tmux.TtyRestored());
  std::ifstream in(dir_ + "/VORN.SAV", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), old);
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("VORN.SAV.")) << "left behind: " << entry.path();
  }
}

}  // namespace
}  // namespace vorn::e2e

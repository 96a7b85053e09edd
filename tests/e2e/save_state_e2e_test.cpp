// The save-state file with the real binary in a real terminal: Ctrl-F10,
// F10, and a start without arguments that shows the same screen; a save that
// cannot be written whole leaves the old file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
  std::string InDir(const std::string& command) const { return "cd " + Quote(dir_) + " && " + command; }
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
    ASSERT_TRUE(tmux.WaitFor([](const std::string& s) {
      return s.find("Filename for savestate") == std::string::npos;
    })) << tmux.Screen();
    tmux.SendKeys("F10");
    ASSERT_EQ(tmux.WaitForExit(), 0);
    EXPECT_TRUE(tmux.TtyRestored());
  }
  ASSERT_EQ(fs::file_size(dir_ + "/VORN.SAV"), 1014u);

  TmuxSession tmux(dir_, InDir(Vorn("")));
  ASSERT_TRUE(tmux.WaitForText("DATA.BIN")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) { return Page(tmux) == before; })) << "expected\n"
                                                                                      << before << "got\n"
                                                                                      << tmux.Screen();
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

// The names in the test's folder besides the tmux wrapper's own files.
std::vector<std::string> NamesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("stty.") && name != "status" && name != "wrapper.sh") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A save file that is no valid one, so the start is shown it and goes on
// with the file named.
const std::string kOldSaveFile(1014, 'o');

// Past the start's "Invalid data in savefile" into the Text view, then
// Ctrl-F10 and Enter on the proposed name.
bool SaveUnderTheProposedName(const TmuxSession& tmux) {
  if (!tmux.WaitForText("Invalid data in savefile")) return false;
  tmux.SendKeys("Enter");
  if (!tmux.WaitForText("LnFeed")) return false;
  tmux.SendKeys("C-F10");
  if (!tmux.WaitForText("Filename for savestate")) return false;
  tmux.SendKeys("Enter");
  return true;
}

// A save file the user made read-only is not replaced: opening it for
// writing fails, so the save says "Can't create file" and the view goes on.
TEST_F(SaveStateE2E, AReadOnlySaveFileIsNotReplaced) {
  MakeFile("data.bin", 8192);
  std::ofstream(dir_ + "/VORN.SAV", std::ios::binary) << kOldSaveFile;
  ASSERT_EQ(chmod((dir_ + "/VORN.SAV").c_str(), 0444), 0);
  TmuxSession tmux(dir_, InDir(Vorn("data.bin")));
  ASSERT_TRUE(SaveUnderTheProposedName(tmux)) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForText("Can't create file")) << tmux.Screen();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor([](const std::string& s) { return s.find("Can't create file") == std::string::npos; }))
      << tmux.Screen();
  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
  EXPECT_EQ(Contents(dir_ + "/VORN.SAV"), kOldSaveFile);
  struct stat info {};
  ASSERT_EQ(stat((dir_ + "/VORN.SAV").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
}

// Killed at the sync of the new save file (strace injects SIGKILL there, so
// the process ends at exactly that point): the new file had no name yet, so
// the old one is whole and nothing lies beside it.
TEST_F(SaveStateE2E, ASaveKilledAtItsSyncLeavesNothingBehind) {
  MakeFile("data.bin", 8192);
  std::ofstream(dir_ + "/VORN.SAV", std::ios::binary) << kOldSaveFile;
  const std::string killed = KilledAtFirstSync();
  if (killed.empty()) GTEST_SKIP() << "strace can't trace here";
  TmuxSession tmux(dir_, InDir(killed + Vorn("data.bin")));
  ASSERT_TRUE(SaveUnderTheProposedName(tmux)) << tmux.Screen();
  EXPECT_EQ(tmux.WaitForExit(), 128 + SIGKILL);
  EXPECT_EQ(Contents(dir_ + "/VORN.SAV"), kOldSaveFile);
  EXPECT_EQ(NamesIn(dir_), (std::vector<std::string>{"VORN.SAV", "data.bin"}));
}

// The save dialog's field holds 62 characters; a longer --fs= name would
// be cut there and the save would land in a file of the cut name.
TEST_F(SaveStateE2E, AnFsNameLongerThanTheFieldIsRefusedAtTheStart) {
  MakeFile("data.bin", 100);
  const std::string name(63, 's');
  TmuxSession tmux(dir_, InDir(Vorn("--fs=" + name + " data.bin")));
  EXPECT_EQ(tmux.WaitForExit(), 2);
  EXPECT_TRUE(tmux.WaitForText("the save-state file name is longer than 62 characters")) << tmux.Screen();
  EXPECT_EQ(NamesIn(dir_), std::vector<std::string>{"data.bin"});
}

}  // namespace
}  // namespace vorn::e2e

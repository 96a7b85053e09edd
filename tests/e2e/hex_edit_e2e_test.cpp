// Editing a copy of a file with the real binary in a real terminal: the
// bytes reach the file on Update, and leaving with Esc gives the file back
// its mode and its modification time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/temp_dir.h"

namespace vorn::e2e {
namespace {

TEST(HexEditE2E, UpdateWritesTheBytesAndEscRestoresModeAndTime) {
  test::TempDir temp;
  std::vector<std::uint8_t> bytes(100);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
  const std::string name = temp.Write("copy.bin", bytes);
  ASSERT_EQ(chmod(name.c_str(), 0444), 0);
  const timespec times[2] = {{1'000'000'000, 0}, {1'100'000'000, 500'000'000}};
  ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, 0), 0);

  TmuxSession tmux(temp.path(), Quote(VORN_BINARY) + " " + Quote(name));
  ASSERT_TRUE(ReachHexView(tmux, "00000000:  00 01 02 03")) << tmux.Screen();
  tmux.SendKeys("F3");
  ASSERT_TRUE(tmux.WaitForText("<Editor>")) << tmux.Screen();
  EXPECT_NE(tmux.Line(0).find("W         00000000"), std::string::npos) << tmux.Line(0);
  // Every key read drops what was typed ahead, so each key waits for the
  // picture the one before it made.
  const std::pair<const char*, const char*> steps[] = {
      {"4", "00000000:  40 01"}, {"1", "00000000:  41 01"}, {"4", "00000000:  41 41"}, {"2", "00000000:  41 42"}};
  for (const auto& [key, shown] : steps) {
    tmux.SendKeys(key);
    ASSERT_TRUE(tmux.WaitForText(shown)) << tmux.Screen();
  }
  tmux.SendKeys("F9");
  ASSERT_TRUE(tmux.WaitForText("U         00000002")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("<Editor>"), std::string::npos) << tmux.Screen();
  tmux.SendKeys("Escape");
  EXPECT_EQ(tmux.WaitForExit(), 0);
  EXPECT_TRUE(tmux.TtyRestored());

  const std::vector<std::uint8_t> after = test::TempDir::ReadBytes(name);
  bytes[0] = 0x41;
  bytes[1] = 0x42;
  EXPECT_EQ(after, bytes);
  struct stat info {};
  ASSERT_EQ(stat(name.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  EXPECT_EQ(info.st_mtim.tv_sec, times[1].tv_sec);
  EXPECT_EQ(info.st_mtim.tv_nsec, times[1].tv_nsec);
}

// The mode is given back as soon as the writable handle is open, so no way
// the process ends, SIGKILL included, leaves the file writable; the handle
// still writes.
TEST(HexEditE2E, NoEndingOfTheProcessLeavesAReadOnlyFileWritable) {
  for (const int signal : {SIGTERM, SIGKILL, SIGSEGV, SIGABRT, SIGBUS}) {
    SCOPED_TRACE(signal);
    test::TempDir temp;
    const std::string name = temp.WritePattern("ro.bin", 100);
    ASSERT_EQ(chmod(name.c_str(), 0444), 0);
    TmuxSession tmux(temp.path(), Quote(VORN_BINARY) + " " + Quote(name));
    ASSERT_TRUE(ReachHexView(tmux, "00000000:")) << tmux.Screen();
    tmux.SendKeys("F3");
    ASSERT_TRUE(tmux.WaitForText("<Editor>")) << tmux.Screen();
    EXPECT_NE(tmux.Line(0).find("W         00000000"), std::string::npos) << tmux.Line(0);
    struct stat info {};
    ASSERT_EQ(stat(name.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);  // also while the editor holds the file
    const std::string pid = RunCommand("pgrep -P " + std::to_string(tmux.PanePid()) + " -x vorn");
    ASSERT_FALSE(pid.empty());
    ASSERT_EQ(kill(std::stoi(pid), signal), 0);
    EXPECT_EQ(tmux.WaitForExit(), 128 + signal);
    ASSERT_EQ(stat(name.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
  }
}

}  // namespace
}  // namespace vorn::e2e

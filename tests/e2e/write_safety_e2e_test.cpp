// What Update and the block transfers write, with the real binary in a real
// terminal while other programs change the file: Update writes only the
// bytes the user changed and nothing when nothing changed, refuses a file
// replaced or cut under its name, and a file size limit is a write error
// that loses no edit. A long block transfer stops at Esc and at Ctrl-C.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/temp_dir.h"

namespace vorn::e2e {
namespace {

using test::TempDir;

std::string Vorn(const std::string& name) { return Quote(VORN_BINARY) + " " + Quote(name); }

// Sends a key and waits for the screen it makes: each key read drops what
// was typed ahead.
bool Press(const TmuxSession& tmux, const std::string& key, const std::string& shown) {
  tmux.SendKeys(key);
  return tmux.WaitForText(shown);
}

bool Gone(const TmuxSession& tmux, const std::string& text) {
  return tmux.WaitFor([&](const std::string& s) { return s.find(text) == std::string::npos; });
}

// The hex editor on the first byte of name, changed to 41.
bool EditFirstByte(const TmuxSession& tmux, const std::string& first_bytes) {
  return ReachHexView(tmux, first_bytes) && Press(tmux, "F3", "<Editor>") && Press(tmux, "4", "00000000:  4A") &&
         Press(tmux, "1", "00000000:  41");
}

timespec ModifyTime(const std::string& name) {
  struct stat info {};
  stat(name.c_str(), &info);
  return info.st_mtim;
}

// Another program writes byte 100 while the page is shown; Update of byte 0
// leaves it alone.
TEST(WriteSafetyE2E, UpdateLeavesAnotherProgramsChangeAlone) {
  TempDir temp;
  const std::string name = temp.WritePattern("f.bin", 256);
  TmuxSession tmux(temp.path(), Vorn(name));
  ASSERT_TRUE(EditFirstByte(tmux, "00000000:  5A 5B")) << tmux.Screen();
  const int fd = open(name.c_str(), O_WRONLY);
  ASSERT_EQ(pwrite(fd, "\x99", 1, 100), 1);
  close(fd);
  ASSERT_TRUE(Press(tmux, "F9", "U         00000001")) << tmux.Screen();
  tmux.SendKeys("Escape");
  EXPECT_EQ(tmux.WaitForExit(), 0);
  std::vector<std::uint8_t> want = TempDir::PatternBytes(0, 256);
  want[0] = 0x41;
  want[100] = 0x99;
  EXPECT_EQ(TempDir::ReadBytes(name), want);
}

// F9 with nothing changed leaves the editor and writes nothing: no "U", the
// modification time as it was.
TEST(WriteSafetyE2E, UpdateWithNothingChangedWritesNothing) {
  TempDir temp;
  const std::string name = temp.WritePattern("f.bin", 256);
  const timespec times[2] = {{1'000'000'000, 0}, {1'100'000'000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
  TmuxSession tmux(temp.path(), Vorn(name));
  ASSERT_TRUE(ReachHexView(tmux, "00000000:  5A 5B")) << tmux.Screen();
  ASSERT_TRUE(Press(tmux, "F3", "<Editor>")) << tmux.Screen();
  tmux.SendKeys("F9");
  ASSERT_TRUE(Gone(tmux, "<Editor>")) << tmux.Screen();
  EXPECT_NE(tmux.Line(0).find("W         00000000"), std::string::npos) << tmux.Line(0);
  EXPECT_EQ(ModifyTime(name).tv_sec, times[1].tv_sec);  // while the file is still open
  tmux.SendKeys("Escape");
  EXPECT_EQ(tmux.WaitForExit(), 0);
  EXPECT_EQ(TempDir::ReadBytes(name), TempDir::PatternBytes(0, 256));
}

// Another program renames a new file over the name, or cuts the file below
// the page: Update says so, writes nothing and keeps the editor and its copy.
struct ChangedUnderItsNameCase {
  const char* what;
  void (*change)(const TempDir& temp, const std::string& name);
  const char* message;
  std::vector<std::uint8_t> (*after)();
};

TEST(WriteSafetyE2E, UpdateRefusesAFileReplacedOrCutUnderItsName) {
  const ChangedUnderItsNameCase cases[] = {
      {"renamed over",
       [](const TempDir& temp, const std::string& name) {
         const std::string fresh = temp.Write("fresh.bin", std::vector<std::uint8_t>(300, 0xEE));
         ASSERT_EQ(rename(fresh.c_str(), name.c_str()), 0);
       },
       "File was replaced or removed by another program", [] { return std::vector<std::uint8_t>(300, 0xEE); }},
      {"cut", [](const TempDir&, const std::string& name) { ASSERT_EQ(truncate(name.c_str(), 50), 0); },
       "File was cut by another program", [] { return TempDir::PatternBytes(0, 50); }},
  };
  for (const ChangedUnderItsNameCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir temp;
    const std::string name = temp.WritePattern("f.bin", 256);
    TmuxSession tmux(temp.path(), Vorn(name));
    ASSERT_TRUE(EditFirstByte(tmux, "00000000:  5A 5B")) << tmux.Screen();
    c.change(temp, name);
    ASSERT_TRUE(Press(tmux, "F9", c.message)) << tmux.Screen();
    tmux.SendKeys("Enter");
    ASSERT_TRUE(Gone(tmux, c.message)) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find("<Editor>"), std::string::npos) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find("00000000:  41 5B"), std::string::npos) << tmux.Screen();
    EXPECT_EQ(tmux.Line(0).find("U "), std::string::npos) << tmux.Line(0);
    tmux.SendKeys("Escape");
    ASSERT_TRUE(Gone(tmux, "<Editor>")) << tmux.Screen();
    tmux.SendKeys("Escape");
    EXPECT_EQ(tmux.WaitForExit(), 0);
    EXPECT_EQ(TempDir::ReadBytes(name), c.after());
  }
}

// Under "ulimit -f 1" (512 bytes) three bytes appended to a 510-byte file
// cross the limit: a write error with its reason, the file as it was, the
// editor still open with its copy, and the program goes on.
TEST(WriteSafetyE2E, AFileSizeLimitIsAWriteErrorThatLosesNoEdit) {
  TempDir temp;
  const std::string name = temp.Write("f.bin", std::vector<std::uint8_t>(510, '.'));
  TmuxSession tmux(temp.path(), "ulimit -f 1; " + Vorn(name));
  ASSERT_TRUE(ReachHexView(tmux, "00000000:  2E 2E")) << tmux.Screen();
  ASSERT_TRUE(Press(tmux, "IC", "<Editor>")) << tmux.Screen();
  // clang-format off
  const std::pair<const char*, const char*> steps[] = {{"A", "2E A0"}, {"A", "2E AA"}, {"B", "AA B0"},
                                                       {"B", "AA BB"}, {"C", "00000200:  C0"}, {"C", "00000200:  CC"}};
  // clang-format on
  for (const auto& [key, shown] : steps) ASSERT_TRUE(Press(tmux, key, shown)) << tmux.Screen();
  ASSERT_TRUE(Press(tmux, "F9", "Write error: File too large; nothing was changed")) << tmux.Screen();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(Gone(tmux, "Write error")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("<Editor>"), std::string::npos) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("2E AA BB"), std::string::npos) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("00000200:  CC"), std::string::npos) << tmux.Screen();
  EXPECT_EQ(TempDir::ReadBytes(name), std::vector<std::uint8_t>(510, '.'));
  tmux.SendKeys("Escape");
  ASSERT_TRUE(Gone(tmux, "<Editor>")) << tmux.Screen();
  tmux.SendKeys("Escape");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

// Marks the block from the cursor to the line two pages on (or from the
// start to the last byte with to_end), waiting for each key's picture.
bool MarkBlock(const TmuxSession& tmux, bool to_end) {
  const std::string key_bar_before = tmux.StyledLineWith("PutBlk");
  // Starting to mark shows nothing while the cursor stays: give the key a
  // moment before the next (a second "*" that found no block would leave
  // the key bar as it was, and the wait below would fail).
  tmux.SendKeys("'*'");
  usleep(200'000);
  if (to_end) {
    if (!Press(tmux, "C-End", "FFFFFFFE")) return false;
  } else if (!Press(tmux, "NPage", "00000170") || !Press(tmux, "NPage", "000002E0")) {
    return false;
  }
  tmux.SendKeys("'*'");
  return tmux.WaitForRedraw("PutBlk", key_bar_before);
}

// Opens the PutBlk (F2) or GetBlk (C-F2) dialog and gives it the file name
// and offset 0.
bool Transfer(const TmuxSession& tmux, const std::string& key, const std::string& title, const std::string& file) {
  if (!Press(tmux, key, title)) return false;
  tmux.SendKeys("-l " + Quote(file));
  tmux.SendKeys("Enter");
  tmux.SendKeys("Enter");
  return true;
}

TEST(WriteSafetyE2E, PutBlkPastTheFileSizeLimitSaysHowMuchItWrote) {
  TempDir temp;
  const std::string name = temp.WritePattern("f.bin", 1000);
  TmuxSession tmux(temp.path(), "ulimit -f 1; " + Vorn(name));
  ASSERT_TRUE(ReachHexView(tmux, "00000000:  5A 5B")) << tmux.Screen();
  ASSERT_TRUE(MarkBlock(tmux, false)) << tmux.Screen();
  ASSERT_TRUE(Transfer(tmux, "F2", " Write block to file ", temp.Path("out.bin")));
  ASSERT_TRUE(tmux.WaitForText("Write error: File too large; 00000200h bytes written")) << tmux.Screen();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(Gone(tmux, "Write error")) << tmux.Screen();
  EXPECT_EQ(TempDir::ReadBytes(temp.Path("out.bin")), TempDir::PatternBytes(0, 512));
  tmux.SendKeys("Escape");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

// A sparse file of 4 GiB - 1, whose copy takes seconds.
std::string HugeFile(const TempDir& temp, const std::string& leaf) {
  const std::string name = temp.Path(leaf);
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT, 0644);
  const bool made = fd >= 0 && ftruncate(fd, 0xFFFFFFFF) == 0;
  if (fd >= 0) close(fd);
  return made ? name : "";
}

// Esc stops PutBlk of 4 GiB - 1 bytes: "Processing..." stands alone while it
// runs, the message says how much was written, the block file holds that
// much, and the Esc does not reach the view.
TEST(WriteSafetyE2E, EscStopsALongPutBlk) {
  TempDir temp;
  const std::string name = HugeFile(temp, "huge.bin");
  ASSERT_FALSE(name.empty()) << "sparse files needed";
  TmuxSession tmux(temp.path(), Vorn(name));
  ASSERT_TRUE(ReachHexView(tmux, "00000000:  00 00")) << tmux.Screen();
  ASSERT_TRUE(MarkBlock(tmux, true)) << tmux.Screen();
  ASSERT_TRUE(Transfer(tmux, "F2", " Write block to file ", temp.Path("out.bin")));
  ASSERT_TRUE(tmux.WaitForText("Processing...")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("Write block to file"), std::string::npos) << tmux.Screen();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitForText("h bytes written")) << tmux.Screen();
  const std::string screen = tmux.Screen();
  const std::size_t at = screen.find("Aborted by hacker; ");
  ASSERT_NE(at, std::string::npos) << screen;
  const unsigned long written = std::stoul(screen.substr(at + 19, 8), nullptr, 16);
  EXPECT_LT(written, 0xFFFFFFFFul);
  struct stat info {};
  ASSERT_EQ(stat(temp.Path("out.bin").c_str(), &info), 0);
  EXPECT_EQ(static_cast<unsigned long>(info.st_size), written);
  tmux.SendKeys("Enter");
  ASSERT_TRUE(Gone(tmux, "Aborted by hacker")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("HUGE.BIN"), std::string::npos) << tmux.Screen();  // still running
  tmux.SendKeys("Escape");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

// Ctrl-C during GetBlk of 4 GiB - 1 bytes ends the program in order, long
// before the copy is through.
TEST(WriteSafetyE2E, CtrlCEndsALongGetBlkInOrder) {
  TempDir temp;
  const std::string name = HugeFile(temp, "huge.bin");
  ASSERT_FALSE(HugeFile(temp, "src.bin").empty()) << "sparse files needed";
  TmuxSession tmux(temp.path(), Vorn(name));
  ASSERT_TRUE(ReachHexView(tmux, "00000000:  00 00")) << tmux.Screen();
  ASSERT_TRUE(MarkBlock(tmux, true)) << tmux.Screen();
  ASSERT_TRUE(Press(tmux, "C-Home", "00000000")) << tmux.Screen();
  ASSERT_TRUE(Transfer(tmux, "C-F2", " Read block from file ", temp.Path("src.bin")));
  ASSERT_TRUE(tmux.WaitForText("Processing...")) << tmux.Screen();
  tmux.SendKeys("C-c");
  EXPECT_EQ(tmux.WaitForExit(), 130);
  EXPECT_TRUE(tmux.TtyRestored());
  EXPECT_NE(tmux.Screen().find("Ctrl-Break pressed"), std::string::npos) << tmux.Screen();
  struct stat info {};
  ASSERT_EQ(stat(name.c_str(), &info), 0);
  EXPECT_LT(info.st_blocks * 512, 0xFFFFFFFFll) << "the copy ran to its end";
}

}  // namespace
}  // namespace vorn::e2e

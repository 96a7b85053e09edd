// The crypt program with the real binary in a real terminal: a one-line
// program typed in the crypt window of the hex editor, run over four bytes
// of the page copy and written by Update.
#include <gtest/gtest.h>
#include <signal.h>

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

// From the start to the hex editor's crypt window, a one-line program typed in.
bool OpenCryptWindow(const TmuxSession& tmux) {
  if (!ReachHexView(tmux, "00000000:  ")) return false;
  tmux.SendKeys("F3");
  if (!tmux.WaitForText("<Editor>")) return false;
  tmux.SendKeys("F8");
  if (!tmux.WaitForText("Assembler386")) return false;
  tmux.SendKeys("-l " + Quote("xor al,55"));
  tmux.SendKeys("Enter");
  if (!tmux.WaitForText(" 1>xor al,55")) return false;
  tmux.SendKeys("Escape");
  return Lacks(tmux, "Assembler386");
}

// Store (F9) under a name typed over the proposed one.
bool Store(const TmuxSession& tmux, const std::string& name) {
  tmux.SendKeys("F9");
  if (!tmux.WaitForText("Filename for store crypt program")) return false;
  tmux.SendKeys("PageUp");
  tmux.SendKeys("-l " + Quote(name));
  tmux.SendKeys("Enter");
  return true;
}

// Storing the crypt program under the examined file's name would replace
// the file shown with the 424-byte crypt file.
TEST(CryptE2E, AStoreUnderTheExaminedFilesNameIsRefused) {
  test::TempDir temp;
  const std::vector<std::uint8_t> bytes(3000, 0x90);
  const std::string name = temp.Write("data.bin", bytes);
  TmuxSession tmux(temp.path(), "cd " + Quote(temp.path()) + " && " + Quote(VORN_BINARY) + " data.bin");
  ASSERT_TRUE(OpenCryptWindow(tmux)) << tmux.Screen();
  for (const std::string& typed : {std::string("data.bin"), name}) {
    ASSERT_TRUE(Store(tmux, typed)) << tmux.Screen();
    ASSERT_TRUE(tmux.WaitForText("Can't create file")) << typed << "\n" << tmux.Screen();
    tmux.SendKeys("Enter");
    ASSERT_TRUE(Lacks(tmux, "Can't create file")) << tmux.Screen();
  }
  EXPECT_EQ(test::TempDir::ReadBytes(name), bytes);
  tmux.SendKeys("Escape");
  ASSERT_TRUE(Lacks(tmux, "[F2:Byte")) << tmux.Screen();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(Lacks(tmux, "<Editor>")) << tmux.Screen();
  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
  EXPECT_EQ(test::TempDir::ReadBytes(name), bytes);
  EXPECT_EQ(temp.Names(), (std::vector<std::string>{"data.bin", "status", "stty.after", "stty.before", "wrapper.sh"}));
}

// Killed at the sync of the new crypt file (strace injects SIGKILL there, so
// the process ends at exactly that point): the new file had no name yet, so
// nothing is left beside the old one.
TEST(CryptE2E, AStoreKilledAtItsSyncLeavesNothingBehind) {
  test::TempDir temp;
  const std::vector<std::uint8_t> old(424, 0x6F);
  temp.Write("VORN.CRY", old);
  temp.WritePattern("data.bin", 64);
  const std::string killed = KilledAtFirstSync();
  if (killed.empty()) GTEST_SKIP() << "strace can't trace here";
  TmuxSession tmux(temp.path(), "cd " + Quote(temp.path()) + " && " + killed + Quote(VORN_BINARY) + " data.bin");
  ASSERT_TRUE(OpenCryptWindow(tmux)) << tmux.Screen();
  ASSERT_TRUE(Store(tmux, "VORN.CRY")) << tmux.Screen();
  EXPECT_EQ(tmux.WaitForExit(), 128 + SIGKILL);
  EXPECT_EQ(test::TempDir::ReadBytes(temp.Path("VORN.CRY")), old);
  EXPECT_EQ(temp.Names(),
            (std::vector<std::string>{"VORN.CRY", "data.bin", "status", "stty.after", "stty.before", "wrapper.sh"}));
}

}  // namespace
}  // namespace vorn::e2e

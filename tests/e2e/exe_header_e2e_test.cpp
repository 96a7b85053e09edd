// The header view of the real binary in a real terminal, as a new user
// tries it: F8 on a copy of the system's ls shows its ELF header and its
// program headers, Entry goes to the entry point in the Code view, and a
// file with no executable header says so.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>

#include "e2e/tmux_session.h"
#include "support/real_executables.h"
#include "support/shell_command.h"
#include "support/temp_dir.h"

namespace vorn::e2e {
namespace {

class ExeHeaderE2E : public ::testing::Test {
 protected:
  std::string Vorn(const std::string& file) const { return Quote(VORN_BINARY) + " " + Quote(file); }

  test::TempDir temp_;
  const std::string dir_ = temp_.path();
};

TEST_F(ExeHeaderE2E, F8OnLsShowsItsElfHeaderAndEntryGoesToTheCode) {
  const std::string ls = test::CopySystemLs(dir_);
  ASSERT_FALSE(ls.empty());
  const std::string entry = test::RunShell("readelf -h '" + ls + "' | sed -n 's/.*Entry point address: *0x//p'").out;
  ASSERT_FALSE(entry.empty());
  TmuxSession tmux(dir_, Vorn(ls));
  ASSERT_TRUE(ReachHexView(tmux, "00000000:  7F 45 4C 46")) << tmux.Screen();
  tmux.SendKeys("F8");
  ASSERT_TRUE(tmux.WaitForText("EI_CLASS      02 ELF64")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForText("e_machine     003E X86_64")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("Signature"), std::string::npos) << tmux.Screen();
  tmux.SendKeys("F6");
  ASSERT_TRUE(tmux.WaitForText("Type         Offset   VirtAddr")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForText("PHDR         00000040")) << tmux.Screen();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitForText("5Entry")) << tmux.Screen();
  tmux.SendKeys("F5");
  // The Code view, its first row on the entry point (ls lies at the offsets of its addresses).
  std::string offset = entry.substr(0, entry.find('\n'));
  for (char& c : offset) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  offset.insert(0, 8 - offset.size(), '0');
  ASSERT_TRUE(tmux.WaitForText(offset + ":")) << tmux.Screen();
  EXPECT_NE(tmux.Line(1).find(offset + ":"), std::string::npos) << tmux.Screen();
  EXPECT_NE(tmux.Line(24).find("6Refer"), std::string::npos) << tmux.Line(24);
  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
  EXPECT_TRUE(tmux.TtyRestored());
}

TEST_F(ExeHeaderE2E, AFileWithoutAHeaderSaysSo) {
  const std::string text = dir_ + "/notes.txt";
  std::ofstream(text) << "nothing executable here, only some words of text\n";
  TmuxSession tmux(dir_, Vorn(text));
  ASSERT_TRUE(ReachHexView(tmux, "00000000:  6E 6F 74 68")) << tmux.Screen();
  tmux.SendKeys("F8");
  ASSERT_TRUE(tmux.WaitForText("No executable header")) << tmux.Screen();
  tmux.SendKeys("Enter");
  tmux.SendKeys("F10");
  EXPECT_EQ(tmux.WaitForExit(), 0);
  EXPECT_TRUE(tmux.TtyRestored());
}

}  // namespace
}  // namespace vorn::e2e

// The real binary in tmux with the mouse: tmux hands the program SGR mouse
// reports (sent here as the bytes a terminal sends), which the program's own
// decoder reads; and F12, the key that shows the Ctrl and Alt labels.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/temp_dir.h"

namespace vorn::e2e {
namespace {

// The bytes of "ESC [ < 0 ; col+1 ; row+1 M", a press of the first button at
// a 0-based cell, for send-keys -H.
std::string ClickBytes(int row, int col) {
  char text[32];
  std::snprintf(text, sizeof text, "\x1b[<0;%d;%dM", col + 1, row + 1);
  std::string hex;
  for (const char* p = text; *p != 0; ++p) {
    char byte[4];
    std::snprintf(byte, sizeof byte, "%02x ", static_cast<unsigned char>(*p));
    hex += byte;
  }
  return hex;
}

class MouseE2E : public ::testing::Test {
 protected:
  void Start(const std::string& name) {
    tmux_ = std::make_unique<TmuxSession>(temp_.path(), Quote(VORN_BINARY) + " " + Quote(name));
  }
  void ClickAt(int row, int col) const { tmux_->SendKeys("-H " + ClickBytes(row, col)); }
  std::string Flags() const { return tmux_->Tmux("display -p -t main '#{mouse_standard_flag}#{mouse_sgr_flag}'"); }

  test::TempDir temp_;
  std::unique_ptr<TmuxSession> tmux_;
};

TEST_F(MouseE2E, ClicksInTheViewsTheKeyBarAndAPickList) {
  Start(temp_.WritePattern("mouse.bin", 1000));
  ASSERT_TRUE(ReachHexView(*tmux_, "00000000:  5A 5B 58 59")) << tmux_->Screen();
  EXPECT_EQ(Flags(), "11\n");
  ClickAt(3, 13 + 3 * 5);  // byte 5 of line 2
  ASSERT_TRUE(tmux_->WaitForText("R         00000025")) << tmux_->Screen();
  ClickAt(24, 26);  // "4Mode"
  ASSERT_TRUE(tmux_->WaitForText(" Select mode ")) << tmux_->Screen();
  ClickAt(13, 30);  // "F3: Decode"
  ASSERT_TRUE(tmux_->WaitForText("6Refer")) << tmux_->Screen();
  const std::string third = tmux_->Line(3).substr(tmux_->Line(3).find("0000"), 8);
  ClickAt(3, 40);
  ASSERT_TRUE(tmux_->WaitForText("R         " + third)) << third << "\n" << tmux_->Screen();
  ClickAt(24, 74);  // "10Quit"
  EXPECT_EQ(tmux_->WaitForExit(), 0);
  EXPECT_TRUE(tmux_->TtyRestored());
  EXPECT_EQ(Flags(), "00\n") << "mouse reports off again";
}

// Off on every way out: Ctrl-C ends the program through the same restore.
TEST_F(MouseE2E, ReportsAreOffAfterCtrlC) {
  Start(temp_.WritePattern("intr.bin", 100));
  ASSERT_TRUE(tmux_->WaitForText("LnFeed")) << tmux_->Screen();
  EXPECT_EQ(Flags(), "11\n");
  tmux_->SendKeys("C-c");
  EXPECT_EQ(tmux_->WaitForExit(), 130);
  EXPECT_EQ(Flags(), "00\n");
  EXPECT_TRUE(tmux_->TtyRestored());
}

TEST_F(MouseE2E, TextViewAndHexEditorClicks) {
  const std::string name = temp_.Write("lines.txt", {'a', 'b', '\r', '\n', 'c', 'd', '\r', '\n', 'e', 'f', '\r', '\n'});
  Start(name);
  ASSERT_TRUE(tmux_->WaitForText("LnFeed")) << tmux_->Screen();
  ClickAt(2, 3);  // the second line becomes the first
  ASSERT_TRUE(tmux_->WaitFor([&](const std::string&) { return tmux_->Line(1).find("cd") != std::string::npos; }))
      << tmux_->Screen();
  tmux_->SendKeys("Enter");
  ASSERT_TRUE(tmux_->WaitForText("00000000:  61 62 0D 0A")) << tmux_->Screen();
  tmux_->SendKeys("F3");
  ASSERT_TRUE(tmux_->WaitForText("<Editor>")) << tmux_->Screen();
  ClickAt(1, 62 + 5);  // the character of byte 5
  tmux_->SendKeys("Z");
  ASSERT_TRUE(tmux_->WaitForText("00000000:  61 62 0D 0A-63 5A")) << tmux_->Screen();
  tmux_->SendKeys("F9");
  ASSERT_TRUE(tmux_->WaitForText("U         ")) << tmux_->Screen();
  tmux_->SendKeys("F10");
  EXPECT_EQ(tmux_->WaitForExit(), 0);
  const std::vector<std::uint8_t> bytes = test::TempDir::ReadBytes(name);
  ASSERT_EQ(bytes.size(), 12u);
  EXPECT_EQ(bytes[5], 'Z');
}

// F12 passes through tmux: the Ctrl labels, F5 as Ctrl-F5 (Base), then the
// Alt labels.
TEST_F(MouseE2E, F12ShowsTheCtrlAndAltLabels) {
  Start(temp_.WritePattern("layer.bin", 1000));
  ASSERT_TRUE(ReachHexView(*tmux_, "00000000:  5A 5B 58 59")) << tmux_->Screen();
  tmux_->SendKeys("F12");
  ASSERT_TRUE(tmux_->WaitForText("2GetBlk 3Replac 4ReRead 5Base")) << tmux_->Screen();
  tmux_->SendKeys("F5");
  ASSERT_TRUE(tmux_->WaitForText("Base")) << tmux_->Screen();
  ASSERT_TRUE(tmux_->WaitFor([&](const std::string& s) { return s.find("5Base") == std::string::npos; }))
      << tmux_->Screen();
  tmux_->SendKeys("Escape");
  ASSERT_TRUE(tmux_->WaitForText("5Goto")) << tmux_->Screen();
  tmux_->SendKeys("F12");
  ASSERT_TRUE(tmux_->WaitForText("5Base")) << tmux_->Screen();
  tmux_->SendKeys("F12");
  ASSERT_TRUE(tmux_->WaitForText("1Book1  2Book2")) << tmux_->Screen();
  tmux_->SendKeys("F12");
  ASSERT_TRUE(tmux_->WaitForText("1Info")) << tmux_->Screen();
  tmux_->SendKeys("F10");
  EXPECT_EQ(tmux_->WaitForExit(), 0);
}

}  // namespace
}  // namespace vorn::e2e

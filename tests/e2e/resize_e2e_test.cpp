// The real binary in tmux while the window changes size: 80 x 25, 132 x 43,
// 80 x 25, 60 x 20 (too small: a notice) and 80 x 25 again, in each view, in
// the hex editor with a change made before and written after, and with the
// search dialog and the help window open.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/temp_dir.h"

namespace vorn::e2e {
namespace {

struct Step {
  int cols, rows;
};
constexpr Step kSteps[] = {{132, 43}, {80, 25}, {60, 20}, {80, 25}};
constexpr char kTooSmall[] = "Vorn needs at least 80 x 21; this terminal is 60 x 20";

// Characters, not bytes: the screen comes as UTF-8.
int Column(const std::string& line, size_t byte_index) {
  int column = 0;
  for (size_t i = 0; i < byte_index && i < line.size(); ++i) column += (line[i] & 0xC0) != 0x80;
  return column;
}

class ResizeE2E : public ::testing::Test {
 protected:
  void Start() {
    const std::string name = temp_.WritePattern("size.bin", 4000);
    tmux_ = std::make_unique<TmuxSession>(temp_.path(), Quote(VORN_BINARY) + " " + Quote(name));
  }
  void Resize(Step step) const {
    tmux_->Tmux("resize-window -t main -x " + std::to_string(step.cols) + " -y " + std::to_string(step.rows));
  }
  // The view's frame at the size: the banner on the first line, the key bar
  // on the last, and (for a view that scrolls by lines of its own) the given
  // text on the row above the key bar.
  bool FrameAt(Step step, const std::string& key_bar, const std::string& above = {}) const {
    return tmux_->WaitFor([&](const std::string& screen) {
      (void)screen;
      return tmux_->Line(0).find("Vorn 1.0 VornTeam") != std::string::npos &&
             tmux_->Line(step.rows - 1).find(key_bar) != std::string::npos &&
             (above.empty() || tmux_->Line(step.rows - 2).find(above) != std::string::npos);
    });
  }
  // Every step of the sequence, the frame checked after each.
  void RunSequence(const std::string& key_bar, const std::string& above_large = {},
                   const std::string& above_small = {}) const {
    for (const Step step : kSteps) {
      Resize(step);
      if (step.cols < 80) {
        EXPECT_TRUE(tmux_->WaitForText(kTooSmall)) << tmux_->Screen();
        tmux_->SendKeys("x");  // only ending keys count while it waits
        continue;
      }
      EXPECT_TRUE(FrameAt(step, key_bar, step.rows == 43 ? above_large : above_small))
          << step.cols << "x" << step.rows << "\n"
          << tmux_->Screen();
    }
  }

  test::TempDir temp_;
  std::unique_ptr<TmuxSession> tmux_;
};

constexpr char kViewBar[] = "1Info   2PutBlk 3Edit   4Mode   5Goto";

TEST_F(ResizeE2E, EachViewFollowsTheSize) {
  Start();
  ASSERT_TRUE(tmux_->WaitForText("LnFeed")) << tmux_->Screen();
  RunSequence("LnFeed");
  tmux_->SendKeys("Enter");
  ASSERT_TRUE(tmux_->WaitForText("00000000:  5A 5B 58 59")) << tmux_->Screen();
  RunSequence(kViewBar, "00000280:", "00000160:");
  tmux_->SendKeys("Enter");
  ASSERT_TRUE(tmux_->WaitForText("6Refer")) << tmux_->Screen();
  RunSequence("6Refer");
  tmux_->SendKeys("F10");
  EXPECT_EQ(tmux_->WaitForExit(), 0);
  EXPECT_TRUE(tmux_->TtyRestored());
}

TEST_F(ResizeE2E, HexEditorWritesAChangeMadeBeforeTheSizeChanged) {
  Start();
  ASSERT_TRUE(ReachHexView(*tmux_, "00000000:  5A 5B 58 59")) << tmux_->Screen();
  tmux_->SendKeys("F3");
  ASSERT_TRUE(tmux_->WaitForText("<Editor>")) << tmux_->Screen();
  tmux_->SendKeys("A");
  ASSERT_TRUE(tmux_->WaitForText("00000000:  AA 5B")) << tmux_->Screen();
  tmux_->SendKeys("B");
  ASSERT_TRUE(tmux_->WaitForText("00000000:  AB 5B")) << tmux_->Screen();
  RunSequence("10Trunc", "00000280:", "00000160:");
  EXPECT_NE(tmux_->Screen().find("00000000:  AB 5B"), std::string::npos) << tmux_->Screen();
  tmux_->SendKeys("F9");
  ASSERT_TRUE(tmux_->WaitForText("U         00000001")) << tmux_->Screen();
  tmux_->SendKeys("F10");
  EXPECT_EQ(tmux_->WaitForExit(), 0);
  std::vector<std::uint8_t> bytes = test::TempDir::ReadBytes(temp_.path() + "/size.bin");
  ASSERT_EQ(bytes.size(), 4000u);
  EXPECT_EQ(bytes[0], 0xAB);
  EXPECT_EQ(bytes[1], 0x5B);
}

TEST_F(ResizeE2E, SearchDialogAndHelpAreCentredAgain) {
  Start();
  ASSERT_TRUE(ReachHexView(*tmux_, "00000000:  5A 5B 58 59")) << tmux_->Screen();
  tmux_->SendKeys("F7");
  ASSERT_TRUE(tmux_->WaitForText("Hex:")) << tmux_->Screen();
  tmux_->SendKeys("a b");
  ASSERT_TRUE(tmux_->WaitForText("Hex:AB")) << tmux_->Screen();
  for (const Step step : kSteps) {
    Resize(step);
    if (step.cols < 80) {
      EXPECT_TRUE(tmux_->WaitForText(kTooSmall)) << tmux_->Screen();
      continue;
    }
    // The 74-column window centred, its field row where the centre puts it.
    const int field_row = (step.rows - 1 - 7) / 2 + 1 + 4;
    EXPECT_TRUE(tmux_->WaitFor([&](const std::string&) {
      const std::string line = tmux_->Line(field_row);
      const size_t at = line.find("\xE2\x95\x91   Hex:AB");  // the left frame line
      return at != std::string::npos && Column(line, at) == (step.cols - 74) / 2 + 2 &&
             tmux_->Line(step.rows - 1).find("2Direct") != std::string::npos;
    })) << step.cols
        << "x" << step.rows << "\n"
        << tmux_->Screen();
  }
  tmux_->SendKeys("c d");
  ASSERT_TRUE(tmux_->WaitForText("Hex:AB CD")) << tmux_->Screen();
  tmux_->SendKeys("Escape");
  ASSERT_TRUE(FrameAt({80, 25}, kViewBar, "00000160:")) << tmux_->Screen();

  // The help window, opened at the large size, gets the height of the small one.
  Resize({132, 43});
  ASSERT_TRUE(FrameAt({132, 43}, kViewBar, "00000280:")) << tmux_->Screen();
  tmux_->SendKeys("M-h");
  ASSERT_TRUE(tmux_->WaitForText(" Help ")) << tmux_->Screen();
  Resize({80, 25});
  // Its frame, top and bottom, between the status line and the key bar.
  EXPECT_TRUE(tmux_->WaitFor([&](const std::string& screen) {
    std::vector<std::string> lines;
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    int top = -1, bottom = -1;
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
      if (top < 0 && lines[static_cast<size_t>(row)].find("\xE2\x95\x94") != std::string::npos) top = row;
      if (lines[static_cast<size_t>(row)].find("\xE2\x95\x9A") != std::string::npos) bottom = row;
    }
    return lines.size() == 25 && lines[0].find("Vorn 1.0") != std::string::npos && top >= 1 && bottom > top &&
           bottom <= 22 && lines[static_cast<size_t>(top)].find(" Help ") != std::string::npos;
  })) << tmux_->Screen();
  tmux_->SendKeys("Escape");
  ASSERT_TRUE(FrameAt({80, 25}, kViewBar, "00000160:")) << tmux_->Screen();
  tmux_->SendKeys("F10");
  EXPECT_EQ(tmux_->WaitForExit(), 0);
}

}  // namespace
}  // namespace vorn::e2e

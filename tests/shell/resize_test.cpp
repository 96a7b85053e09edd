// The program through the scripted terminal while its window changes size:
// the views, the hex editor's copy and an open dialog follow the new size,
// and below 80 x 21 a notice waits for a larger window.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "console/console_fixture.h"
#include "console/exit.h"
#include "shell/program.h"
#include "shell/run_program.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

using testing::RecordingTerminal;
using testing::Snapshot;

struct Size {
  int rows, cols;
};

// Keeps every picture, at waits and at keys, in the order they were seen.
class PictureTerminal : public RecordingTerminal {
 public:
  using RecordingTerminal::RecordingTerminal;
  std::vector<Snapshot> seen;
  KeyCode TakeKey() override {
    seen.push_back(Capture());
    return RecordingTerminal::TakeKey();
  }
  WaitResult Wait(int timeout_ms) override {
    seen.push_back(Capture());
    return RecordingTerminal::Wait(timeout_ms);
  }
};

class ResizeTest : public ::testing::Test {
 protected:
  std::string MakeFile(size_t size) {
    const std::string path = temp_.path() + "/r.bin";
    std::ofstream out(path, std::ios::binary);
    for (size_t i = 0; i < size; ++i) out.put(static_cast<char>(i * 7));
    return path;
  }

  void Resize(Size size) { terminal_.PushResize(size.rows, size.cols); }

  ProgramExit RunProgram(const std::string& file) { return testing::RunProgramOn(terminal_, {file}, program_); }

  // What the screen settled on at each size the window had, in order: the
  // last picture of each run of waits at one size.
  std::vector<Snapshot> Settled() const {
    std::vector<Snapshot> settled;
    for (const Snapshot& shot : terminal_.seen) {
      if (!settled.empty() && settled.back().cols == shot.cols && settled.back().cells.size() == shot.cells.size()) {
        settled.back() = shot;
      } else {
        settled.push_back(shot);
      }
    }
    return settled;
  }

  PictureTerminal terminal_{25, 80};
  test::TempDir temp_;
  std::unique_ptr<Program> program_;
};

int RowsOf(const Snapshot& shot) { return static_cast<int>(shot.cells.size()) / shot.cols; }

// The frame of the view at a size: title and status on row 0, the key bar
// on the last row, the indicator column at the left on every row.
void ExpectViewFrame(const Snapshot& shot, Size size, const std::string& last_label = "Quit  ") {
  ASSERT_EQ(shot.cols, size.cols);
  ASSERT_EQ(RowsOf(shot), size.rows);
  const int last = size.rows - 1;
  EXPECT_EQ(shot.RowText(0, 60, 20), "\xBA Vorn 1.0 VornTeam ");
  EXPECT_EQ(shot.RowText(0, 5, 5), "R.BIN");
  EXPECT_EQ(shot.RowText(last, 1, 5), "1Info");
  EXPECT_EQ(shot.RowText(last, 72, 8), "10" + last_label);
  for (int row = 0; row < size.rows; ++row) {
    const std::uint8_t ch = shot.At(row, 0).ch;
    EXPECT_TRUE(ch == 0xB0 || ch == 0xB2) << "indicator row " << row;
  }
}

constexpr Size kStart{25, 80}, kLarge{43, 132}, kSmall{20, 60};

TEST_F(ResizeTest, HexViewFollowsEverySize) {
  const std::string file = MakeFile(4000);
  terminal_.PushKey(key::kEnter);  // to the Hex view
  for (const Size size : {kLarge, kStart, kSmall}) Resize(size);
  terminal_.PushKey('x');  // dropped while the window is too small
  Resize(kStart);
  terminal_.PushKey(key::kF10);
  RunProgram(file);

  const std::vector<Snapshot> settled = Settled();
  ASSERT_EQ(settled.size(), 5u);
  ExpectViewFrame(settled[1], kLarge);
  // 41 content rows of 16 bytes: the last one starts at 40 * 16.
  EXPECT_EQ(settled[1].RowText(41, 2, 9), "00000280:");
  EXPECT_EQ(settled[1].RowText(42, 81, 51), std::string(51, '\xB1'));
  ExpectViewFrame(settled[2], kStart);
  EXPECT_EQ(settled[2].RowText(23, 2, 9), "00000160:");
  EXPECT_EQ(settled[3].RowText(0, 0, 60), "Vorn needs at least 80 x 21; this terminal is 60 x 20       ");
  EXPECT_EQ(settled[3].RowText(1, 0, 60), std::string(60, ' '));
  ExpectViewFrame(settled[4], kStart);
  EXPECT_EQ(program_->state().pages.hex_page, 23u * 16);
  EXPECT_EQ(terminal_.KeysLeft(), 0u);
}

TEST_F(ResizeTest, TextAndCodeViewsFollowTheSize) {
  const std::string file = MakeFile(4000);
  // The Text view, larger and back; then the Code view, larger and back.
  for (const Size size : {kLarge, kStart}) Resize(size);
  terminal_.PushKeys({key::kEnter, key::kEnter});
  for (const Size size : {kLarge, kStart}) Resize(size);
  terminal_.PushKey(key::kF10);
  RunProgram(file);

  const std::vector<Snapshot> settled = Settled();
  ASSERT_EQ(settled.size(), 5u);
  ExpectViewFrame(settled[1], kLarge);
  ExpectViewFrame(settled[2], kStart);
  ExpectViewFrame(settled[3], kLarge);
  ExpectViewFrame(settled[4], kStart);
  EXPECT_EQ(settled[3].RowText(1, 2, 9), "00000000:");
  // The Code view's page runs to the row above the key bar at each size.
  EXPECT_NE(settled[3].RowText(41, 2, 9), std::string(9, ' '));
  EXPECT_NE(settled[4].RowText(23, 2, 9), std::string(9, ' '));
}

// An edit made before the window changes keeps its byte through every size
// and is written by Update afterwards; so is one on a row the smaller
// window no longer shows.
TEST_F(ResizeTest, HexEditorKeepsEveryChangeAcrossSizes) {
  const std::string file = MakeFile(4000);
  Resize(kLarge);
  terminal_.PushKeys({key::kEnter, key::kF3});
  terminal_.PushText("AB");
  for (int i = 0; i < 29; ++i) terminal_.PushKey(key::kDown);
  terminal_.PushText("CD");  // offset 29 * 16 + 1, on row 30 of 41
  for (const Size size : {kStart, kSmall, kStart}) Resize(size);
  terminal_.PushText("EF");  // the cursor came up to the last row shown
  terminal_.PushKeys({key::kF9, key::kF10});
  RunProgram(file);

  ASSERT_EQ(Settled().size(), 5u);
  const Snapshot& back = terminal_.at_take[terminal_.at_take.size() - 2];  // at F9
  ExpectViewFrame(back, kStart, "Trunc ");
  EXPECT_EQ(back.RowText(1, 13, 2), "AB");
  EXPECT_EQ(back.At(1, 13).attr, 0x1E);  // changed
  EXPECT_EQ(back.RowText(0, 19, 10).substr(0, 1), "W");
  EXPECT_EQ(back.cursor_row, 23);

  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 4000u);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[0]), 0xAB);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[29 * 16 + 1]), 0xCD);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[22 * 16 + 2]), 0xEF);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[1]), 7);
}

// The search dialog stays open, centred again at each size, and what is
// typed after the change lands in its field there.
TEST_F(ResizeTest, SearchDialogIsCentredAgain) {
  const std::string file = MakeFile(4000);
  terminal_.PushKeys({key::kEnter, key::kF7});
  terminal_.PushText("ab");
  for (const Size size : {kLarge, kStart}) Resize(size);
  Resize(kLarge);
  terminal_.PushText("cd");
  terminal_.PushKeys({key::kEsc, key::kF10});
  RunProgram(file);

  const std::vector<Snapshot> settled = Settled();
  ASSERT_EQ(settled.size(), 4u);
  auto find_row = [](const Snapshot& shot, const std::string& text) {
    for (int r = 0; r < RowsOf(shot); ++r) {
      if (shot.RowText(r, 0, shot.cols).find(text) != std::string::npos) return r;
    }
    return -1;
  };
  for (size_t i = 0; i < 3; ++i) {
    const Snapshot& shot = settled[i];
    const int row = find_row(shot, "Hex:AB");
    ASSERT_GE(row, 0) << "step " << i;
    // The window, 74 columns wide, centred: its frame two columns in.
    EXPECT_EQ(shot.RowText(row, (shot.cols - 74) / 2 + 2, 7), "\xBA   Hex") << "step " << i;
    EXPECT_EQ(row, (RowsOf(shot) - 1 - 7) / 2 + 1 + 4) << "step " << i;
    EXPECT_EQ(shot.RowText(RowsOf(shot) - 1, 9, 7), "2Direct") << "step " << i;
  }
  // "cd" joined "ab" in the field where the window stands at the end; Esc
  // then gives back the view as it is drawn at that size.
  const Snapshot at_esc = terminal_.at_take[terminal_.at_take.size() - 2];
  EXPECT_GE(find_row(at_esc, "Hex:AB CD "), 0);
  EXPECT_EQ(RowsOf(at_esc), kLarge.rows);
  ExpectViewFrame(settled[3], kLarge);
  EXPECT_EQ(find_row(settled[3], "\xBA   Hex"), -1);
  EXPECT_EQ(settled[3].RowText(20, 2, 9), "00000130:");
}

// The files list, opened at the large size, opens again at the height of
// the small one, its frame between the status line and the key bar.
TEST_F(ResizeTest, FilesListTakesTheNewHeight) {
  const std::string first = MakeFile(100);
  const std::string second = temp_.path() + "/s.bin";
  std::ofstream(second) << "second";
  Resize(kLarge);
  terminal_.PushKeys({key::kEnter, key::kF9});
  Resize(kStart);
  terminal_.PushCtrl(false);  // a wait, to see the list drawn again
  terminal_.PushKeys({key::kEsc, key::kF10});
  testing::RunProgramOn(terminal_, {first, second}, program_);

  ASSERT_EQ(Settled().size(), 3u);
  // The wait after the change: the first picture at the small size again.
  size_t at = 0;
  while (at < terminal_.seen.size() && RowsOf(terminal_.seen[at]) != kLarge.rows) ++at;
  while (at < terminal_.seen.size() && RowsOf(terminal_.seen[at]) != kStart.rows) ++at;
  ASSERT_LT(at, terminal_.seen.size());
  const Snapshot& shot = terminal_.seen[at];
  auto row_with = [&](std::uint8_t ch) {
    for (int r = 0; r < RowsOf(shot); ++r) {
      if (shot.RowText(r, 0, shot.cols).find(static_cast<char>(ch)) != std::string::npos) return r;
    }
    return -1;
  };
  // 17 names high (23 content rows less 6): the window of 21 rows from row 2.
  EXPECT_EQ(row_with(0xC9), 3);
  EXPECT_EQ(row_with(0xC8), 21);
  EXPECT_NE(shot.RowText(4, 0, 80).find("r.bin"), std::string::npos) << shot.RowText(4, 0, 80);
  EXPECT_EQ(program_->state().files.list.height, 17);
}

}  // namespace
}  // namespace vorn

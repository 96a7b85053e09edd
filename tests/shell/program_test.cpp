// The program driven through the scripted terminal: start-up, the mode loop,
// the Hex view's keys and switching between files.
#include "shell/program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "console/exit.h"
#include "support/temp_dir.h"
#include "term/fake_terminal.h"

namespace vorn {
namespace {

// Does what another program does to the file at the moment the user
// presses a key: the key is handed out just after.
class ActingTerminal : public FakeTerminal {
 public:
  using FakeTerminal::FakeTerminal;
  void OnKey(KeyCode key, std::function<void()> action) {
    key_ = key;
    action_ = std::move(action);
  }
  KeyCode TakeKey() override {
    const KeyCode key = FakeTerminal::TakeKey();
    if (key == key_ && action_) std::exchange(action_, nullptr)();
    return key;
  }

 private:
  KeyCode key_ = 0;
  std::function<void()> action_;
};

class ProgramTest : public ::testing::Test {
 protected:

  std::string MakeFile(const std::string& name, size_t size) {
    const std::string path = dir_ + "/" + name;
    std::ofstream out(path, std::ios::binary);
    for (size_t i = 0; i < size; ++i) out.put(static_cast<char>(i * 7));
    return path;
  }

  // Runs the program on the files with the scripted keys; returns how it ended.
  ProgramExit RunProgram(const std::vector<std::string>& files) {
    CommandLine command_line;
    command_line.files = files;
    program_ = std::make_unique<Program>(terminal_, command_line);
    try {
      program_->Run();
    } catch (const ProgramExit& e) {
      return e;
    }
    return {};
  }
  const FileBuffer& buffer() const { return program_->state().files.buffer; }
  const ViewPositions& positions() const { return program_->state().positions; }

  ActingTerminal terminal_{25, 80};
  std::unique_ptr<Program> program_;
  test::TempDir temp_;
  const std::string dir_ = temp_.path();
};

TEST_F(ProgramTest, StartsInTheHexViewWithTitleStatusAndKeyBar) {
  const std::string file = MakeFile("first.bin", 1000);
  terminal_.PushKey(key::kF10);
  const ProgramExit exit = RunProgram({file});
  EXPECT_EQ(exit.code, kExitOk);
  EXPECT_EQ(exit.message, "");
  EXPECT_EQ(terminal_.RowText(0, 5, 13), "FIRST.BIN    ");
  EXPECT_EQ(terminal_.RowText(0, 19, 41), "R         00000000     --------     1000 ");
  EXPECT_EQ(terminal_.RowText(0, 60, 20), "\xBA Vorn 1.0 VornTeam ");
  EXPECT_EQ(terminal_.At(0, 60).attr, 0x70);
  // The indicator follows the page end, not the cursor: the page ends at
  // offset 369 of 1000, 36 %, so the first 25 * 36 / 100 = 9 rows of column
  // 0 are dark (at the cursor's offset 0 none would be).
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(terminal_.At(row, 0).ch, row < 9 ? 0xB2 : 0xB0) << "indicator row " << row;
  }
  EXPECT_EQ(terminal_.RowText(24), "\xB0" "1Info   2PutBlk 3Edit   4Mode   5Goto   6       7Search 8Header 9Files 10Quit  ");
  EXPECT_EQ(terminal_.At(24, 2).attr, 0x37);   // Info: not active in this version
  EXPECT_EQ(terminal_.At(24, 26).attr, 0x30);  // Mode
  EXPECT_EQ(terminal_.At(24, 66).attr, 0x37);  // Files: one file only
  EXPECT_EQ(terminal_.At(24, 74).attr, 0x30);  // Quit
  EXPECT_EQ(terminal_.RowText(1, 1, 23), " 00000000:  00 07 0E 15");
  EXPECT_EQ(terminal_.At(1, 13).attr, 0x71);  // the current byte
}

TEST_F(ProgramTest, MovementKeysAndTheirLimits) {
  const std::string file = MakeFile("m.bin", 1000);
  terminal_.PushKeys({key::kPgDn, key::kDown, key::kRight, key::kCtrlRight, key::kF10});
  RunProgram({file});
  EXPECT_EQ(positions().frame, 23u * 16 + 1);
  EXPECT_EQ(positions().current_offset, 23u * 16 + 16 + 1);
  EXPECT_EQ(terminal_.RowText(1, 2, 9), "00000171:");

  terminal_.PushKeys({key::kCtrlEnd, key::kF10});
  RunProgram({file});
  EXPECT_EQ(positions().current_offset, 999u);
  EXPECT_EQ(positions().frame, 1008u - 23 * 16);
  EXPECT_EQ(terminal_.At(23, 13 + 3 * 7).attr, 0x71);  // 0x3E7 on the last row
}

TEST_F(ProgramTest, KeysStillToComeBeepAndChangeNothing) {
  const std::string file = MakeFile("b.bin", 1000);
  terminal_.PushKeys({key::kDown, key::kF3, key::kF7, 'x', key::kIns, key::kEnter, key::kF10});
  RunProgram({file});
  EXPECT_EQ(positions().current_offset, 16u);
  EXPECT_EQ(positions().frame, 0u);
  EXPECT_GE(terminal_.beeps(), 1);  // one sound per ten seconds
  EXPECT_EQ(terminal_.KeysLeft(), 0u);
}

TEST_F(ProgramTest, AModeThatOnlyBeepsLeavesAShiftedPageAsItWas) {
  const std::string file = MakeFile("shift.bin", 1000);
  struct Case {
    int line;
    ViewMode asked;
    std::vector<KeyCode> keys;
  };
  const Case cases[] = {
      {__LINE__, ViewMode::kCode, {key::kEnter}},
      {__LINE__, ViewMode::kText, {key::kF4, key::kF1}},
      {__LINE__, ViewMode::kCode, {key::kF4, key::kF3}},
  };
  for (const Case& c : cases) {
    if (ViewBuilt(c.asked)) continue;  // that key leaves the view now
    SCOPED_TRACE(::testing::Message() << __FILE__ << ":" << c.line);
    terminal_.PushKeys({key::kDown, key::kCtrlRight});
    terminal_.PushKeys(c.keys);
    terminal_.PushKeys({key::kF10});
    RunProgram({file});
    EXPECT_EQ(positions().frame, 1u);
    EXPECT_EQ(positions().current_offset, 16u);
    EXPECT_EQ(terminal_.RowText(1, 2, 9), "00000001:");
  }
}

TEST_F(ProgramTest, ModeMenuChoosesHexAgainOrLeavesOnEsc) {
  const std::string file = MakeFile("c.bin", 100);
  terminal_.PushKeys({key::kDown, key::kF4, key::kF2, key::kF4, key::kEsc, key::kF10});
  RunProgram({file});
  EXPECT_EQ(program_->state().view_mode, ViewMode::kExit);
  EXPECT_EQ(positions().current_offset, 16u);
  EXPECT_EQ(terminal_.KeysLeft(), 0u);
}

TEST_F(ProgramTest, EscKeepsTheTimeStampOfTheFileBeingLeft) {
  const std::string file = MakeFile("d.bin", 100);
  terminal_.PushKey(key::kEsc);
  EXPECT_EQ(RunProgram({file}).code, kExitOk);
  EXPECT_TRUE(program_->state().files.file.flags.keep_time_stamp);
}

TEST_F(ProgramTest, SwitchingFilesKeepsPositionsThatFitAndResetsOthers) {
  const std::string big = MakeFile("big.bin", 40000);
  const std::string medium = MakeFile("medium.bin", 30000);
  const std::string small = MakeFile("small.bin", 10000);
  // Ctrl-End on the first file, back to 20,000 = 0x4E20 by lines, then on.
  terminal_.PushKey(key::kCtrlEnd);
  for (int i = 0; i < (40000 - 20000) / 16; ++i) terminal_.PushKey(key::kUp);
  terminal_.PushKeys({key::kCtrlF9});
  terminal_.PushKeys({key::kF10});
  RunProgram({big, medium, small});
  EXPECT_EQ(program_->state().files.list.current, 1);
  EXPECT_EQ(buffer().length, 30000u);
  EXPECT_EQ(positions().current_offset, 39999u - 20000);  // kept: it fits the medium file
  EXPECT_EQ(terminal_.RowText(0, 5, 13), "MEDIUM.BIN   ");

  terminal_.PushKeys({key::kCtrlEnd, key::kCtrlF9, key::kF10});
  RunProgram({big, medium, small});
  EXPECT_EQ(program_->state().files.list.current, 1);
  terminal_.PushKeys({key::kCtrlEnd, key::kCtrlF8, key::kF10});
  RunProgram({big, medium, small});
  EXPECT_EQ(program_->state().files.list.current, 2);  // from the first file back to the last
  EXPECT_EQ(buffer().length, 10000u);
  EXPECT_EQ(positions().current_offset, 0u);  // 39,999 does not fit: reset
  EXPECT_EQ(positions().frame, 0u);
}

TEST_F(ProgramTest, APasteIntoTheFilesListDoesNothingButBeepOnce) {
  const std::string one = MakeFile("one.bin", 1000), two = MakeFile("two.bin", 500);
  terminal_.PushKeys({key::kDown, key::kF9});
  terminal_.PushPaste("two.bin\r\n");
  terminal_.PushKeys({key::kEsc, key::kF10});
  EXPECT_EQ(RunProgram({one, two}).code, kExitOk);
  EXPECT_EQ(program_->state().files.file.name, one);
  EXPECT_EQ(program_->state().files.list.current, 0);
  EXPECT_EQ(positions().current_offset, 16u);
  EXPECT_EQ(terminal_.beeps(), 1);
  EXPECT_EQ(terminal_.KeysLeft(), 0u);
}

TEST_F(ProgramTest, APasteIntoTheViewFiresNoCommand) {
  // Typed, "*" would start a block, "]" go to its end and "+" set a bookmark.
  terminal_.PushKey(key::kDown);
  terminal_.PushPaste("*]+0F");
  terminal_.PushKey(key::kF10);
  EXPECT_EQ(RunProgram({MakeFile("v.bin", 1000)}).code, kExitOk);
  EXPECT_EQ(positions().current_offset, 16u);
  EXPECT_EQ(program_->state().block.state, BlockState::kNone);
  EXPECT_EQ(terminal_.beeps(), 1);
  EXPECT_EQ(terminal_.KeysLeft(), 0u);
}

TEST_F(ProgramTest, ReReadOfAFileCutToNothingShowsItsEmptyPage) {
  const std::string file = MakeFile("cut.bin", 0x50000);
  terminal_.OnKey(key::kCtrlF4, [&] { ASSERT_EQ(truncate(file.c_str(), 0), 0); });
  terminal_.PushKeys({key::kCtrlEnd, key::kCtrlF4, key::kF10});
  RunProgram({file});
  EXPECT_EQ(positions().current_offset, 0u);
  EXPECT_EQ(positions().frame, 0u);
  EXPECT_EQ(terminal_.RowText(0, 19, 41), "R         00000000     --------        0 ");
  EXPECT_EQ(terminal_.RowText(1, 1, 13), " 00000000:   ");
  EXPECT_EQ(terminal_.At(1, 13).attr, 0x71) << "the highlighted cell of the empty file";
}

TEST_F(ProgramTest, ReReadShowsTheFileAnEditorSavedUnderTheName) {
  const std::string file = MakeFile("saved.bin", 1000);
  terminal_.OnKey(key::kCtrlF4, [&] {
    const std::string fresh = dir_ + "/saved.new";
    std::ofstream(fresh, std::ios::binary) << "\x41\x42\x43";
    ASSERT_EQ(std::rename(fresh.c_str(), file.c_str()), 0);
  });
  terminal_.PushKeys({key::kCtrlF4, key::kF10});
  RunProgram({file});
  EXPECT_EQ(buffer().length, 3u);
  EXPECT_EQ(terminal_.RowText(1, 1, 23), " 00000000:  41 42 43   ");
}

TEST_F(ProgramTest, NoFileNamedAndNoSaveStateFileEnds) {
  CommandLine command_line;
  command_line.save_state_name = dir_ + "/none.sav";
  try {
    Program program(terminal_, command_line);
    FAIL() << "the program started without a file";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.message, "Can't open savefile");
    EXPECT_EQ(e.code, kExitFailure);
  }
}

TEST_F(ProgramTest, SignalsLeaveInOrder) {
  const std::string file = MakeFile("s.bin", 100);
  terminal_.PushSignal(SIGINT);
  const ProgramExit exit = RunProgram({file});
  EXPECT_EQ(exit.message, "Ctrl-Break pressed");
  EXPECT_EQ(exit.code, kExitInterrupted);
}

}  // namespace
}  // namespace vorn

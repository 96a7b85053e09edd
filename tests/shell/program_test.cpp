// The program driven through the scripted terminal: start-up, the mode loop,
// the Hex view's keys and switching between files.
#include "shell/program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "console/console_fixture.h"
#include "console/exit.h"
#include "dialogs/file_dialogs.h"
#include "shell/run_program.h"
#include "support/real_executables.h"
#include "support/temp_dir.h"
#include "term/fake_terminal.h"

namespace vorn {
namespace {

// Does what another program does to the file at the moment the user
// presses a key: the key is handed out just after.
class ActingTerminal : public FakeTerminal {
 public:
  using FakeTerminal::FakeTerminal;
  // One action is held at a time, so a second call replaces the first key and its action.
  void OnKey(KeyCode key, std::function<void()> action) {
    key_ = key;
    action_ = std::move(action);
  }
  KeyCode TakeKey() override {
    const KeyCode key = FakeTerminal::TakeKey();
    // The exchange empties action_ before the call, so the action runs once even if the same key
    // comes again in the script. It runs before the key is returned, so the program handles the
    // key with the file already changed. With no action set, the test on action_ also stops a
    // match with the initial key_ of 0.
    if (key == key_ && action_) std::exchange(action_, nullptr)();
    return key;
  }

 private:
  KeyCode key_ = 0;
  std::function<void()> action_;
};

class ProgramTest : public ::testing::Test {
 protected:
  // Byte i holds the low eight bits of i * 7, so a file starts 00 07 0E 15 and a row in the Hex
  // view can be told by its content. The stream closes on return, which puts the bytes in the file
  // before the program opens it.
  std::string MakeFile(const std::string& name, size_t size) {
    const std::string path = dir_ + "/" + name;
    std::ofstream out(path, std::ios::binary);
    for (size_t i = 0; i < size; ++i) out.put(static_cast<char>(i * 7));
    return path;
  }

  // Runs the program on the files with the scripted keys; returns how it ended.
  ProgramExit RunProgram(const std::vector<std::string>& files) {
    return testing::RunProgramOn(terminal_, files, program_);
  }
  const FileBuffer& buffer() const { return program_->state().files.buffer; }
  const ViewPositions& positions() const { return program_->state().positions; }

  ActingTerminal terminal_{25, 80};
  std::unique_ptr<Program> program_;
  test::TempDir temp_;
  // Initialised from temp_, so it must stay declared after it.
  const std::string dir_ = temp_.path();
};

TEST_F(ProgramTest, HexViewShowsTitleStatusAndKeyBar) {
  const std::string file = MakeFile("first.bin", 1000);
  terminal_.PushKeys({key::kEnter, key::kF10});  // from the Text view, where the program starts
  const ProgramExit exit = RunProgram({file});
  EXPECT_EQ(exit.code, kExitOk);
  EXPECT_EQ(exit.message, "");
  EXPECT_EQ(terminal_.RowText(0, 5, 13), "FIRST.BIN    ");
  // The 41 cells from column 19 hold the offset at 29 to 36, the bookmark marks at 42 to 49 and
  // the length, right-aligned, ending at 58.
  EXPECT_EQ(terminal_.RowText(0, 19, 41), "R         00000000     --------     1000 ");
  EXPECT_EQ(terminal_.RowText(0, 60, 20), "\xBA Vorn 1.0 VornTeam ");
  EXPECT_EQ(terminal_.At(0, 60).attr, 0x70);
  // The indicator follows the page end, not the cursor: the page ends at
  // offset 369 of 1000, 36 %, so the first 25 * 36 / 100 = 9 rows of column
  // 0 are dark (at the cursor's offset 0 none would be).
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(terminal_.At(row, 0).ch, row < 9 ? 0xB2 : 0xB0) << "indicator row " << row;
  }
  // clang-format off
  EXPECT_EQ(terminal_.RowText(24), "\xB0" "1Info   2PutBlk 3Edit   4Mode   5Goto   6       7Search 8Header 9Files 10Quit  ");
  // clang-format on
  EXPECT_EQ(terminal_.At(24, 2).attr, 0x30);   // Info
  EXPECT_EQ(terminal_.At(24, 10).attr, 0x37);  // PutBlk: not active in this version
  EXPECT_EQ(terminal_.At(24, 26).attr, 0x30);  // Mode
  EXPECT_EQ(terminal_.At(24, 66).attr, 0x37);  // Files: one file only
  EXPECT_EQ(terminal_.At(24, 74).attr, 0x30);  // Quit
  EXPECT_EQ(terminal_.RowText(1, 1, 23), " 00000000:  00 07 0E 15");
  // Byte i of a row stands at column 13 + 3 * i.
  EXPECT_EQ(terminal_.At(1, 13).attr, 0x71);  // the current byte
}

TEST_F(ProgramTest, MovementKeysAndTheirLimits) {
  const std::string file = MakeFile("m.bin", 1000);
  terminal_.PushKeys({key::kEnter, key::kPgDn, key::kDown, key::kRight, key::kCtrlRight, key::kF10});
  RunProgram({file});
  // PgDn moves 23 rows of 16 bytes, to 368. Down and Right then take the cursor to 385, while
  // Ctrl-Right shifts the page by one byte, to 369 = 0x171, and leaves the cursor where it is.
  EXPECT_EQ(positions().frame, 23u * 16 + 1);
  EXPECT_EQ(positions().current_offset, 23u * 16 + 16 + 1);
  EXPECT_EQ(terminal_.RowText(1, 2, 9), "00000171:");

  terminal_.PushKeys({key::kEnter, key::kCtrlEnd, key::kF10});
  RunProgram({file});
  EXPECT_EQ(positions().current_offset, 999u);
  // 1000 rounded up to a full row is 1008; 23 rows back is 640. Row 23 of the screen then starts
  // at 640 + 22 * 16 = 992 = 0x3E0, and the last byte, 999, is at index 7 in it.
  EXPECT_EQ(positions().frame, 1008u - 23 * 16);
  EXPECT_EQ(terminal_.At(23, 13 + 3 * 7).attr, 0x71);  // 0x3E7 on the last row
}

TEST_F(ProgramTest, KeysOfNoCommandBeepAndChangeNothing) {
  const std::string file = MakeFile("b.bin", 1000);
  // F6, x and Ctrl-F6 are the refused keys. The second Enter is a command and cycles on to the
  // Code view, so the offset must also survive that change.
  terminal_.PushKeys({key::kEnter, key::kDown, key::kF6, 'x', key::kCtrlF6, key::kEnter, key::kF10});
  RunProgram({file});
  EXPECT_EQ(positions().current_offset, 16u);
  EXPECT_EQ(positions().frame, 0u);
  // The refused keys share a sound, so the count is a lower bound and not one per key.
  EXPECT_GE(terminal_.beeps(), 1);  // one sound per ten seconds
  EXPECT_EQ(terminal_.KeysLeft(), 0u);
}

TEST_F(ProgramTest, AResumedViewKeepsItsPageAFreshOneAlignsIt) {
  const std::string file = MakeFile("resume.bin", 1000);
  for (const ViewEntry entry : {ViewEntry::kResume, ViewEntry::kFresh}) {
    CommandLine command_line;
    command_line.files = {file};
    Program program(terminal_, command_line);
    ProgramState& state = program.state();
    // The file is opened by hand because the test calls RunView itself, without Run, to choose the
    // entry kind.
    OpenFile(program.console(), state.files, state.positions, state.block, state.search, file);
    // 0x21 is not a multiple of 16, which makes the two entries differ: resuming keeps it, a fresh
    // entry rounds it down to 0x20. The cursor at 0x30 is on the page either way.
    state.positions.frame = 0x21;
    state.positions.current_offset = 0x30;
    terminal_.PushKey(key::kF10);
    EXPECT_EQ(RunView(program.console(), state, ViewMode::kHex, entry), ViewMode::kExit);
    EXPECT_EQ(state.positions.frame, entry == ViewEntry::kResume ? 0x21u : 0x20u);
  }
}

TEST_F(ProgramTest, ModeMenuChoosesHexAgainOrLeavesOnEsc) {
  const std::string file = MakeFile("c.bin", 100);
  terminal_.PushKeys({key::kEnter, key::kDown, key::kF4, key::kF2, key::kF4, key::kEsc, key::kF10});
  RunProgram({file});
  EXPECT_EQ(program_->state().view_mode, ViewMode::kExit);
  EXPECT_EQ(positions().current_offset, 16u);
  // Had Esc ended the view and not just the menu, F10 would still be waiting here.
  EXPECT_EQ(terminal_.KeysLeft(), 0u);
}

TEST_F(ProgramTest, EscKeepsTheTimeStampOfTheFileBeingLeft) {
  const std::string file = MakeFile("d.bin", 100);
  // Esc pressed in the view itself, with no menu open, ends the program with the normal exit code.
  terminal_.PushKey(key::kEsc);
  EXPECT_EQ(RunProgram({file}).code, kExitOk);
  EXPECT_TRUE(program_->state().files.file.flags.keep_time_stamp);
}

TEST_F(ProgramTest, SwitchingFilesKeepsPositionsThatFitAndResetsOthers) {
  const std::string big = MakeFile("big.bin", 40000);
  const std::string medium = MakeFile("medium.bin", 30000);
  const std::string small = MakeFile("small.bin", 10000);
  // Ctrl-End on the first file, back to 20,000 = 0x4E20 by lines, then on.
  terminal_.PushKeys({key::kEnter, key::kCtrlEnd});
  // 1250 steps of 16 bytes take the cursor from 39,999 to 19,999.
  for (int i = 0; i < (40000 - 20000) / 16; ++i) terminal_.PushKey(key::kUp);
  terminal_.PushKeys({key::kCtrlF9});
  terminal_.PushKeys({key::kF10});
  RunProgram({big, medium, small});
  EXPECT_EQ(program_->state().files.list.current, 1);
  EXPECT_EQ(buffer().length, 30000u);
  EXPECT_EQ(positions().current_offset, 39999u - 20000);  // kept: it fits the medium file
  EXPECT_EQ(terminal_.RowText(0, 5, 13), "MEDIUM.BIN   ");

  terminal_.PushKeys({key::kEnter, key::kCtrlEnd, key::kCtrlF9, key::kF10});
  RunProgram({big, medium, small});
  EXPECT_EQ(program_->state().files.list.current, 1);
  // Ctrl-F8 steps backwards, and from index 0 it wraps round to index 2. The cursor is left at
  // 39,999 this time, past the end of the 10,000-byte file.
  terminal_.PushKeys({key::kEnter, key::kCtrlEnd, key::kCtrlF8, key::kF10});
  RunProgram({big, medium, small});
  EXPECT_EQ(program_->state().files.list.current, 2);  // from the first file back to the last
  EXPECT_EQ(buffer().length, 10000u);
  EXPECT_EQ(positions().current_offset, 0u);  // 39,999 does not fit: reset
  EXPECT_EQ(positions().frame, 0u);
}

TEST_F(ProgramTest, StartsInTheTextViewAndEnterCyclesToHex) {
  const std::string file = dir_ + "/t.txt";
  // The unnamed stream is destroyed at the end of the statement, so the 20 bytes (10 + 2 + 6 + 2)
  // are written before the program runs.
  std::ofstream(file) << "first line\r\nsecond\r\n";
  terminal_.PushKeys({key::kF10});
  RunProgram({file});
  EXPECT_EQ(terminal_.RowText(1, 1, 12), "first line  ");
  EXPECT_EQ(terminal_.RowText(0, 19, 41), "R         00000000   0 --------       20 ");
  EXPECT_EQ(terminal_.RowText(24, 1, 14), "1Info   2Wrap ");
  EXPECT_FALSE(program_->state().text.wrap);  // text: unwrapped, tabs expanded
  EXPECT_TRUE(program_->state().text.tabs);
  terminal_.PushKeys({key::kEnter, key::kF10});
  RunProgram({file});
  EXPECT_EQ(program_->state().view_mode, ViewMode::kExit);
  EXPECT_EQ(terminal_.RowText(1, 2, 9), "00000000:");
}

TEST_F(ProgramTest, BookmarksArePerView) {
  const std::string file = dir_ + "/lines.txt";
  {
    std::ofstream out(file);
    for (int i = 0; i < 60; ++i) out << "line " << i << "\r\n";
  }
  // Text: three lines down, store. Hex: slot 1 of its own set is empty.
  terminal_.PushKeys({key::kDown, key::kDown, key::kDown, '+', key::kEnter, key::kAlt1, key::kCtrlHome});
  // Back to the Text view (mode menu, F1) and to its bookmark.
  terminal_.PushKeys({key::kF4, key::kF1, key::kAlt1, key::kF10});
  RunProgram({file});
  EXPECT_EQ(terminal_.beeps(), 1);    // Alt-1 in the Hex view
  EXPECT_EQ(positions().frame, 24u);  // "line 3" starts at 3 * 8
  EXPECT_EQ(terminal_.RowText(1, 1, 6), "line 3");
  EXPECT_EQ(terminal_.RowText(0, 42, 8), "\x04-------");
  EXPECT_EQ(program_->state().bookmarks.For(ViewMode::kHex).current, -1);
}

TEST_F(ProgramTest, BaseDialogMarksTheStatusLine) {
  const std::string file = MakeFile("base.bin", 1000);
  terminal_.PushKeys({key::kEnter, key::kDown, key::kCtrlF5, '*', '1', '0', '0', key::kEnter, key::kF10});
  RunProgram({file});
  // Down put the cursor at 0x10, which is to be shown as 0x100, so 0xF0 is added to each offset
  // displayed. The cursor's line is the second one, hence row 2 below.
  EXPECT_EQ(program_->state().base_offset, 0x100 - 0x10);
  EXPECT_EQ(terminal_.RowText(0, 19, 18), "R        *00000100");
  EXPECT_EQ(terminal_.RowText(2, 2, 9), "00000100:");  // the current byte's line
}

TEST_F(ProgramTest, GotoAboveTwoGigabytesOnAFourGigabyteFile) {
  const std::string file = dir_ + "/sparse.bin";
  const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  // Sets the length without writing data. 0xFFFFFFFF is the largest length that 32 bits can hold.
  ASSERT_EQ(::ftruncate(fd, 0xFFFFFFFF), 0);
  ::close(fd);
  terminal_.PushKeys({key::kEnter, key::kF5});
  terminal_.PushText("80000000");
  // The plus sign makes the second entry relative: 0x80000000 + 0x20. Both values are above
  // 0x7FFFFFFF, where signed 32-bit arithmetic would go negative.
  terminal_.PushKeys({key::kEnter, key::kF5, '+', '2', '0', key::kEnter, key::kF10});
  RunProgram({file});
  EXPECT_EQ(positions().current_offset, 0x80000020u);
  EXPECT_EQ(positions().frame, 0x80000020u);
  EXPECT_EQ(terminal_.RowText(1, 2, 9), "80000020:");
  // The ten digits of the length take a blank cell of the short text; the
  // offset stays in its cells.
  EXPECT_EQ(terminal_.RowText(0, 29, 8), "80000020");
  EXPECT_EQ(terminal_.RowText(0, 50, 10), "4294967295");

  terminal_.PushKeys({key::kEnter, key::kF5});
  terminal_.PushText("FFFFFFF0");
  terminal_.PushKeys({key::kEnter, key::kF5, '+', '2', '0', key::kEnter, key::kF10});
  RunProgram({file});
  // 0xFFFFFFF0 + 0x20 is 0x100000010, which would wrap to 0x10 in 32 bits. The expected result is
  // the length minus one.
  EXPECT_EQ(positions().current_offset, 0xFFFFFFFEu);  // beyond the end: the last byte
}

// Searches a snapshot for a text on any row.
bool Shows(const testing::Snapshot& screen, const std::string& text) {
  // Rows are searched one by one, so a text broken over two rows is not found.
  for (int row = 0; row < 25; ++row) {
    if (screen.RowText(row, 0, screen.cols).find(text) != std::string::npos) return true;
  }
  return false;
}

TEST_F(ProgramTest, SettingsBesideTheProgramAreApplied) {
  std::ofstream(dir_ + "/vorn.INI") << "[VornIni 5.01]\n"
                                       "StartMode = Hex\n"
                                       "Bar = Percent\n"
                                       "Beep = Off\n"
                                       "StepCtrlRight = 5\n"
                                       "Wrap = Off\n"
                                       "Tab = Off\n"
                                       "ColorTitle = 0x4F\n"
                                       "Nonsense = 1\n"
                                       "AfterWrittenExitKey = ExitEsc\n"
                                       "JumpTable = \"abc\"\n";
  std::ofstream(dir_ + "/vorn.HLP") << "[VornHelp 5.01]\n[End]\n";
  const std::string file = dir_ + "/t.txt";
  std::ofstream(file) << "a\tb";
  testing::RecordingTerminal terminal(25, 80);
  terminal.PushKeys({' ', 'x', key::kF10});  // the key dismisses the error box
  CommandLine command_line;
  command_line.files = {file};
  Program program(terminal, command_line, {dir_ + "/vorn", "", ""});  // beside the program only
  try {
    program.Run();
  } catch (const ProgramExit&) {
  }
  EXPECT_TRUE(Shows(terminal.at_take[0], "Error in ini-file: invalid keyword on line 9"));
  EXPECT_TRUE(Shows(terminal.at_take[0], dir_ + "/vorn.INI")) << "the box names the file it read";
  const testing::Snapshot& hex = terminal.at_take[1];
  EXPECT_EQ(hex.RowText(1, 2, 9), "00000000:");  // started in the Hex view
  EXPECT_EQ(hex.RowText(0, 0, 4), "100%");       // the indicator as a percentage
  EXPECT_EQ(hex.At(0, 19).attr, 0x4F);
  EXPECT_EQ(terminal.beeps(), 0);  // "x" is refused without a sound
  const ProgramState& state = program.state();
  EXPECT_EQ(state.text.horizontal_step, 5);
  EXPECT_FALSE(state.text.wrap);
  EXPECT_FALSE(state.text.tabs);
  EXPECT_EQ(state.save_state.after_save, AfterSave::kPushEsc);
  EXPECT_EQ(std::string(state.code.references.alphabet.data()), "ABC");
  EXPECT_EQ(state.code.references.limit, 2);
  EXPECT_EQ(state.help_file_name, dir_ + "/vorn.HLP");
}

TEST_F(ProgramTest, TextViewPagesThroughAFileLargerThanTheWindow) {
  // Each line is 12 bytes: ten characters and the line end.
  constexpr int kLines = 20000;  // 240,000 bytes: the window is refilled on the way
  const std::string file = dir_ + "/long.txt";
  {
    std::ofstream out(file, std::ios::binary);
    char line[16];
    for (int i = 0; i < kLines; ++i) {
      std::snprintf(line, sizeof line, "line %05d\r\n", i);
      out << line;
    }
  }
  auto line_text = [](int i) {
    char text[16];
    std::snprintf(text, sizeof text, "line %05d", i);
    return std::string(text);
  };
  constexpr int kPages = kLines / 23;  // 869 pages down from the first
  testing::RecordingTerminal terminal(25, 80);
  // Parentheses make kPages copies of the key; braces would make a list of two elements.
  terminal.PushKeys(std::vector<KeyCode>(kPages, key::kPgDn));
  terminal.PushKey(key::kCtrlEnd);
  terminal.PushKeys(std::vector<KeyCode>(kPages, key::kPgUp));
  terminal.PushKey(key::kF10);
  CommandLine command_line;
  command_line.files = {file};
  Program program(terminal, command_line);
  try {
    program.Run();
  } catch (const ProgramExit&) {
  }
  for (int k = 0; k <= kPages; ++k) {
    ASSERT_EQ(terminal.at_take[static_cast<size_t>(k)].RowText(1, 1, 10), line_text(23 * k)) << "page " << k;
  }
  // The last page: 22 lines and the empty one behind the last line end;
  // then back a page at a time.
  const int last_first = kLines - 22;
  for (int k = 0; k < kPages; ++k) {
    const testing::Snapshot& page = terminal.at_take[static_cast<size_t>(kPages + 1 + k)];
    const int first = std::max(last_first - 23 * k, 0);
    ASSERT_EQ(page.RowText(1, 1, 10), line_text(first)) << "page " << k << " back";
  }
  EXPECT_EQ(program.state().positions.frame, 0u);
}

TEST_F(ProgramTest, APasteIntoTheFilesListDoesNothingButBeepOnce) {
  const std::string one = MakeFile("one.bin", 1000), two = MakeFile("two.bin", 500);
  terminal_.PushKeys({key::kEnter, key::kDown, key::kF9});
  // Read as typed keys, the line end in this text could choose an entry in the list. The paste
  // must leave the first file open, and Esc then closes the list.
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
  terminal_.PushKeys({key::kEnter, key::kDown});
  terminal_.PushPaste("*]+0F");
  terminal_.PushKey(key::kF10);
  EXPECT_EQ(RunProgram({MakeFile("v.bin", 1000)}).code, kExitOk);
  EXPECT_EQ(positions().current_offset, 16u);
  EXPECT_EQ(program_->state().block.state, BlockState::kNone);
  EXPECT_TRUE(program_->state().bookmarks.For(ViewMode::kHex).slots[0].empty());
  // One sound for the whole paste, not one for each of its five characters.
  EXPECT_EQ(terminal_.beeps(), 1);
  EXPECT_EQ(terminal_.KeysLeft(), 0u);
}

TEST_F(ProgramTest, ReReadOfAFileCutToNothingShowsItsEmptyPage) {
  const std::string file = MakeFile("cut.bin", 0x50000);
  // ASSERT_EQ returns from the lambda and not from the test, so after a failed cut the run still
  // goes on.
  terminal_.OnKey(key::kCtrlF4, [&] { ASSERT_EQ(truncate(file.c_str(), 0), 0); });
  // Ctrl-End puts the cursor at 0x4FFFF. The file is cut as Ctrl-F4 is handed out, so the re-read
  // finds both the cursor and the page beyond the new end.
  terminal_.PushKeys({key::kEnter, key::kCtrlEnd, key::kCtrlF4, key::kF10});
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
    // The rename puts a different file under the name. A descriptor opened earlier would still
    // read the old 1000 bytes, so the expected three bytes show that the name was opened again.
    ASSERT_EQ(std::rename(fresh.c_str(), file.c_str()), 0);
  });
  terminal_.PushKeys({key::kEnter, key::kCtrlF4, key::kF10});
  RunProgram({file});
  EXPECT_EQ(buffer().length, 3u);
  EXPECT_EQ(terminal_.RowText(1, 1, 23), " 00000000:  41 42 43   ");
}

TEST_F(ProgramTest, NoFileNamedAndNoSaveStateFileEnds) {
  CommandLine command_line;
  command_line.save_state_name = dir_ + "/none.sav";
  terminal_.PushKey(key::kEnter);  // for the message box
  try {
    Program program(terminal_, command_line);
    FAIL() << "the program started without a file";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.message, "Can't open savefile: " + command_line.save_state_name);
    EXPECT_EQ(e.code, kExitFailure);
    EXPECT_EQ(terminal_.KeysLeft(), 0u);
  }
}

TEST_F(ProgramTest, SignalsLeaveInOrder) {
  const std::string file = MakeFile("s.bin", 100);
  // The signal arrives through the script in place of a key, and the run ends by a ProgramExit
  // that RunProgram can return.
  terminal_.PushSignal(SIGINT);
  const ProgramExit exit = RunProgram({file});
  EXPECT_EQ(exit.message, "Ctrl-Break pressed");
  EXPECT_EQ(exit.code, kExitInterrupted);
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// The code size follows the header of the file opened: a 386 program gives
// 32, which the code-size key still changes, a copy of ls (x86-64) 64; a
// file whose header decides nothing keeps the size it finds.
TEST_F(ProgramTest, TheCodeSizeFollowsTheHeaderAtOpening) {
  const std::string program = test::BuildElf32(dir_);
  ASSERT_FALSE(program.empty()) << "as --32 and ld -m elf_i386 (binutils) build the 32-bit program";
  const std::string ls = test::CopySystemLs(dir_);
  ASSERT_FALSE(ls.empty());
  const std::string data = MakeFile("data.bin", 100);
  terminal_.PushKeys({key::kF10});
  RunProgram({data});
  EXPECT_EQ(program_->state().decoder.default_size, 16);
  terminal_.PushKeys({key::kF10});
  RunProgram({program});
  EXPECT_EQ(program_->state().decoder.default_size, 32);
  // Enter twice reaches the Code view, where Ctrl-F1 turns the size on to 64.
  terminal_.PushKeys({key::kEnter, key::kEnter, key::kCtrlF1, key::kF10});
  RunProgram({program});
  EXPECT_EQ(program_->state().decoder.default_size, 64);
  terminal_.PushKeys({key::kF10});
  RunProgram({ls});
  EXPECT_EQ(program_->state().decoder.default_size, 64);
}

}  // namespace
}  // namespace vorn

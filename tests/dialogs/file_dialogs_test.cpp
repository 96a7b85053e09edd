// Opening files and moving among them as the user sees it, through the
// console on a scripted terminal.
#include "dialogs/file_dialogs.h"
#include "commands/reread.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/exit.h"
#include "files/file_open.h"
#include "files/window_check.h"
#include "support/case_table.h"
#include "support/screen_recorder.h"
#include "support/temp_dir.h"
#include "term/fake_terminal.h"

namespace vorn {
namespace {

using test::TempDir;

using RecordingTerminal = test::ScreenRecorder;

// Drives opening, re-reading and the file list against real files in a temporary directory, with
// the console on a scripted terminal. The file, positions, block and search state live through a
// whole test, so a second Open acts as a switch and finds what the first left. Keys must be queued
// before the call that reads them.
class FileDialogs : public ::testing::Test {
 protected:
  // ASSERT_TRUE can't be used in a constructor, since it returns from the function, hence the
  // EXPECT.
  FileDialogs() : console(terminal) { EXPECT_TRUE(AllocateStorage(files.buffer)); }
  // Runs before the members go, so the file is closed while `dir`, declared first and destroyed
  // last, still exists.
  ~FileDialogs() override { CloseFile(files.file, block); }

  void Open(const std::string& name) { OpenFile(console, files, at, block, search, name); }
  // The name cells of the status line, 5 .. 17.
  std::string StatusName() const { return terminal.RowText(0, 5, 13); }
  // A switch leaves the action as a thrown FileSwitch. Its file number counts from 1, so 0 is free
  // to mean that the action returned without switching.
  template <typename F>
  int SwitchedTo(F action) {
    try {
      action();
    } catch (const FileSwitch& request) {
      return request.file_number;
    }
    return 0;
  }

  TempDir dir;
  // Declared before the console, which is built on it.
  RecordingTerminal terminal{25, 80};
  Console console;
  FileAccess files;
  ViewPositions at;
  Block block;
  SearchState search;
};

TEST_F(FileDialogs, OpeningShowsTheLeafNameAndTheKeyNumbers) {
  Open(dir.WritePattern("name1234.bin", 5000));
  // Twelve characters fit, so the thirteenth cell stays blank. Capitals are for display only: the
  // stored name keeps its case.
  EXPECT_EQ(StatusName(), "NAME1234.BIN ");
  EXPECT_EQ(terminal.RowText(24, 0, 11), " 1       2 ");
  EXPECT_EQ(files.buffer.length, 5000u);
  EXPECT_TRUE(test::WindowIsSound(files.buffer, TempDir::Pattern));
  EXPECT_EQ(files.file.name, dir.Path("name1234.bin"));  // opened as typed
  EXPECT_TRUE(files.file.writable_at_open);
  EXPECT_EQ(terminal.KeysLeft(), 0u);
}

TEST_F(FileDialogs, OpeningForgetsTheCodeViewsReferenceTarget) {
  search.reference_target = 1234;
  Open(dir.WritePattern("ref.bin", 10));
  EXPECT_EQ(search.reference_target, kNoOffset);
}

TEST_F(FileDialogs, ALongLeafNameIsCutAt12AndMarked) {
  Open(dir.WritePattern("abcdefghijklm.bin", 10));  // 17 characters
  EXPECT_EQ(StatusName(), "ABCDEFGHIJKL\x10");
}

TEST_F(FileDialogs, FileNotFoundAndCCreatesAnEmptyFile) {
  const std::string name = dir.Path("created.bin");
  terminal.PushKey('c');
  Open(name);
  EXPECT_TRUE(terminal.Showed("File not found"));
  EXPECT_TRUE(terminal.Showed(name + ": No such file or directory"));
  EXPECT_TRUE(terminal.Showed(" Press 'C' for create "));
  EXPECT_TRUE(terminal.Showed("\xFAVorn\xFA"));
  EXPECT_EQ(terminal.beeps(), 0);
  struct stat info {};
  ASSERT_EQ(stat(name.c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 0);
  EXPECT_NE(files.file.handle, kNoHandle);
  EXPECT_TRUE(files.file.writable_at_open);
  EXPECT_EQ(files.buffer.length, 0u);
  EXPECT_EQ(files.buffer.bottom, 0u);
  EXPECT_EQ(StatusName(), "CREATED.BIN  ");
}

TEST_F(FileDialogs, FileNotFoundAndAnyOtherKeyEndsTheProgram) {
  const std::string name = dir.Path("never.bin");
  terminal.PushKey(key::kEsc);
  try {
    Open(name);
    ADD_FAILURE() << "OpenFile returned";
  } catch (const ProgramExit& exit) {
    // An abandoned opening is a failure that names the file.
    EXPECT_EQ(exit.code, kExitFailure);
    EXPECT_EQ(exit.message, "File not found: " + name);
  }
  EXPECT_NE(access(name.c_str(), F_OK), 0);
}

TEST_F(FileDialogs, WhatCantBeOpenedEndsTheProgramWithItsMessage) {
  const std::string fifo = dir.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string huge = dir.Path("huge.bin");
  const int fd = open(huge.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_EQ(ftruncate(fd, 0x100000000ll), 0);
  close(fd);
  struct Case {
    std::string name, message, detail;  // the box's second line: which file and why
  };
  for (const Case& c : {Case{dir.path(), "Can't open file", dir.path() + ": Is a directory"},
                        Case{fifo, "Can't open file", fifo + ": not a regular file"},
                        Case{huge, "File too large (limit: 4294967295 bytes)", huge}}) {
    terminal.screens.clear();
    terminal.PushKey(key::kEnter);  // dismisses the error box
    try {
      Open(c.name);
      ADD_FAILURE() << c.name << " was opened";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.code, kExitFailure) << c.name;
      EXPECT_EQ(exit.message, c.message + ": " + c.name);
    }
    EXPECT_TRUE(terminal.Showed(c.message)) << c.name;
    EXPECT_TRUE(terminal.Showed(c.detail)) << c.name;
    EXPECT_EQ(files.file.handle, kNoHandle);
  }
}

TEST_F(FileDialogs, PositionsSurviveASwitchOnlyWhenTheyFit) {
  Open(dir.WritePattern("long.bin", 1'048'576));
  at.frame = 19'900;
  at.current_offset = 20'000;
  block = Block{BlockState::kMarked, 100, 200};
  Open(dir.WritePattern("mid.bin", 30'000));
  // 20,000 lies inside the 30,000 bytes, so the position, frame and block are all kept.
  EXPECT_EQ(at.current_offset, 20'000u);
  EXPECT_EQ(at.frame, 19'900u);
  EXPECT_EQ(files.buffer.top, 0u);
  EXPECT_EQ(files.buffer.bottom, 30'000u);
  EXPECT_EQ(block.state, BlockState::kMarked);
  Open(dir.WritePattern("short.bin", 10'000));
  // 20,000 is past the end of 10,000 bytes, so both positions go back to the start instead of to
  // the last byte.
  EXPECT_EQ(at.current_offset, 0u);
  EXPECT_EQ(at.frame, 0u);
  // The block 100 .. 200 would still fit in this file, but it is dropped together with the
  // positions.
  EXPECT_EQ(block.state, BlockState::kNone);
  EXPECT_EQ(block.top, 0u);
  EXPECT_TRUE(test::WindowIsSound(files.buffer, TempDir::Pattern));
}

TEST_F(FileDialogs, EnsureWritableShowsReadOnlyModeWhenItFails) {
  const std::string name = dir.WritePattern("ro.bin", 100);
  ASSERT_EQ(chmod(name.c_str(), 0444), 0);
  Open(name);
  EXPECT_FALSE(files.file.writable_at_open);
  // Having been opened read-only doesn't settle the matter: this call still gets write access and
  // moves the state to kOpen.
  EXPECT_TRUE(EnsureWritableOrShowError(console, files.file));  // no box, no key read
  EXPECT_EQ(files.file.flags.write_state, WriteState::kOpen);
  EXPECT_EQ(terminal.beeps(), 0);

  Open(name);
  ASSERT_EQ(unlink(name.c_str()), 0);
  // A directory can't be opened for writing by any user, so the failure doesn't hang on
  // permissions.
  ASSERT_EQ(mkdir(name.c_str(), 0755), 0);
  terminal.PushKey(key::kEnter);
  EXPECT_FALSE(EnsureWritableOrShowError(console, files.file));
  EXPECT_EQ(files.file.flags.write_state, WriteState::kNone);
  EXPECT_TRUE(terminal.Showed("Read-only mode"));
  EXPECT_EQ(terminal.beeps(), 1);
}

TEST_F(FileDialogs, CreateFileReportsOrEndsAsItsNameSays) {
  const std::string bad = dir.Path("no-dir/x.bin");
  terminal.PushKey(key::kEnter);
  EXPECT_EQ(CreateFileOrShowError(console, bad), kNoHandle);
  EXPECT_TRUE(terminal.Showed("Can't create file"));
  EXPECT_TRUE(terminal.Showed(bad + ": No such file or directory"));
  terminal.PushKey(key::kEnter);
  terminal.screens.clear();
  EXPECT_THROW(CreateFileOrExit(console, bad), ProgramExit);
  EXPECT_TRUE(terminal.Showed(bad + ": No such file or directory"));
  const int handle = CreateFileOrExit(console, dir.Path("ok.bin"));
  EXPECT_GE(handle, 0);
  close(handle);
}

// ReRead after other programs changed the file under its name.
TEST_F(FileDialogs, ReReadOpensAFileRenamedOverTheName) {
  const std::string name = dir.WritePattern("saved.bin", 5000);
  Open(name);
  at.frame = 0x100;
  at.current_offset = 0x120;
  search.reference_target = 0x40;
  // One repeated value instead of the pattern, so bytes still read from the old file would be
  // noticed.
  const std::string fresh = dir.Write("saved.tmp", std::vector<std::uint8_t>(3000, 0xAB));
  // The open handle still refers to the old 5000 bytes after this. Only opening the name again
  // reaches the new file.
  ASSERT_EQ(rename(fresh.c_str(), name.c_str()), 0);
  ReRead(console, files, at, block, search);
  EXPECT_EQ(files.buffer.length, 3000u);
  EXPECT_TRUE(test::WindowIsSound(files.buffer, [](std::uint32_t) { return std::uint8_t{0xAB}; }));
  EXPECT_EQ(at.current_offset, 0x120u) << "positions that fit stay, as at opening";
  EXPECT_EQ(at.frame, 0x100u);
  EXPECT_EQ(search.reference_target, kNoOffset);
  EXPECT_EQ(terminal.beeps(), 0);
}

TEST_F(FileDialogs, ReReadKeepsTheOldFileWhenTheNewOneCantBeOpened) {
  const std::string name = dir.WritePattern("kept.bin", 5000);
  Open(name);
  // The open handle keeps the unlinked file readable, which is why its 5000 bytes can still be
  // checked at the end.
  ASSERT_EQ(unlink(name.c_str()), 0);
  ASSERT_EQ(mkdir(name.c_str(), 0755), 0);
  terminal.PushKey(key::kEnter);
  ReRead(console, files, at, block, search);
  EXPECT_TRUE(terminal.Showed("Can't open file"));
  EXPECT_EQ(files.buffer.length, 5000u);
  EXPECT_TRUE(test::WindowIsSound(files.buffer, TempDir::Pattern));
  EXPECT_EQ(terminal.KeysLeft(), 0u);
}

// A position past the end moves to the last byte. With 1000 bytes left the current offset becomes
// 999 and the frame 992, the multiple of 16 at or below it; the block ends at 0x48000 and is
// dropped. An offset equal to the new length counts as inside, so with 0x493DF bytes nothing
// moves.
TEST_F(FileDialogs, ReReadOfAShorterFileBringsThePositionsBackInside) {
  struct Case {
    int line;
    std::uint32_t length_now;
    std::uint32_t frame, current;  // afterwards
    BlockState block_state;
  };
  // Before: frame 0x49380, current offset 0x493DF, a block 0x100 .. 0x48000.
  const Case cases[] = {
      {__LINE__, 0, 0, 0, BlockState::kNone},  // truncated to nothing
      {__LINE__, 1000, 992, 999, BlockState::kNone},
      {__LINE__, 0x48001, 0x48000, 0x48000, BlockState::kMarked},  // the block still fits
      {__LINE__, 0x493E0, 0x49380, 0x493DF, BlockState::kMarked},  // nothing to bring back
      {__LINE__, 0x493DF, 0x49380, 0x493DF, BlockState::kMarked},  // just behind the last byte
  };
  test::ForEachRow(__FILE__, cases, [&](const Case& c) {
    // Written at full length for each row, since the row before has cut it.
    const std::string name = dir.WritePattern("cut.bin", 0x50000);
    Open(name);
    at.frame = 0x49380;
    at.current_offset = 0x493DF;
    block = Block{BlockState::kMarked, 0x100, 0x48000};
    // Shortens the very file that is open, unlike a rename, so the handle sees the new length too.
    ASSERT_EQ(truncate(name.c_str(), c.length_now), 0);
    ReRead(console, files, at, block, search);
    EXPECT_EQ(files.buffer.length, c.length_now);
    EXPECT_EQ(at.frame, c.frame);
    EXPECT_EQ(at.current_offset, c.current);
    EXPECT_EQ(block.state, c.block_state);
    EXPECT_TRUE(test::WindowIsSound(files.buffer, TempDir::Pattern));
    EXPECT_LE(files.buffer.top, at.frame) << "the window holds the page";
    // The page may end with the file: at frame 992 of 1000 bytes, 1392 is brought down to 1000.
    EXPECT_GE(files.buffer.bottom, std::min(at.frame + 400, c.length_now));
  });
  EXPECT_EQ(terminal.beeps(), 0);
}

TEST_F(FileDialogs, ReReadOfAFileGrownPastTheLimitSaysSo) {
  const std::string name = dir.WritePattern("grows.bin", 5000);
  Open(name);
  // This length is 17 over the limit and would wrap to 16 in 32 bits. Opening such a file ends the
  // program, but re-reading only reports it and shows what fits.
  ASSERT_EQ(truncate(name.c_str(), 0x100000010ll), 0);
  terminal.PushKey(key::kEnter);
  ReRead(console, files, at, block, search);
  EXPECT_TRUE(terminal.Showed("File too large: only its first 4294967295 bytes are shown"));
  EXPECT_EQ(terminal.beeps(), 1);
  EXPECT_EQ(files.buffer.length, 0xFFFFFFFFu);
  EXPECT_EQ(terminal.KeysLeft(), 0u);
  ASSERT_EQ(truncate(name.c_str(), 0xFFFFFFFFll), 0);  // at the limit: nothing to say
  ReRead(console, files, at, block, search);
  EXPECT_EQ(files.buffer.length, 0xFFFFFFFFu);
  EXPECT_EQ(terminal.KeysLeft(), 0u);
}

// `current` is an index from 0, while the number a switch carries is one higher.
FileList ListOf(int count, int current) {
  FileList list;
  for (int i = 0; i < count; ++i) list.names.push_back("file" + std::to_string(i) + ".bin");
  list.height = 17;
  list.current = current;
  return list;
}

TEST_F(FileDialogs, NextAndPreviousWrapAndTheListShowsTheFileOpened) {
  FileList list = ListOf(3, 2);
  // Index 2 is the last of three, so the next is index 0, carried as file number 1. The list is
  // updated before the exception leaves, as the following check shows.
  EXPECT_EQ(SwitchedTo([&] { NextFile(list); }), 1);
  EXPECT_EQ(list.current, 0);
  EXPECT_EQ(SwitchedTo([&] { PrevFile(list); }), 3);
  EXPECT_EQ(list.current, 2);
  // Enter alone picks index 2, because the highlight starts on the current file.
  terminal.PushKey(key::kEnter);
  EXPECT_EQ(SwitchedTo([&] { ShowFileList(console, list); }), 3);
  EXPECT_TRUE(terminal.Showed("file2.bin"));

  FileList single = ListOf(1, 0);
  // With one name there is nowhere to go, so not even a switch to the same file is thrown.
  EXPECT_EQ(SwitchedTo([&] { NextFile(single); }), 0);
  EXPECT_EQ(SwitchedTo([&] { PrevFile(single); }), 0);
  EXPECT_EQ(SwitchedTo([&] { ShowFileList(console, single); }), 0);
  EXPECT_EQ(terminal.screens.size(), 1u);  // a single name shows no list
}

TEST_F(FileDialogs, FileListEnterSwitchesToTheHighlightedName) {
  FileList list = ListOf(3, 0);
  terminal.PushKeys({key::kDown, key::kEnter});
  EXPECT_EQ(SwitchedTo([&] { ShowFileList(console, list); }), 2);
  EXPECT_EQ(list.current, 1);
  // The window is closed even though the list is left by an exception.
  EXPECT_EQ(console.windows_open(), 0);
}

TEST_F(FileDialogs, FileListEscKeepsTheScrollingButNotTheHighlight) {
  FileList list = ListOf(30, 20);
  // Rows 10 .. 26 are visible. With 30 names and 17 rows the last possible first row is 13, so
  // PgDn stops there and not at 27.
  list.first_visible = 10;
  terminal.PushKeys({key::kPgDn, key::kEsc});
  EXPECT_EQ(SwitchedTo([&] { ShowFileList(console, list); }), 0);
  EXPECT_EQ(list.current, 20);
  // The next file is index 21, number 22.
  EXPECT_EQ(list.first_visible, 13);
  // Ctrl-F9 steps from the open file, not from where the highlight was.
  EXPECT_EQ(SwitchedTo([&] { NextFile(list); }), 22);
}

}  // namespace
}  // namespace vorn

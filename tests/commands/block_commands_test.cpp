// PutBlk, GetBlk and the truncation question as the user meets them, on
// real files: appending and overwriting, blocks larger than the window, the
// examined file as its own block file, short and unopenable block files,
// Esc in either field, a file size limit.
#include "commands/block_commands.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/guarded_writes.h"
#include "console/console.h"
#include "dialogs/file_dialogs.h"
#include "files/file_open.h"
#include "files/window_check.h"
#include "support/child_process.h"
#include "support/screen_recorder.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

using test::TempDir;

constexpr auto Contents = TempDir::ReadBytes;
constexpr auto PatternBytes = TempDir::PatternBytes;

std::vector<std::uint8_t> Filled(std::uint32_t count, std::uint8_t value) {
  return std::vector<std::uint8_t>(count, value);
}

std::vector<std::uint8_t> Joined(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class BlockDialogs : public ::testing::Test {
 protected:
  BlockDialogs() { EXPECT_TRUE(AllocateStorage(files.buffer)); }
  ~BlockDialogs() override { CloseFile(files.file, block); }

  // Opens the examined file and marks the block top..bottom in it.
  void OpenWithBlock(const std::string& name, std::uint32_t top, std::uint32_t bottom) {
    OpenFile(console, files, at, block, search, name);
    block = {BlockState::kMarked, top, bottom};
  }
  // Types the block file name over the one proposed, then the offset.
  void Answer(const std::string& name, const std::string& offset) {
    terminal.PushText(name);
    terminal.PushKey(key::kEnter);
    terminal.PushText(offset);
    terminal.PushKey(key::kEnter);
  }
  void Put() { PutBlk(console, files, block, block_file_name); }
  void Get() { GetBlk(console, files, block, block_file_name, at.current_offset); }
  // The window holds exactly the file as it is now.
  ::testing::AssertionResult WindowMatchesFile() {
    const std::vector<std::uint8_t> bytes = Contents(files.file.name);
    if (files.buffer.length != bytes.size())
      return ::testing::AssertionFailure() << "length " << files.buffer.length << ", file " << bytes.size();
    return test::WindowIsSound(files.buffer, [&](std::uint32_t offset) { return bytes[offset]; });
  }
  WriteState State() const { return files.file.flags.write_state; }

  TempDir dir;
  test::ScreenRecorder terminal{25, 80};
  Console console{terminal};
  FileAccess files;
  ViewPositions at;
  Block block;
  SearchState search;
  std::string block_file_name;
};

TEST_F(BlockDialogs, PutBlkAppendsWithAllBitsSetAndOverwritesAtZero) {
  OpenWithBlock(dir.WritePattern("examined.bin", 1000), 0x10, 0x1F);
  const std::string out = dir.Write("out.bin", Filled(100, 0x33));
  Answer(out, "FFFFFFFF");
  Put();
  EXPECT_TRUE(terminal.Showed(" Block: Start:00000010, Length:00000010"));
  EXPECT_TRUE(terminal.Showed(" Write block to file "));
  EXPECT_TRUE(terminal.Showed("Offset: ........ ( Hexadecimal )"));
  EXPECT_EQ(Contents(out), Joined(Filled(100, 0x33), PatternBytes(0x10, 16)));

  // The name is kept: Enter takes it as it stands.
  terminal.PushKey(key::kEnter);
  terminal.PushText("0");
  terminal.PushKey(key::kEnter);
  Put();
  std::vector<std::uint8_t> want = Joined(Filled(100, 0x33), PatternBytes(0x10, 16));
  std::copy_n(PatternBytes(0x10, 16).begin(), 16, want.begin());
  EXPECT_EQ(Contents(out), want);
  EXPECT_EQ(State(), WriteState::kNone);  // the examined file was only read
  EXPECT_EQ(terminal.beeps(), 0);
  EXPECT_EQ(terminal.KeysLeft(), 0u);
}

TEST_F(BlockDialogs, PutBlkOfABlockLargerThanTheWindowCopiesItInPieces) {
  OpenWithBlock(dir.WritePattern("big.bin", 200000), 1000, 150999);
  const std::uint32_t top_before = files.buffer.top;
  Answer(dir.Path("copy.bin"), "10");
  Put();
  EXPECT_EQ(Contents(dir.Path("copy.bin")), Joined(Filled(16, 0), PatternBytes(1000, 150000)));
  // The copy went through the window, which shows the file again.
  EXPECT_EQ(files.buffer.top, top_before);
  EXPECT_TRUE(test::WindowIsSound(files.buffer, TempDir::Pattern));
}

// Esc during a transfer of several pieces stops it after the piece it is
// on: the Esc is taken, the block file keeps what was written and the
// message says how much. The transfer runs under "Processing..." with the
// dialog closed.
TEST_F(BlockDialogs, EscStopsATransferAndSaysHowMuchWasWritten) {
  OpenWithBlock(dir.WritePattern("big.bin", 200000), 0, 199999);
  Answer(dir.Path("copy.bin"), "0");
  terminal.PushKeys({key::kEsc, key::kEnter});  // the stop, then the message
  Put();
  EXPECT_TRUE(terminal.Showed("Aborted by hacker; 0000C000h bytes written"));
  EXPECT_EQ(Contents(dir.Path("copy.bin")), PatternBytes(0, kBufferSize));
  EXPECT_EQ(terminal.KeysLeft(), 0u);
  // While the dialog is open, no busy window's frame stands behind it: the
  // dialog's top left corner is the only one on the screen.
  const std::string& dialog = terminal.screens.front();
  EXPECT_EQ(std::count(dialog.begin(), dialog.end(), '\xC9'), 1) << dialog;
  const std::string& stopped = terminal.screens.at(terminal.screens.size() - 2);  // when the Esc was taken
  EXPECT_NE(stopped.find("Processing..."), std::string::npos) << stopped;
  EXPECT_EQ(stopped.find("Write block to file"), std::string::npos) << stopped;
}

// The window's bottom is the first byte past it, where its guard bytes lie:
// a block ending there is not all in the window and comes from the file.
TEST_F(BlockDialogs, PutBlkOfABlockEndingJustPastTheWindowWritesTheFilesByte) {
  const std::string name = dir.WritePattern("edge.bin", 100000);
  OpenFile(console, files, at, block, search, name);
  const std::uint32_t past = files.buffer.bottom;
  ASSERT_LT(past, 100000u);
  ASSERT_NE(TempDir::Pattern(past), 0xFF) << "the guard byte and the file's would look alike";
  for (const std::uint32_t bottom : {past - 1, past}) {
    block = {BlockState::kMarked, past - 16, bottom};
    const std::string out = dir.Path("out" + std::to_string(bottom) + ".bin");
    Answer(out, "0");
    Put();
    EXPECT_EQ(Contents(out), PatternBytes(past - 16, bottom - past + 17)) << bottom;
  }
}

TEST_F(BlockDialogs, PutBlkIntoTheExaminedFileItselfReadsItsWindowAgain) {
  const std::string name = dir.WritePattern("self.bin", 100000);
  ASSERT_EQ(chmod(name.c_str(), 0444), 0);
  OpenWithBlock(name, 0, 59999);  // not all in the window: copied from the end
  const std::string link = dir.Path("other-name.bin");
  ASSERT_EQ(::link(name.c_str(), link.c_str()), 0);
  Answer(link, "10");  // hexadecimal: 16
  Put();
  std::vector<std::uint8_t> want = PatternBytes(0, 100000);
  std::copy_n(PatternBytes(0, 60000).begin(), 60000, want.begin() + 0x10);
  EXPECT_TRUE(Contents(name) == want) << "the block was not copied as it stood";
  EXPECT_EQ(State(), WriteState::kUpdated);
  EXPECT_TRUE(WindowMatchesFile());
  CloseFile(files.file, block);
  EXPECT_EQ(Contents(name).size(), 100000u);
  struct stat info {};
  ASSERT_EQ(stat(name.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);  // made writable for the write, read-only again
}

TEST_F(BlockDialogs, PutBlkAppendingTheWindowToTheExaminedFileGrowsIt) {
  const std::string name = dir.WritePattern("grow.bin", 1000);
  OpenWithBlock(name, 0x100, 0x1FF);
  Answer(name, "ffffffff");
  Put();
  EXPECT_EQ(Contents(name), Joined(PatternBytes(0, 1000), PatternBytes(0x100, 0x100)));
  EXPECT_EQ(files.buffer.length, 1256u);
  EXPECT_EQ(State(), WriteState::kUpdated);
  EXPECT_TRUE(WindowMatchesFile());
}

TEST_F(BlockDialogs, GetBlkFromAShortFileCopiesWhatThereIsAndSaysSo) {
  OpenWithBlock(dir.WritePattern("examined.bin", 1000), 0x10, 0x4F);  // 64 bytes
  at.current_offset = 0x200;
  const std::string source = dir.Write("short.bin", Filled(0x64, 0xC3));
  Answer(source, "50");
  terminal.PushKey(key::kEsc);  // the message
  Get();
  EXPECT_TRUE(terminal.Showed(" Read block from file "));
  EXPECT_TRUE(terminal.Showed("End of inputfile"));
  std::vector<std::uint8_t> want = PatternBytes(0, 1000);
  std::fill_n(want.begin() + 0x200, 0x14, 0xC3);
  EXPECT_EQ(Contents(files.file.name), want);
  EXPECT_EQ(State(), WriteState::kUpdated);
  EXPECT_TRUE(WindowMatchesFile());
}

TEST_F(BlockDialogs, GetBlkWithAnEmptyOffsetReadsFromTheStartAndMayGrowTheFile) {
  OpenWithBlock(dir.WritePattern("examined.bin", 100), 0, 0x3F);
  at.current_offset = 90;
  const std::string source = dir.WritePattern("source.bin", 5000);
  Answer(source, "");
  Get();
  EXPECT_EQ(Contents(files.file.name), Joined(PatternBytes(0, 90), PatternBytes(0, 0x40)));
  EXPECT_EQ(files.buffer.length, 154u);
  EXPECT_TRUE(WindowMatchesFile());
  EXPECT_EQ(terminal.KeysLeft(), 0u);
}

TEST_F(BlockDialogs, GetBlkSaysUpdatedOnlyAfterARealWrite) {
  OpenWithBlock(dir.WritePattern("examined.bin", 100), 0, 9);
  const std::string source = dir.WritePattern("tiny.bin", 10);
  Answer(source, "20");  // behind the end of the block file: nothing to copy
  terminal.PushKey(key::kEsc);
  Get();
  EXPECT_TRUE(terminal.Showed("End of inputfile"));
  EXPECT_EQ(State(), WriteState::kOpen);
  EXPECT_EQ(Contents(files.file.name), PatternBytes(0, 100));
}

TEST_F(BlockDialogs, GetBlkFromTheExaminedFileIntoAnOverlappingRangeRepeatsNothing) {
  const std::string name = dir.WritePattern("self.bin", 120000);
  OpenWithBlock(name, 0, 99999);
  at.current_offset = 1000;
  Answer(name, "0");
  Get();
  std::vector<std::uint8_t> want = PatternBytes(0, 120000);
  std::copy_n(PatternBytes(0, 100000).begin(), 100000, want.begin() + 1000);
  EXPECT_EQ(Contents(name), want);
  EXPECT_TRUE(WindowMatchesFile());
}

TEST_F(BlockDialogs, EscInEitherFieldChangesNothing) {
  OpenWithBlock(dir.WritePattern("examined.bin", 100), 0, 9);
  block_file_name = "kept.bin";
  const std::string target = dir.Path("never.bin");
  terminal.PushText(target);
  terminal.PushKey(key::kEsc);  // in the name field
  Put();
  terminal.PushText(target);
  terminal.PushKey(key::kEnter);
  terminal.PushText("12");
  terminal.PushKey(key::kEsc);  // in the offset field
  Put();
  terminal.PushText(target);
  terminal.PushKey(key::kEnter);
  terminal.PushKey(key::kEsc);
  Get();
  EXPECT_EQ(access(target.c_str(), F_OK), -1);
  EXPECT_EQ(block_file_name, "kept.bin");
  EXPECT_EQ(State(), WriteState::kNone);
  EXPECT_EQ(Contents(files.file.name), PatternBytes(0, 100));
  EXPECT_EQ(console.windows_open(), 0);
  EXPECT_EQ(terminal.KeysLeft(), 0u);
}

TEST_F(BlockDialogs, BlockFilesThatAreNoRegularFilesCantBeOpened) {
  OpenWithBlock(dir.WritePattern("examined.bin", 100), 0, 9);
  const std::string fifo = dir.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  for (const std::string& name : {fifo, std::string("/dev/full"), dir.path()}) {
    for (bool put : {true, false}) {
      terminal.screens.clear();
      Answer(name, "0");
      terminal.PushKey(key::kEsc);
      put ? Put() : Get();
      EXPECT_TRUE(terminal.Showed("Can't open file")) << name;
    }
  }
  EXPECT_EQ(State(), WriteState::kNone);  // refused before the examined file was made writable
  EXPECT_EQ(terminal.KeysLeft(), 0u);
}

TEST_F(BlockDialogs, GetBlkIntoAFileThatCantBeMadeWritable) {
  const std::string name = dir.WritePattern("examined.bin", 100);
  OpenWithBlock(name, 0, 9);
  // Replaced under its name: the examined file can't be reopened for writing.
  ASSERT_EQ(rename(dir.WritePattern("new.bin", 100).c_str(), name.c_str()), 0);
  Answer(dir.WritePattern("source.bin", 100), "0");
  terminal.PushKey(key::kEsc);  // "Read-only mode"
  terminal.PushKey(key::kEsc);  // "Can't open file"
  Get();
  EXPECT_TRUE(terminal.Showed("Read-only mode"));
  EXPECT_TRUE(terminal.Showed("Can't open file"));
  EXPECT_EQ(State(), WriteState::kNone);
  EXPECT_EQ(terminal.KeysLeft(), 0u);
}

TEST_F(BlockDialogs, GetBlkEndingBeyondTheLastOffsetIsRefused) {
  const std::string name = dir.Path("huge.bin");
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_EQ(ftruncate(fd, 0xFFFFFFFF), 0) << "sparse files needed";
  close(fd);
  OpenWithBlock(name, 0, 0x1F);
  at.current_offset = 0xFFFFFFF0;
  Answer(dir.WritePattern("source.bin", 100), "0");
  terminal.PushKey(key::kEsc);
  Get();
  EXPECT_TRUE(terminal.Showed("Write error: File too large"));
  EXPECT_EQ(State(), WriteState::kOpen);
  struct stat info {};
  ASSERT_EQ(stat(name.c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 0xFFFFFFFF);
}

// A block file that runs into the file size limit: the message names the
// reason and how many bytes were written, and those are there.
TEST_F(BlockDialogs, TransfersRunningPastTheFileSizeLimitSayWhy) {
  OpenWithBlock(dir.WritePattern("examined.bin", 900), 0, 199);
  const std::string out = dir.Write("out.bin", Filled(900, 1));
  const test::ChildReport report = test::RunInChild([&]() -> std::string {
    if (std::string skip = test::LimitFileSize(1000); !skip.empty()) return skip;
    Answer(out, "FFFFFFFF");
    terminal.PushKey(key::kEsc);
    Put();
    if (!terminal.Showed("Write error: File too large; 00000064h bytes written")) return "PutBlk gave no count";
    if (!terminal.Showed("out.bin")) return "PutBlk's message names no file";
    // GetBlk at the end of the examined file grows it to the limit.
    at.current_offset = 900;
    terminal.screens.clear();
    Answer(dir.WritePattern("source.bin", 400), "0");
    terminal.PushKey(key::kEsc);
    Get();
    if (!terminal.Showed("Write error: File too large; 00000064h bytes written")) return "GetBlk gave no count";
    if (!terminal.Showed("examined.bin")) return "GetBlk's message names no file";
    if (State() != WriteState::kUpdated) return "the state letter hides the bytes written";
    if (files.buffer.length != 1000 || !WindowMatchesFile()) return "the window is stale";
    return "";
  });
  if (report.skipped()) GTEST_SKIP() << report.text;
  EXPECT_EQ(report.text, "");
  EXPECT_EQ(Contents(out).size(), 1000u);
}

// A typed offset where the block would end beyond 4 GiB - 1 is refused
// before the block file is opened: no empty file is left behind.
TEST_F(BlockDialogs, PutBlkRefusedAtTheLastOffsetsCreatesNoFile) {
  OpenWithBlock(dir.WritePattern("examined.bin", 1000), 0, 0x1FF);
  const std::string out = dir.Path("new.bin");
  Answer(out, "FFFFFF00");
  terminal.PushKey(key::kEsc);
  Put();
  EXPECT_TRUE(terminal.Showed("Write error: File too large"));
  struct stat info {};
  EXPECT_NE(stat(out.c_str(), &info), 0) << "left behind: " << out;
}

TEST_F(BlockDialogs, TruncateAsksFirst) {
  const std::string name = dir.WritePattern("t.bin", 100);
  OpenWithBlock(name, 0, 9);
  ASSERT_TRUE(EnsureWritableOrShowError(console, files.file));
  terminal.PushKey('n');
  EXPECT_FALSE(TruncateAt(console, files, 40));
  EXPECT_TRUE(terminal.Showed("Truncate file at current offset"));
  EXPECT_TRUE(terminal.Showed(" (Y)es or (N)o ? "));
  EXPECT_EQ(Contents(name).size(), 100u);
  EXPECT_EQ(State(), WriteState::kOpen);
  terminal.PushKey('y');
  EXPECT_TRUE(TruncateAt(console, files, 40));
  EXPECT_EQ(Contents(name), PatternBytes(0, 40));
  EXPECT_EQ(files.buffer.length, 40u);
  EXPECT_EQ(files.buffer.last, 39u);
  EXPECT_EQ(State(), WriteState::kUpdated);
}

TEST_F(BlockDialogs, AFailedCutIsReported) {
  const std::string name = dir.WritePattern("t.bin", 100);
  OpenWithBlock(name, 0, 9);  // still open for reading only: the cut fails
  terminal.PushKey('Y');
  terminal.PushKey(key::kEsc);
  EXPECT_FALSE(TruncateAt(console, files, 40));
  EXPECT_TRUE(terminal.Showed("Write error: "));
  EXPECT_EQ(files.buffer.length, 100u);
  EXPECT_EQ(State(), WriteState::kNone);
  EXPECT_EQ(terminal.KeysLeft(), 0u);
}

}  // namespace
}  // namespace vorn

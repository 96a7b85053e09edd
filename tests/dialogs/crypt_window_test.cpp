// The crypt window through the scripted terminal: its picture, lines typed
// through the assembler window, the keys that change the program, the
// crypt file's store and load, and the editors' Crypt key.
#include "dialogs/crypt_window.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_fixture.h"
#include "crypt/crypt_edit.h"
#include "crypt/crypt_file.h"
#include "crypt/crypt_line.h"
#include "crypt/crypt_store.h"
#include "support/case_table.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

using crypt::CryptProgram;

// On a 25 x 80 screen the window's content starts at row 4, column 19; its
// title lies on the frame line above.
constexpr int kTop = 4;
constexpr int kLeft = 19;
constexpr int kTitleRow = kTop - 1;
// The assembler window's field and the message boxes' text row.
constexpr int kAsmRow = 12;
constexpr int kAsmColumn = 9;
constexpr int kMessageRow = 12;

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A program of these lines, taken as the window takes them.
CryptProgram Program(const std::vector<std::string>& lines) {
  CryptProgram program;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string text = lines[i];
    const int line = static_cast<int>(i);
    EXPECT_EQ(crypt::CompileCryptLine(program, text, line), crypt::CryptLineResult::kDone) << text;
    crypt::AcceptEnteredLine(program, line);
  }
  crypt::WriteClosingLoop(program);
  return program;
}

class CryptWindowTest : public ::testing::Test {
 protected:
  int Run() { return CryptWindow(console_, parts_); }
  void Type(const std::string& text) {
    terminal_.PushText(text);
    terminal_.PushKey(key::kEnter);
  }
  // Types the lines into the window of an empty program, which opens on
  // line 1 and goes on to the next line after each; Esc ends the typing
  // and a second Esc the window.
  void EnterProgram(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) Type(line);
    terminal_.PushKeys({key::kEsc, key::kEsc});
    EXPECT_EQ(Run(), static_cast<int>(lines.size()));
  }
  // What was on screen when the key-th scripted key was taken.
  const testing::Snapshot& Seen(std::size_t key) const { return terminal_.at_take.at(key); }
  // The window's content line (0-based) as it was seen then.
  std::string LineSeen(std::size_t key, int line) const { return Seen(key).RowText(kTop + line, kLeft, 41); }
  static bool Shows(const testing::Snapshot& seen, int row, std::string_view text) {
    return seen.RowText(row, 0, 80).find(text) != std::string::npos;
  }
  int Crypt(std::vector<std::uint8_t>& copy, std::uint32_t index, std::uint32_t valid) {
    return CryptAtCursor(console_, parts_, copy, index, valid);
  }

  testing::RecordingTerminal terminal_{25, 80};
  Console console_{terminal_};
  CryptState crypt_;
  CryptProgram& program_ = crypt_.program;
  FileAccess files_;
  Block block_;
  CryptWindowParts parts_{crypt_, files_, block_, 0};
  test::TempDir temp_;
};

TEST_F(CryptWindowTest, AnEmptyProgramOpensOnLineOneAndEachLineOpensTheNext) {
  Type("XOR AL,55");             // keys 0..9
  terminal_.PushKey(key::kEsc);  // 10: gives up line 2
  terminal_.PushKey(key::kEsc);  // 11: leaves the window
  EXPECT_EQ(Run(), 1);

  // The first key already went to the assembler window, over the crypt window.
  EXPECT_EQ(Seen(0).RowText(kAsmRow - 1, kAsmColumn, 14), " Assembler386 ");
  EXPECT_EQ(Seen(0).RowText(kAsmRow, kAsmColumn, 62), std::string(62, '\xB0'));
  EXPECT_EQ(Seen(0).At(kAsmRow, kAsmColumn).attr, console_.Color(kColorDialogCurrent));
  EXPECT_TRUE(Shows(Seen(0), kTitleRow, "[F2:Byte/F3:Forward ]"));
  // Line 1 is in, lower case; the window is open on line 2.
  EXPECT_EQ(Seen(10).RowText(kAsmRow, kAsmColumn, 3), "\xB0\xB0\xB0");
  EXPECT_EQ(LineSeen(10, 0), " 1>xor al,55       \xB3 AX=0000 \xBA mov  r,r/i");
  EXPECT_EQ(Seen(11).At(kTop + 1, kLeft + 3).attr, console_.Color(kColorDialogCurrent));
  EXPECT_EQ(Seen(11).At(kTop, kLeft + 3).attr, console_.Color(kColorDialog));

  EXPECT_EQ(program_.line_count, 1);
  EXPECT_EQ(crypt::LineText(program_.texts[0]), "xor al,55");
  EXPECT_EQ(program_.records[0].operation, crypt::CryptOperation::kXor);
  EXPECT_EQ(program_.records[1].operation, crypt::CryptOperation::kLoop);  // the closing loop
  EXPECT_EQ(program_.records[1].value, 1);
  EXPECT_EQ(terminal_.KeysLeft(), 0u);
}

TEST_F(CryptWindowTest, TheLinesRegistersReminderTitleAndKeyBar) {
  program_ = Program({"xor al,55", "loop 1"});
  program_.registers = {0x1234, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0xABCD};
  program_.resume_line = 1;
  program_.cursor_line = 0;
  terminal_.PushKeys({key::kF2, key::kF3, key::kDown, key::kEsc});
  EXPECT_EQ(Run(), 2);

  const testing::Snapshot& before = Seen(0);
  EXPECT_EQ(before.RowText(kTitleRow, kLeft - 2, 24), "\xC9\xCD[F2:Byte/F3:Forward ]\xCD");
  const testing::Snapshot& seen = Seen(3);
  EXPECT_EQ(seen.RowText(kTitleRow, kLeft, 21), "[F2:Word/F3:Backward]");
  // Storage order AX CX DX BX SP BP SI DI, shown as AX BX CX DX SI DI BP SP.
  const std::array<std::string, 17> want = {
      // clang-format off
      " 1 xor al,55       \xB3 AX=1234 \xBA mov  r,r/i",
      " 2>loop 1          \xB3 BX=0004 \xBA xor  r,r/i",
      " 3                 \xB3 CX=0002 \xBA add  r,r/i",
      " 4                 \xB3 DX=0003 \xBA sub  r,r/i",
      " 5                 \xB3 SI=0007 \xBA rol  r,r/i",
      " 6                 \xB3 DI=ABCD \xBA ror  r,r/i",
      " 7                 \xB3 BP=0006 \xBA xchg r,r  ",
      " 8                 \xB3 SP=0005 \xBA neg  r    ",
      " 9                 \xB3         \xBA mul  r    ",
      "10                 \xB3         \xBA div  r    ",
      "11                 \xB3         \xBA loop nLine",
      "12                 \xB3         \xBA           ",
      "13                 \xB3         \xBA           ",
      "14                 \xB3         \xBA           ",
      "15                 \xB3         \xBA           ",
      "16                 \xB3         \xBA           ",
      // clang-format on
      "17                 \xB3         \xBA           ",
  };
  for (int line = 0; line < 17; ++line) EXPECT_EQ(LineSeen(3, line), want[static_cast<std::size_t>(line)]) << line;
  // The cursor line's text field, and nothing else, in the current colour.
  for (int col = kLeft; col < kLeft + 41; ++col) {
    const bool field = col >= kLeft + 3 && col < kLeft + 18;
    EXPECT_EQ(seen.At(kTop + 1, col).attr, console_.Color(field ? kColorDialogCurrent : kColorDialog)) << col;
  }
  EXPECT_EQ(seen.RowText(24, 2, 6), "Info  ");
  EXPECT_EQ(seen.RowText(24, 10, 6), "Size  ");
  EXPECT_EQ(seen.RowText(24, 74, 6), "Load  ");
  for (int f = 0; f < 10; ++f) EXPECT_EQ(seen.At(24, 2 + 8 * f).attr, console_.Color(kColorKeyActive)) << f;
  EXPECT_EQ(program_.width, crypt::CryptWidth::kWord);
  EXPECT_EQ(program_.direction, crypt::CryptDirection::kBackward);
}

// A line file bytes put there: every byte is drawn as its glyph cell.
TEST_F(CryptWindowTest, TextsOfAnyByteAreDrawnAsCells) {
  program_ = Program({"xor al,55"});
  crypt::SetLineText(program_.texts[0], "\x1B[2J\x07\x9B\xFF");
  terminal_.PushKey(key::kEsc);
  Run();
  EXPECT_EQ(Seen(0).RowText(kTop, kLeft + 3, 7), "\x1B[2J\x07\x9B\xFF");
}

struct RefusedCase {
  int line;
  const char* typed;
  const char* message;
  const char* shown_again;  // the text the assembler window opens on again
};

const RefusedCase kRefused[] = {
    {__LINE__, "MOV AL,300", "Operand size do not match or missing", "mov al,300"},
    {__LINE__, "mov  al,  bx", "Operand size do not match or missing", "mov al, bx"},
    {__LINE__, "loop 1", "Jump out of range", "loop 1"},
    {__LINE__, "Push ax", "Illegal instruction", "push ax"},
    {__LINE__, "mov ax,[bx]", "Invalid operand", "mov ax,[bx]"},
    {__LINE__, "mov ax,00000ffffh", "Line too long: at most 15 characters", "mov ax,00000ffffh"},
    {__LINE__, "mov ax,0000ffffh", "Line too long: at most 15 characters", "mov ax,0000ffffh"},
};

// Each refusal shows the assembler's message, then the assembler window
// again on the text as it was read; Esc there keeps the line as it was.
TEST_F(CryptWindowTest, RefusedLinesShowTheAssemblersMessages) {
  test::ForEachRow(__FILE__, kRefused, [this](const RefusedCase& c) {
    program_ = Program({"xor al,55"});
    program_.cursor_line = 0;
    const CryptProgram before = program_;
    terminal_.at_take.clear();
    const int beeps = terminal_.beeps();
    terminal_.SetClock(terminal_.beeps() * 100);  // each message beeps again
    terminal_.PushKey(key::kEnter);               // 0
    Type(c.typed);
    const std::size_t message_key = 1 + std::string_view(c.typed).size() + 1;
    terminal_.PushKey(key::kEsc);  // dismisses the message
    terminal_.PushKey(key::kEsc);  // gives up the line
    terminal_.PushKey(key::kEsc);  // leaves the window
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(Shows(Seen(message_key), kMessageRow, c.message)) << Seen(message_key).RowText(kMessageRow, 0, 80);
    EXPECT_TRUE(Shows(Seen(message_key), kMessageRow - 1, "\xFAVorn\xFA"));
    EXPECT_EQ(Seen(message_key + 1).RowText(kAsmRow, kAsmColumn, static_cast<int>(std::strlen(c.shown_again))),
              c.shown_again);
    EXPECT_EQ(terminal_.beeps(), beeps + 1);
    EXPECT_EQ(program_, before);
  });
}

TEST_F(CryptWindowTest, ALineTakesItsNewTextAndRecordWhenItCompiles) {
  program_ = Program({"xor al,55", "add al,1"});
  program_.cursor_line = 0;
  terminal_.PushKey(key::kEnter);  // line 1
  Type("sub al,2");
  terminal_.PushKey(key::kEsc);
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(crypt::LineText(program_.texts[0]), "sub al,2");
  EXPECT_EQ(program_.records[0].operation, crypt::CryptOperation::kSub);
  EXPECT_EQ(program_.cursor_line, 1);  // moved on, without opening line 2
}

TEST_F(CryptWindowTest, StoreAndLoadThroughTheWindowGiveTheProgramBack) {
  program_ = Program({"mov bl,1", "add al,bl", "add bl,1", "loop 2"});
  program_.width = crypt::CryptWidth::kWord;
  program_.direction = crypt::CryptDirection::kBackward;
  program_.registers = {1, 2, 3, 4, 5, 6, 7, 8};
  program_.resume_line = 2;
  program_.cursor_line = 3;
  const CryptProgram stored = program_;
  const std::string path = temp_.Path("prog.cry");

  terminal_.PushKey(key::kF9);  // 0
  Type(path);                   // replaces "VORN.CRY"
  const std::size_t after_store = 1 + path.size() + 1;
  terminal_.PushKey(key::kF4);   // clears
  terminal_.PushKey(key::kF10);  // offers the same name
  terminal_.PushKey(key::kEnter);
  terminal_.PushKey(key::kEsc);
  EXPECT_EQ(Run(), 4);

  EXPECT_TRUE(Shows(Seen(1), kAsmRow - 1, " Filename for store crypt program "));
  EXPECT_EQ(Seen(1).RowText(kAsmRow, kAsmColumn, 8), "VORN.CRY");
  EXPECT_EQ(LineSeen(after_store + 1, 0).substr(0, 12), " 1>         ");  // cleared before the load
  EXPECT_TRUE(Shows(Seen(after_store + 2), kAsmRow - 1, " Filename for load crypt program "));
  EXPECT_EQ(Seen(after_store + 2).RowText(kAsmRow, kAsmColumn, static_cast<int>(path.size())), path);
  EXPECT_EQ(program_, stored);
  EXPECT_EQ(crypt_.file_name, path);

  const std::vector<std::uint8_t> file = ReadBytes(path);
  ASSERT_EQ(file.size(), 424u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 16), std::string("VornCrypt\0\0\0\0\0\x05\x01", 16));
  unsigned sum = 0;
  for (std::size_t i = 16; i < file.size(); ++i) sum += file[i];
  EXPECT_EQ(sum % 256, 0u);
}

TEST_F(CryptWindowTest, AChangedLastByteIsInvalidDataAndTheProgramStays) {
  const std::string path = temp_.Path("bad.cry");
  CryptProgram other = Program({"neg al"});
  ASSERT_EQ(crypt::StoreCryptFile(path, other), crypt::CryptFileStatus::kDone);
  std::vector<std::uint8_t> file = ReadBytes(path);
  file.back() ^= 1;
  temp_.Write("bad.cry", file);

  program_ = Program({"xor al,55", "add al,1"});
  program_.width = crypt::CryptWidth::kWord;
  program_.direction = crypt::CryptDirection::kBackward;
  program_.registers[0] = 0x1234;
  program_.resume_line = 1;
  const CryptProgram before = program_;
  crypt_.file_name = path;
  terminal_.PushKey(key::kF10);    // 0
  terminal_.PushKey(key::kEnter);  // 1
  terminal_.PushKey(key::kEsc);    // 2: dismisses the message
  terminal_.PushKey(key::kEsc);    // 3
  EXPECT_EQ(Run(), 2);

  EXPECT_TRUE(Shows(Seen(2), kMessageRow, "Invalid data in crypt-file"));
  EXPECT_EQ(LineSeen(3, 0), " 1 xor al,55       \xB3 AX=1234 \xBA mov  r,r/i");
  EXPECT_EQ(LineSeen(3, 1), " 2>add al,1        \xB3 BX=0000 \xBA xor  r,r/i");
  // Nothing of what was read is taken, and nothing of the program is lost.
  EXPECT_EQ(program_, before);
}

TEST_F(CryptWindowTest, FailedStoresAndLoadsShowTheirMessageAndTheWindowGoesOn) {
  program_ = Program({"xor al,55"});
  const CryptProgram before = program_;
  const std::string old_file = temp_.Path("old.cry");
  ASSERT_EQ(crypt::StoreCryptFile(old_file, Program({"neg al"})), crypt::CryptFileStatus::kDone);
  const std::vector<std::uint8_t> old_bytes = ReadBytes(old_file);

  terminal_.PushKey(key::kF9);  // 0
  Type(temp_.Path("missing/x.cry"));
  std::size_t key = 1 + temp_.Path("missing/x.cry").size() + 1;
  const std::size_t cannot_create = key++;
  terminal_.PushKey(key::kEsc);
  terminal_.PushKey(key::kF10);
  ++key;
  Type(temp_.Path("none.cry"));
  key += temp_.Path("none.cry").size() + 1;
  const std::size_t cannot_open = key++;
  terminal_.PushKey(key::kEsc);
  terminal_.PushKey(key::kF9);
  ++key;
  Type(old_file);
  key += old_file.size() + 1;
  const std::size_t write_error = key++;
  terminal_.PushKey(key::kEsc);
  terminal_.PushKey(key::kF2);  // the window still takes keys
  terminal_.PushKey(key::kEsc);

  // In a child whose files may not grow past 100 bytes, so the last store
  // fails.
  const test::ChildReport report = test::RunInChild([&]() -> std::string {
    if (std::string skip = test::LimitFileSize(100); !skip.empty()) return skip;
    const int count = Run();
    std::string failures;
    const auto expect = [&](bool ok, const std::string& what) {
      if (!ok) failures += what + "; ";
    };
    expect(count == 1, "line count " + std::to_string(count));
    expect(Shows(Seen(cannot_create), kMessageRow, "Can't create file"), "no \"Can't create file\"");
    expect(Shows(Seen(cannot_open), kMessageRow, "Can't open file"), "no \"Can't open file\"");
    expect(Shows(Seen(write_error), kMessageRow, "Write error: File too large"), "no \"Write error: File too large\"");
    CryptProgram want = before;
    crypt::ToggleCryptWidth(want);
    expect(program_ == want, "the program changed");
    return failures;
  });
  if (report.skipped()) GTEST_SKIP() << report.text;
  EXPECT_EQ(report.text, "");
  EXPECT_EQ(ReadBytes(old_file), old_bytes);  // the file that was there is whole
}

// Storing under the name of the examined file (also through another name of
// it) or of a file of the files list would replace the user's file with the
// crypt file: refused, nothing written.
TEST_F(CryptWindowTest, AStoreOverAFileInUseIsRefused) {
  program_ = Program({"xor al,55"});
  const std::vector<std::uint8_t> bytes(600, 0x5A);
  const std::string examined = temp_.Write("prog.exe", bytes);
  const std::string listed = temp_.Write("other.bin", bytes);
  const std::string second_name = temp_.Path("alias.exe");
  ASSERT_EQ(link(examined.c_str(), second_name.c_str()), 0);
  files_.file.name = examined;
  files_.file.handle = open(examined.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(files_.file.handle, 0);
  files_.list.names = {examined, listed};

  std::vector<std::size_t> refused;
  std::size_t key = 0;
  for (const std::string& name : {examined, second_name, listed}) {
    terminal_.PushKey(key::kF9);
    terminal_.PushKey(key::kPgUp);  // clears the proposed name
    Type(name);
    key += 2 + name.size() + 1;
    refused.push_back(key++);
    terminal_.PushKey(key::kEsc);
  }
  terminal_.PushKey(key::kEsc);
  Run();
  for (const std::size_t k : refused) EXPECT_TRUE(Shows(Seen(k), kMessageRow, "Can't create file")) << k;
  EXPECT_EQ(ReadBytes(examined), bytes);
  EXPECT_EQ(ReadBytes(listed), bytes);
  close(files_.file.handle);
}

// Ins on line 3 of five lines, then Esc in the assembler window: the lines
// are as they were, the loop's text as it was written and the resume line
// where it was.
TEST_F(CryptWindowTest, InsThenEscLeavesTheLinesAsTheyWere) {
  program_ = Program({"mov bl,1", "add bl,1", "add al,bl", "xor al,55", "loop 03"});
  program_.resume_line = 3;
  program_.cursor_line = 0;
  const CryptProgram before = program_;
  terminal_.PushKeys({key::kDown, key::kDown, key::kIns, key::kEsc, key::kEsc});
  EXPECT_EQ(Run(), 5);

  // While line 3 was being typed the lines below it had moved down.
  EXPECT_EQ(LineSeen(3, 2).substr(0, 18), " 3                ");
  EXPECT_EQ(LineSeen(3, 3).substr(0, 18), " 4 add al,bl      ");
  EXPECT_EQ(LineSeen(3, 4).substr(0, 18), " 5>xor al,55      ");
  EXPECT_EQ(LineSeen(3, 5).substr(0, 18), " 6 loop 4         ");
  CryptProgram want = before;
  want.cursor_line = 2;
  EXPECT_EQ(program_, want);
  EXPECT_EQ(LineSeen(4, 4).substr(0, 18), " 5 loop 03        ");
}

TEST_F(CryptWindowTest, InsertedLinesAreTypedWhereTheyGo) {
  program_ = Program({"add bl,1", "loop 1"});
  program_.cursor_line = 0;
  terminal_.PushKeys({key::kIns});
  Type("mov bl,1");
  terminal_.PushKey(key::kEsc);
  EXPECT_EQ(Run(), 3);
  EXPECT_EQ(crypt::LineText(program_.texts[0]), "mov bl,1");
  EXPECT_EQ(crypt::LineText(program_.texts[1]), "add bl,1");
  EXPECT_EQ(crypt::LineText(program_.texts[2]), "loop 2");  // still the add
  EXPECT_EQ(program_.records[2].value, 2);
  EXPECT_EQ(program_.records[3].operation, crypt::CryptOperation::kLoop);
}

// With 17 lines Ins does nothing (no assembler window opens), End puts the
// cursor on line 17, and a line entered there does not open another.
TEST_F(CryptWindowTest, SeventeenLinesTakeNoInsAndEnterStaysOnTheLast) {
  program_ = Program(std::vector<std::string>(17, "add al,1"));
  program_.cursor_line = 0;
  const CryptProgram before = program_;
  terminal_.PushKeys({key::kIns, key::kEnd, key::kEnter});  // 0 1 2
  Type("sub al,2");
  terminal_.PushKey(key::kEsc);
  EXPECT_EQ(Run(), 17);

  EXPECT_EQ(Seen(1).At(kTop, kLeft + 3).attr, console_.Color(kColorDialogCurrent));
  EXPECT_EQ(Seen(2).At(kTop + 16, kLeft + 3).attr, console_.Color(kColorDialogCurrent));
  EXPECT_EQ(Seen(2).RowText(kTop + 16, kLeft, 12), "17 add al,1 ");
  EXPECT_EQ(program_.cursor_line, 16);
  EXPECT_EQ(crypt::LineText(program_.texts[16]), "sub al,2");
  CryptProgram want = before;
  crypt::SetLineText(want.texts[16], "sub al,2");
  want.records[16].operation = crypt::CryptOperation::kSub;
  want.records[16].value = 2;
  want.cursor_line = 16;
  EXPECT_EQ(program_, want);
}

TEST_F(CryptWindowTest, TheResumeMarkStaysOnTheProgramsLines) {
  program_ = Program({"add al,1", "add al,2", "add al,3"});
  terminal_.PushKeys({'+', '+', '+', '+', '-', '-', '-', '-', key::kEsc});
  Run();
  auto mark_line = [this](std::size_t key) {
    int found = -1;
    for (int line = 0; line < 17; ++line) {
      if (Seen(key).At(kTop + line, kLeft + 2).ch == '>') {
        EXPECT_EQ(found, -1) << "two marks";
        found = line;
      }
    }
    return found;
  };
  EXPECT_EQ(mark_line(0), 0);
  EXPECT_EQ(mark_line(2), 2);
  EXPECT_EQ(mark_line(4), 2);  // not below the last line
  EXPECT_EQ(mark_line(6), 0);
  EXPECT_EQ(mark_line(8), 0);  // not above the first
  EXPECT_EQ(program_.resume_line, 0);
}

TEST_F(CryptWindowTest, ClearAndClrReg) {
  program_ = Program({"add al,1", "add al,2"});
  program_.registers = {1, 2, 3, 4, 5, 6, 7, 8};
  program_.resume_line = 1;
  terminal_.PushKeys({key::kF5, key::kF4, key::kEsc});
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(LineSeen(1, 0).substr(0, 28), " 1 add al,1        \xB3 AX=0000");
  EXPECT_EQ(LineSeen(2, 1).substr(0, 12), " 2          ");
  CryptProgram want;
  crypt::WriteClosingLoop(want);
  EXPECT_EQ(program_, want);
}

TEST_F(CryptWindowTest, InfoAndHelp) {
  program_ = Program({"add al,1"});
  testing::SeenHelp help;
  console_.SetHelpHandler(&help);
  terminal_.PushKeys({key::kF1, key::kEsc, key::kAltH, key::kEsc});
  Run();
  bool info = false;
  for (int row = 0; row < 25; ++row) info = info || Shows(Seen(1), row, "Filename:");
  EXPECT_TRUE(info);
  EXPECT_EQ(help.section, "[Crypt]");
}

TEST_F(CryptWindowTest, UnknownKeysBeep) {
  program_ = Program({"add al,1"});
  const CryptProgram before = program_;
  terminal_.PushKeys({'x', key::kF6, key::kEsc});
  Run();
  EXPECT_EQ(terminal_.beeps(), 1);  // the second beep falls in the same ten seconds
  EXPECT_EQ(program_, before);
}

TEST_F(CryptWindowTest, F7LeavesTheWindowAndWritesTheClosingLoop) {
  program_ = Program({"add al,1", "add al,2"});
  crypt::DeleteCryptLine(program_, 1);  // the old closing loop stays behind line 2
  terminal_.PushKey(key::kF7);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(program_.records[1].operation, crypt::CryptOperation::kLoop);
  EXPECT_EQ(program_.records[1].value, 1);
}

// --- the Crypt key ---------------------------------------------------------------

TEST_F(CryptWindowTest, XorWith55OverThreeBytes) {
  EnterProgram({"xor al,55"});
  std::vector<std::uint8_t> copy{0x00, 0x11, 0x22, 0x33, 0x44};
  std::uint32_t index = 0;
  for (int i = 0; i < 3; ++i) index += static_cast<std::uint32_t>(Crypt(copy, index, 5));
  EXPECT_EQ(copy, (std::vector<std::uint8_t>{0x55, 0x44, 0x77, 0x33, 0x44}));
  EXPECT_EQ(index, 3u);
}

TEST_F(CryptWindowTest, TheFourLineLoopAddsOneTwoThree) {
  EnterProgram({"mov bl,1", "add al,bl", "add bl,1", "loop 2"});
  std::vector<std::uint8_t> copy{0x10, 0x10, 0x10, 0x10};
  std::uint32_t index = 0;
  for (int i = 0; i < 3; ++i) index += static_cast<std::uint32_t>(Crypt(copy, index, 4));
  EXPECT_EQ(copy, (std::vector<std::uint8_t>{0x11, 0x12, 0x13, 0x10}));
  EXPECT_EQ(index, 3u);
  EXPECT_EQ(program_.registers[crypt::kBx], 4);
}

TEST_F(CryptWindowTest, WordUnitsOnTheLastByteDoNothingForward) {
  Type("xor ax,0ffff");
  terminal_.PushKeys({key::kEsc, key::kF2, key::kEsc});
  Run();
  std::vector<std::uint8_t> copy{0x01, 0x02, 0x03, 0x04};
  EXPECT_EQ(Crypt(copy, 2, 3), 0);  // the word would end behind the valid bytes
  EXPECT_EQ(copy, (std::vector<std::uint8_t>{0x01, 0x02, 0x03, 0x04}));
  EXPECT_EQ(Crypt(copy, 1, 3), 0);  // the last whole word: done, the cursor stays
  EXPECT_EQ(copy, (std::vector<std::uint8_t>{0x01, 0xFD, 0xFC, 0x04}));
}

TEST_F(CryptWindowTest, HoldingTheKeyOnTheLastUnitBeepsAndChangesItOnce) {
  EnterProgram({"add al,1"});
  const int beeps = terminal_.beeps();
  std::vector<std::uint8_t> copy{0x00, 0x00};
  for (int press = 0; press < 5; ++press) {
    terminal_.SetClock(100 + 20 * press);  // past the beep's quiet time
    EXPECT_EQ(Crypt(copy, 1, 2), 0);
  }
  EXPECT_EQ(copy, (std::vector<std::uint8_t>{0x00, 0x01}));
  EXPECT_EQ(terminal_.beeps() - beeps, 4);
  // After the crypt window the next press starts a new walk.
  terminal_.PushKey(key::kEsc);
  Run();
  EXPECT_EQ(Crypt(copy, 1, 2), 0);
  EXPECT_EQ(copy, (std::vector<std::uint8_t>{0x00, 0x02}));
}

TEST_F(CryptWindowTest, RolByNineRotatesByOne) {
  EnterProgram({"rol al,9"});
  std::vector<std::uint8_t> copy{0x81, 0x40};
  EXPECT_EQ(Crypt(copy, 0, 2), 1);
  EXPECT_EQ(Crypt(copy, 1, 2), 0);
  EXPECT_EQ(copy, (std::vector<std::uint8_t>{0x03, 0x80}));
}

TEST_F(CryptWindowTest, DivisionByZeroKeepsTheCursorTheResumeLineAndTheRegisters) {
  EnterProgram({"div bl"});
  terminal_.at_take.clear();
  terminal_.PushKey(key::kEsc);
  std::vector<std::uint8_t> copy{0x07, 0x08};
  EXPECT_EQ(Crypt(copy, 0, 2), 0);
  EXPECT_TRUE(Shows(Seen(0), kMessageRow, "Divide by 0"));
  EXPECT_EQ(copy, (std::vector<std::uint8_t>{0x07, 0x08}));
  EXPECT_EQ(program_.resume_line, 0);
  EXPECT_EQ(program_.registers, (std::array<std::uint16_t, 8>{0x0007, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(CryptWindowTest, DivisionOverflowKeepsTheCursorTheResumeLineAndTheRegisters) {
  EnterProgram({"mov ax,1000", "mov bl,1", "div bl"});
  terminal_.at_take.clear();
  terminal_.PushKeys({key::kEsc, key::kEsc});
  std::vector<std::uint8_t> copy{0x07, 0x08};
  EXPECT_EQ(Crypt(copy, 0, 2), 0);
  EXPECT_TRUE(Shows(Seen(0), kMessageRow, "Divide overflow"));
  EXPECT_EQ(copy, (std::vector<std::uint8_t>{0x07, 0x08}));
  EXPECT_EQ(program_.resume_line, 2);
  EXPECT_EQ(program_.registers[crypt::kAx], 0x1000);
  EXPECT_EQ(program_.registers[crypt::kBx], 1);
  // The next unit starts on the division again: AL takes the unit, AH stays.
  EXPECT_EQ(Crypt(copy, 0, 2), 0);
  EXPECT_TRUE(Shows(Seen(1), kMessageRow, "Divide overflow"));
  EXPECT_EQ(program_.registers[crypt::kAx], 0x1007);
}

TEST_F(CryptWindowTest, CryptOnAnEmptyProgramOpensTheWindow) {
  terminal_.PushKey(key::kEsc);  // the assembler window on line 1
  terminal_.PushKey(key::kEsc);  // the crypt window
  std::vector<std::uint8_t> copy{0x07};
  EXPECT_EQ(Crypt(copy, 0, 1), 0);
  EXPECT_TRUE(Shows(Seen(1), kTitleRow, "[F2:Byte/F3:Forward ]"));
  EXPECT_EQ(copy, std::vector<std::uint8_t>{0x07});
  EXPECT_EQ(program_.line_count, 0);
  EXPECT_EQ(program_.records[0].operation, crypt::CryptOperation::kLoop);
}

}  // namespace
}  // namespace vorn

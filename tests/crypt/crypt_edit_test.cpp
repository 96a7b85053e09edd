// The crypt window's changes to the program: the resume mark's limits, Ins
// and Del with loops and the resume line following their lines, Clear and
// the closing loop.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "crypt/crypt_edit.h"
#include "crypt/crypt_machine.h"
#include "crypt_lines.h"

namespace vorn::crypt {
namespace {

using testing::MakeProgram;
using testing::ReadTestLine;

// Stops at line_count, so the closing loop and any stale text behind the last line stay out of the
// comparison.
std::vector<std::string> Texts(const CryptProgram& program) {
  std::vector<std::string> texts;
  for (int i = 0; i < program.line_count; ++i) {
    texts.emplace_back(LineText(program.texts[static_cast<std::size_t>(i)]));
  }
  return texts;
}

// Every loop of the program targets one of its lines, its text names that
// line, and the resume line is a line of it (0 for an empty program).
void ExpectInside(const CryptProgram& program, const std::string& where) {
  EXPECT_GE(program.resume_line, 0) << where;
  // The max covers the empty program: with 3 lines the limit is 2, with none it is 0 instead of
  // -1.
  EXPECT_LE(program.resume_line, std::max(program.line_count, 1) - 1) << where;
  for (int i = 0; i < program.line_count; ++i) {
    const CryptRecord& record = program.records[static_cast<std::size_t>(i)];
    // In a loop record the value is a line number counted from 1, while resume_line counts from 0.
    // Other operations keep plain operands there, so the range check would be wrong for them.
    if (record.operation != CryptOperation::kLoop) continue;
    EXPECT_GE(record.value, 1) << where << " line " << i;
    EXPECT_LE(record.value, program.line_count) << where << " line " << i;
    // Read the text back as the compiler would.
    CryptRecord again;
    const std::string text(LineText(program.texts[static_cast<std::size_t>(i)]));
    // A failed ASSERT in this helper leaves the helper only; the calling test goes on with its
    // next edit.
    ASSERT_EQ(CompileParsedCryptLine(ReadTestLine(text), kCryptLineCount, again), CryptLineResult::kDone)
        << where << " " << text;
    // A renumbered loop has to change in two places, its record and its text. The window shows the
    // text while a run uses the record, so a difference would make the program do something other
    // than what is shown.
    EXPECT_EQ(again.value, record.value) << where << " " << text;
  }
}

TEST(MoveResumeLine, StaysOnTheProgramsLines) {
  CryptProgram program = MakeProgram({"neg al", "neg al", "neg al"});
  MoveResumeLine(program, -1);
  EXPECT_EQ(program.resume_line, 0);  // not above line 1
  MoveResumeLine(program, +1);
  MoveResumeLine(program, +1);
  EXPECT_EQ(program.resume_line, 2);
  MoveResumeLine(program, +1);
  EXPECT_EQ(program.resume_line, 2);  // not below the last line
  MoveResumeLine(program, -1);
  EXPECT_EQ(program.resume_line, 1);

  // With no lines the upper limit is 0 as well; a plain line_count - 1 would leave the mark at -1.
  CryptProgram empty;
  MoveResumeLine(empty, +1);
  EXPECT_EQ(empty.resume_line, 0);
}

TEST(ClampCursorLine, OnALineOrJustAfterTheLastAndNeverPastLine17) {
  CryptProgram program = MakeProgram({"neg al", "neg al"});
  // With two lines the indexes 0 and 1 are taken, and 2 is the place where a new line may be
  // entered, so 5 comes back to 2.
  program.cursor_line = 5;
  ClampCursorLine(program);
  EXPECT_EQ(program.cursor_line, 2);
  program.cursor_line = -1;
  ClampCursorLine(program);
  EXPECT_EQ(program.cursor_line, 0);

  // A full program has no line after the last: the 17 lines have the indexes 0 to 16, so the
  // cursor is pulled from 17 back to 16.
  CryptProgram full = MakeProgram(std::vector<std::string>(kCryptLineCount, "neg al"));
  full.cursor_line = full.line_count;  // End
  ClampCursorLine(full);
  EXPECT_EQ(full.cursor_line, 16);
}

TEST(AcceptEnteredLine, GrowsTheProgramOnlyByTheLineAfterTheLast) {
  CryptProgram program = MakeProgram({"neg al", "neg al"});
  EXPECT_FALSE(AcceptEnteredLine(program, 0));
  EXPECT_EQ(program.line_count, 2);
  EXPECT_EQ(program.cursor_line, 1);
  // Index 2 equals line_count, the place after the last line, so the count becomes 3 and the
  // cursor goes to the new place after the last.
  EXPECT_TRUE(AcceptEnteredLine(program, 2));
  EXPECT_EQ(program.line_count, 3);
  EXPECT_EQ(program.cursor_line, 3);

  // MakeProgram accepts 17 lines one after the other. The last one, at index 16, would send the
  // cursor to 17, and it is held at 16.
  CryptProgram full = MakeProgram(std::vector<std::string>(kCryptLineCount, "neg al"));
  EXPECT_EQ(full.line_count, 17);
  EXPECT_EQ(full.cursor_line, 16);
}

TEST(InsertCryptLine, NothingWithSeventeenLines) {
  CryptProgram full = MakeProgram(std::vector<std::string>(kCryptLineCount, "neg al"));
  // The copy is compared as a whole, so a refused insert may not touch the resume line, the cursor
  // or the closing loop either.
  const CryptProgram before = full;
  EXPECT_FALSE(InsertCryptLine(full, 3));
  EXPECT_EQ(full, before);
}

TEST(InsertCryptLine, ThenDeleteLeavesTheProgramAsItWas) {
  const CryptProgram start = MakeProgram({"mov bl,1", "add al,bl", "xor al,bl", "add bl,1", "loop 2"});
  for (int at = 0; at <= start.line_count; ++at) {
    for (int resume = 0; resume < start.line_count; ++resume) {
      CryptProgram program = start;
      program.resume_line = resume;
      const CryptProgram before = program;
      ASSERT_TRUE(InsertCryptLine(program, at));
      EXPECT_EQ(program.line_count, 6);
      EXPECT_EQ(LineText(program.texts[static_cast<std::size_t>(at)]), "");
      ExpectInside(program, "insert at " + std::to_string(at));
      ASSERT_TRUE(DeleteCryptLine(program, at));
      WriteClosingLoop(program);  // as leaving the window does
      EXPECT_EQ(program, before) << "at " << at << " resume " << resume;
    }
  }
}

TEST(InsertCryptLine, LoopsAndTheResumeLineFollowTheirLines) {
  CryptProgram program = MakeProgram({"mov bl,1", "add al,bl", "add bl,1", "loop 2"});
  program.resume_line = 1;
  ASSERT_TRUE(InsertCryptLine(program, 1));
  EXPECT_EQ(Texts(program), (std::vector<std::string>{"mov bl,1", "", "add al,bl", "add bl,1", "loop 3"}));
  EXPECT_EQ(program.records[4].value, 3);
  EXPECT_EQ(program.resume_line, 2);

  // A line inserted after the loop's target leaves it alone.
  ASSERT_TRUE(InsertCryptLine(program, 3));
  // The new line goes in at index 3, behind the target at index 2. The loop itself moves from
  // index 4 to 5, but the line it names has not moved.
  EXPECT_EQ(LineText(program.texts[5]), "loop 3");
  EXPECT_EQ(program.records[5].value, 3);
}

TEST(InsertCryptLine, RenumberedLoopsReadAsTheAssemblerReadsNumbers) {
  std::vector<std::string> lines(15, "neg al");
  lines.push_back("loop 0f");
  CryptProgram program = MakeProgram(lines);
  ASSERT_TRUE(InsertCryptLine(program, 0));
  // The target goes from 15 to 16, which is 10 in hexadecimal.
  EXPECT_EQ(LineText(program.texts[16]), "loop 10");
  ASSERT_TRUE(DeleteCryptLine(program, 0));
  ASSERT_TRUE(DeleteCryptLine(program, 0));
  // Two deletions above the target take it from 16 to 14. The zero in "0e" is needed, since a
  // number that starts with a letter is not read as a number.
  EXPECT_EQ(LineText(program.texts[14]), "loop 0e");
  ExpectInside(program, "renumbered");
}

// Three lines, the resume mark moved to line 3, then Del, Del: the resume
// line must not stay beyond the program, or a run would walk past it.
TEST(DeleteCryptLine, TheResumeLineStaysInsideTheProgram) {
  CryptProgram program = MakeProgram({"add al,1", "add al,2", "add al,4"});
  MoveResumeLine(program, +1);
  MoveResumeLine(program, +1);
  ASSERT_TRUE(DeleteCryptLine(program, 0));
  EXPECT_EQ(program.resume_line, 1);  // still on "add al,4"
  ASSERT_TRUE(DeleteCryptLine(program, 0));
  EXPECT_EQ(program.resume_line, 0);
  WriteClosingLoop(program);
  std::vector<std::uint8_t> copy{0, 0};
  // Each run works on one byte, and only "add al,4" is left, so both zeros become 4. A resume line
  // left at 2 would make the first run skip that line.
  CryptRun(program, copy, 0, 2);
  CryptRun(program, copy, 1, 2);
  EXPECT_EQ(copy, (std::vector<std::uint8_t>{4, 4}));
}

TEST(DeleteCryptLine, ALoopWhoseTargetGoesTargetsTheLineThatTookItsPlace) {
  CryptProgram program = MakeProgram({"mov bl,1", "add al,bl", "add bl,1", "loop 2"});
  ASSERT_TRUE(DeleteCryptLine(program, 1));
  EXPECT_EQ(Texts(program), (std::vector<std::string>{"mov bl,1", "add bl,1", "loop 2"}));
  ASSERT_TRUE(DeleteCryptLine(program, 1));
  // The body is gone: the loop now stands on its own target.
  EXPECT_EQ(Texts(program), (std::vector<std::string>{"mov bl,1", "loop 2"}));
  // A loop to itself counts as inside: its value 2 equals the line count of 2.
  ExpectInside(program, "after deleting the body");
}

TEST(DeleteCryptLine, OnlyLinesOfTheProgram) {
  CryptProgram program = MakeProgram({"neg al"});
  const CryptProgram before = program;
  // Index 1 is the place after the last line. InsertCryptLine takes such an index, DeleteCryptLine
  // does not.
  EXPECT_FALSE(DeleteCryptLine(program, 1));
  EXPECT_FALSE(DeleteCryptLine(program, -1));
  EXPECT_EQ(program, before);
  EXPECT_TRUE(DeleteCryptLine(program, 0));
  EXPECT_EQ(program.line_count, 0);
  // The freed record goes back to its default, so neither "neg al" nor the old closing loop
  // remains in it.
  EXPECT_EQ(program.records[0], CryptRecord{});
}

// Any sequence of Ins and Del keeps every loop and the resume line inside.
TEST(InsertAndDelete, RandomEditsKeepTargetsInside) {
  std::mt19937 random(1234);
  for (int round = 0; round < 200; ++round) {
    CryptProgram program = MakeProgram({"mov bl,1", "add al,bl", "loop 2", "xor al,bl", "loop 4", "neg al", "loop 1"});
    program.resume_line = static_cast<int>(random() % 7);
    for (int edit = 0; edit < 30; ++edit) {
      const int at = static_cast<int>(random() % static_cast<unsigned>(program.line_count + 1));
      if (random() % 2 == 0)
        InsertCryptLine(program, at);
      else
        DeleteCryptLine(program, at);
      ExpectInside(program, "round " + std::to_string(round) + " edit " + std::to_string(edit));
    }
  }
}

TEST(ClearCryptProgram, KeepsTheUnitSizeAndDirection) {
  CryptProgram program = MakeProgram({"neg al", "loop 1"});
  // Both values differ from the defaults, kByte and kForward; with the defaults the test could not
  // tell keeping from resetting.
  program.width = CryptWidth::kWord;
  program.direction = CryptDirection::kBackward;
  program.registers = {1, 2, 3, 4, 5, 6, 7, 8};
  program.resume_line = 1;
  ClearCryptProgram(program);
  // Starts from a default program and sets just the two fields that survive, so the comparison
  // also proves that lines, registers and resume line are back at their defaults.
  CryptProgram expected;
  expected.width = CryptWidth::kWord;
  expected.direction = CryptDirection::kBackward;
  EXPECT_EQ(program, expected);
}

TEST(ToggleCryptWidthAndDirection, GoBackAndForth) {
  CryptProgram program;
  ToggleCryptWidth(program);
  ToggleCryptDirection(program);
  EXPECT_EQ(program.width, CryptWidth::kWord);
  EXPECT_EQ(program.direction, CryptDirection::kBackward);
  ToggleCryptWidth(program);
  ToggleCryptDirection(program);
  EXPECT_EQ(program.width, CryptWidth::kByte);
  EXPECT_EQ(program.direction, CryptDirection::kForward);
  program.registers[kSi] = 9;
  ClearCryptRegisters(program);
  EXPECT_EQ(program.registers[kSi], 0);
}

TEST(WriteClosingLoop, LoopsToLineOneAfterTheLastLine) {
  CryptProgram program = MakeProgram({"neg al", "neg al"});
  const CryptRecord loop{1, CryptOperation::kLoop, CryptWidth::kByte, CryptForm::kNone, 0, 0};
  EXPECT_EQ(program.records[2], loop);
  // With no lines the closing loop takes index 0, the first record.
  CryptProgram empty;
  WriteClosingLoop(empty);
  EXPECT_EQ(empty.records[0], loop);
}

}  // namespace
}  // namespace vorn::crypt

// The crypt interpreter: whole programs over an editor's copy, the cursor
// step at the edges of the copy, division errors, and each instruction on
// the register file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "crypt/crypt_machine.h"
#include "crypt_lines.h"

namespace vorn::crypt {
namespace {

using testing::MakeProgram;
using Bytes = std::vector<std::uint8_t>;

// Runs the program as the editor's Crypt key does, starting at index, times
// over; returns the cursor after the last run.
std::uint32_t RunKeys(CryptProgram& program, Bytes& copy, std::uint32_t index, int times, std::uint32_t valid) {
  for (int i = 0; i < times; ++i) {
    const CryptRunResult result = CryptRun(program, copy, index, valid);
    EXPECT_EQ(result.status, CryptRunStatus::kDone) << "run " << i;
    index = static_cast<std::uint32_t>(static_cast<std::int64_t>(index) + result.step);
  }
  return index;
}

TEST(CryptRun, XorWith55OverThreeBytesLeavesTheCursorOnTheFourth) {
  CryptProgram program = MakeProgram({"xor al,55"});
  Bytes copy{0x00, 0x55, 0xFF, 0x12, 0x34};
  // The units give 00 xor 55 = 55, 55 xor 55 = 00 and FF xor 55 = AA. Two bytes follow the third
  // unit, so its step is still 1 and the cursor ends on index 3.
  EXPECT_EQ(RunKeys(program, copy, 0, 3, 5), 3u);
  EXPECT_EQ(copy, (Bytes{0x55, 0x00, 0xAA, 0x12, 0x34}));
}

TEST(CryptRun, SetUpLinesRunOnceAndTheLoopBodyForEveryUnit) {
  CryptProgram program = MakeProgram({"mov bl,1", "add al,bl", "add bl,1", "loop 2"});
  Bytes copy{0x10, 0x10, 0x10, 0x10};
  // The first run sets BL to 1, adds it to give 11, raises BL to 2 and ends at the loop with the
  // resume line on index 1. The next runs start there and add 2 and 3, which leaves BL at 4.
  EXPECT_EQ(RunKeys(program, copy, 0, 3, 4), 3u);
  EXPECT_EQ(copy, (Bytes{0x11, 0x12, 0x13, 0x10}));
  EXPECT_EQ(program.resume_line, 1);
  EXPECT_EQ(program.registers[kBx] & 0xFF, 4);
}

TEST(CryptRun, AProgramWithoutALoopRunsAllItsLinesForEveryUnit) {
  CryptProgram program = MakeProgram({"mov bl,1", "add al,bl"});
  Bytes copy{1, 2, 3};
  RunKeys(program, copy, 0, 3, 3);
  EXPECT_EQ(copy, (Bytes{2, 3, 4}));
  EXPECT_EQ(program.resume_line, 0);
}

TEST(CryptRun, WordUnitsAreLittleEndian) {
  CryptProgram program = MakeProgram({"add ax,101"});
  program.width = CryptWidth::kWord;
  Bytes copy{0xFF, 0x00, 0x34, 0x12};
  // The number is hexadecimal: 00FF + 0101 = 0200 is stored as 00 02, and 1234 + 0101 = 1335 as 35
  // 13. The second word is the last unit, so the cursor stays on 2.
  EXPECT_EQ(RunKeys(program, copy, 0, 2, 4), 2u);
  EXPECT_EQ(copy, (Bytes{0x00, 0x02, 0x35, 0x13}));
}

TEST(CryptRun, ByteUnitsKeepAh) {
  CryptProgram program = MakeProgram({"mov ah,7", "add al,ah"});
  Bytes copy{1, 1};
  // A byte unit fills and empties AL alone. AH holds 7 through the addition and the store, so 1 +
  // 7 gives 8 and AX ends as 0708.
  RunKeys(program, copy, 0, 2, 2);
  EXPECT_EQ(copy, (Bytes{8, 8}));
  EXPECT_EQ(program.registers[kAx], 0x0708);
}

// Where a unit may be processed and how far the cursor goes, one row a case:
// the copy is 8 bytes long and holds `valid` bytes of the file.
struct EdgeCase {
  // The row's own source line, printed on failure so that the case can be found.
  int line;
  CryptWidth width;
  CryptDirection direction;
  std::uint32_t index;
  std::uint32_t valid;
  CryptRunStatus status;
  // The expected cursor move in bytes, negative for backward and 0 when the cursor stays.
  int step;
};

constexpr auto kByte = CryptWidth::kByte;
constexpr auto kWord = CryptWidth::kWord;
constexpr auto kForward = CryptDirection::kForward;
constexpr auto kBackward = CryptDirection::kBackward;
// This short name is the status of a run. CryptStep has its own kDone, so the tests of single
// steps below write CryptStepResult::kDone in full.
constexpr auto kDone = CryptRunStatus::kDone;
constexpr auto kOutside = CryptRunStatus::kOutside;

const EdgeCase kEdgeCases[] = {
    {__LINE__, kByte, kForward, 0, 8, kDone, 1},
    {__LINE__, kByte, kForward, 6, 8, kDone, 1},
    {__LINE__, kByte, kForward, 7, 8, kDone, 0},     // the last unit: the cursor stays
    {__LINE__, kByte, kForward, 5, 5, kOutside, 0},  // past the file's data
    {__LINE__, kWord, kForward, 5, 8, kDone, 2},
    {__LINE__, kWord, kForward, 6, 8, kDone, 0},
    {__LINE__, kWord, kForward, 7, 8, kOutside, 0},  // word on the last byte: nothing
    {__LINE__, kWord, kForward, 4, 5, kOutside, 0},
    {__LINE__, kByte, kBackward, 3, 8, kDone, -1},
    {__LINE__, kByte, kBackward, 0, 8, kDone, 0},
    {__LINE__, kWord, kBackward, 2, 8, kDone, -2},
    {__LINE__, kWord, kBackward, 1, 8, kDone, 0},
    {__LINE__, kWord, kBackward, 6, 3, kOutside, 0},  // backward too: only inside the file's data
    {__LINE__, kWord, kBackward, 4, 5, kOutside, 0},  // a word on the file's last byte
    {__LINE__, kWord, kBackward, 3, 5, kDone, -2},
    {__LINE__, kByte, kBackward, 4, 5, kDone, -1},
    {__LINE__, kWord, kBackward, 7, 8, kOutside, 0},
    {__LINE__, kByte, kBackward, 8, 8, kOutside, 0},
};

TEST(CryptRun, UnitsAtTheEdgesOfTheCopy) {
  for (const EdgeCase& c : kEdgeCases) {
    // One program serves both widths, since the low byte of a negated AX depends on AL alone.
    CryptProgram program = MakeProgram({"neg ax"});
    program.width = c.width;
    program.direction = c.direction;
    Bytes copy{1, 2, 3, 4, 5, 6, 7, 8};
    Bytes expected = copy;
    // A unit that is outside must leave the copy as it was, so the expected bytes change only for
    // kDone.
    if (c.status == kDone) {
      expected[c.index] = static_cast<std::uint8_t>(-expected[c.index]);
      // Negation is the complement plus 1, and the 1 reaches the high byte only when the low byte
      // is 0. No byte here is 0, so the plain complement is right: 0706 becomes F8FA.
      if (c.width == kWord) expected[c.index + 1] = static_cast<std::uint8_t>(~expected[c.index + 1]);
    }
    const CryptRunResult result = CryptRun(program, copy, c.index, c.valid);
    EXPECT_EQ(result.status, c.status) << __FILE__ << ":" << c.line;
    EXPECT_EQ(result.step, c.step) << __FILE__ << ":" << c.line;
    EXPECT_EQ(copy, expected) << __FILE__ << ":" << c.line;
  }
}

// Holding the Crypt key at the end of the walk: the last unit is processed
// once, then every press leaves it alone until it holds something else.
TEST(CryptWalk, TheLastUnitIsProcessedOnce) {
  struct Case {
    int line;
    CryptDirection direction;
    std::uint32_t index;
    std::uint32_t valid;
  };
  for (const Case& c : {Case{__LINE__, kForward, 3, 4}, Case{__LINE__, kBackward, 0, 4}}) {
    CryptProgram program = MakeProgram({"add al,1"});
    program.direction = c.direction;
    CryptWalkEnd walk_end;
    Bytes copy{0, 0, 0, 0, 0};
    EXPECT_EQ(CryptWalk(program, walk_end, copy, 0x100, c.index, c.valid).status, kDone) << c.line;
    for (int press = 0; press < 4; ++press) {
      const CryptRunResult again = CryptWalk(program, walk_end, copy, 0x100, c.index, c.valid);
      EXPECT_EQ(again.status, CryptRunStatus::kWalkEnded) << c.line;
      EXPECT_EQ(again.step, 0) << c.line;
    }
    EXPECT_EQ(copy[c.index], 1) << c.line;
    // The same place of another page is another unit.
    EXPECT_EQ(CryptWalk(program, walk_end, copy, 0x200, c.index, c.valid).status, kDone) << c.line;
    EXPECT_EQ(copy[c.index], 2) << c.line;
    // A unit that no longer holds what the run left (undone) is a new one.
    copy[c.index] = 7;
    EXPECT_EQ(CryptWalk(program, walk_end, copy, 0x200, c.index, c.valid).status, kDone) << c.line;
    EXPECT_EQ(copy[c.index], 8) << c.line;
  }
}

TEST(CryptWalk, UnitsBeforeTheEndAreWalkedAsCryptRunWalksThem) {
  CryptProgram program = MakeProgram({"add al,1"});
  CryptWalkEnd walk_end;
  Bytes copy{0, 0, 0};
  std::uint32_t index = 0;
  for (int press = 0; press < 5; ++press) {
    index += static_cast<std::uint32_t>(CryptWalk(program, walk_end, copy, 0, index, 3).step);
  }
  EXPECT_EQ(copy, (Bytes{1, 1, 1}));
  EXPECT_EQ(index, 2u);
  // Back over them: the first unit backward ends on the walk's end too.
  program.direction = kBackward;
  walk_end = {};
  for (int press = 0; press < 5; ++press) {
    index = static_cast<std::uint32_t>(index + CryptWalk(program, walk_end, copy, 0, index, 3).step);
  }
  EXPECT_EQ(copy, (Bytes{2, 2, 2}));
  EXPECT_EQ(index, 0u);
}

TEST(CryptRun, AnEmptyProgramAsksForTheWindow) {
  CryptProgram program;
  // The braces make a vector of one byte with the value 1, so there is a valid unit at index 0 and
  // the status comes from the program being empty.
  Bytes copy{1};
  EXPECT_EQ(CryptRun(program, copy, 0, 1).status, CryptRunStatus::kEmptyProgram);
  EXPECT_EQ(copy, Bytes{1});
}

TEST(CryptRun, DivisionByZeroKeepsTheUnitTheRegistersAndTheResumeLine) {
  CryptProgram program = MakeProgram({"mov ah,3", "div bl", "loop 1"});
  // A register that no line uses, given a marker value to show that the failed run leaves it
  // alone.
  program.registers[kCx] = 0x1234;
  Bytes copy{0x42, 0x43};
  const CryptRunResult result = CryptRun(program, copy, 0, 2);
  EXPECT_EQ(result.status, CryptRunStatus::kDivideByZero);
  EXPECT_EQ(CryptRunMessage(result.status), "Divide by 0");
  EXPECT_EQ(result.step, 0);
  EXPECT_EQ(copy, (Bytes{0x42, 0x43}));
  EXPECT_EQ(program.resume_line, 1);
  EXPECT_EQ(program.registers[kAx], 0x0342);  // as at the division
  EXPECT_EQ(program.registers[kCx], 0x1234);

  // The next run starts on the division again: line 1 does not run.
  program.registers[kAx] = 0x0100;
  program.registers[kBx] = 0x0010;
  EXPECT_EQ(CryptRun(program, copy, 0, 2).status, CryptRunStatus::kDone);
  EXPECT_EQ(program.registers[kAx], 0x0214);  // 0x0142 / 0x10 = 0x14 remainder 2
  EXPECT_EQ(copy[0], 0x14);
  EXPECT_EQ(program.resume_line, 0);
}

TEST(CryptRun, DivisionOverflowKeepsTheUnitTheRegistersAndTheResumeLine) {
  CryptProgram program = MakeProgram({"mov ah,10", "mov bl,1", "div bl"});
  Bytes copy{0x00};
  // AX is 1000 and BL is 1, so the quotient 1000 does not fit in AL. The first two lines have
  // taken effect and their registers stay; the resume line is left on the division, index 2.
  const CryptRunResult result = CryptRun(program, copy, 0, 1);
  EXPECT_EQ(result.status, CryptRunStatus::kDivideOverflow);
  EXPECT_EQ(CryptRunMessage(result.status), "Divide overflow");
  EXPECT_EQ(result.step, 0);
  EXPECT_EQ(copy, Bytes{0x00});
  EXPECT_EQ(program.resume_line, 2);
  EXPECT_EQ(program.registers[kAx], 0x1000);
  EXPECT_EQ(program.registers[kBx], 0x0001);
}

TEST(CryptRun, AResumeLineAtOrPastTheLineCountRunsTheClosingLoop) {
  for (const int resume : {1, 2, 17, 40000, -1}) {
    CryptProgram program = MakeProgram({"xor al,0ff"});
    // Records past the program are never run, whatever they hold.
    for (int i = 1; i < kCryptRecordCount; ++i) program.records[static_cast<std::size_t>(i)] = program.records[0];
    // Written straight into the field, because MoveResumeLine would hold it inside the program.
    // For -1 the outcome has to be the same as for the values that are too large.
    program.resume_line = resume;
    Bytes copy{0x0F, 0x0F};
    EXPECT_EQ(CryptRun(program, copy, 0, 2).status, CryptRunStatus::kDone) << resume;
    EXPECT_EQ(copy[0], 0x0F) << resume;  // stored unchanged
    EXPECT_EQ(program.resume_line, 0) << resume;
    // The first run has put the resume line back to 0, so now 0F xor FF gives F0. A stray record
    // run in the first pass would have changed copy[0] in the same way.
    CryptRun(program, copy, 1, 2);
    EXPECT_EQ(copy[1], 0xF0) << resume;  // and the program runs again from line 1
  }
}

TEST(CryptRun, ALoopToALineThatIsGoneEndsInTheClosingLoop) {
  CryptProgram program = MakeProgram({"add al,1", "loop 1"});
  program.records[1].value = 9;  // beyond the two lines
  // The record behind the program gets another "add al,1" in place of the closing loop; if it were
  // run, the middle byte would come out as 1.
  program.records[2] = program.records[0];
  Bytes copy{0, 0, 0};
  RunKeys(program, copy, 0, 3, 3);
  EXPECT_EQ(copy, (Bytes{1, 0, 1}));
}

// One instruction on a known register file, one row a case.
struct InstructionCase {
  int line;
  const char* text;
  // The order is AX, CX, DX, BX, the order of the register file, not the alphabetical one.
  std::uint16_t ax, cx, dx, bx;  // before
  std::uint16_t want_ax, want_cx, want_dx, want_bx;
};

const InstructionCase kInstructions[] = {
    {__LINE__, "mov ah,bl", 0x1122, 0, 0, 0x3344, 0x4422, 0, 0, 0x3344},
    {__LINE__, "mov cx,-1", 0, 0, 0, 0, 0, 0xFFFF, 0, 0},
    {__LINE__, "mov al,-0ff", 0x1100, 0, 0, 0, 0x1101, 0, 0, 0},
    {__LINE__, "xor bh,ch", 0, 0x0F00, 0, 0xFF00, 0, 0x0F00, 0, 0xF000},
    {__LINE__, "add al,0f0", 0x0120, 0, 0, 0, 0x0110, 0, 0, 0},  // wraps in the low half
    {__LINE__, "add dx,cx", 0, 0x8001, 0x8000, 0, 0, 0x8001, 0x0001, 0},
    {__LINE__, "sub cl,1", 0, 0x0100, 0, 0, 0, 0x01FF, 0, 0},
    {__LINE__, "sub ax,bx", 1, 0, 0, 2, 0xFFFF, 0, 0, 2},
    {__LINE__, "rol al,9", 0x0081, 0, 0, 0, 0x0003, 0, 0, 0},   // by 9 AND 7 = 1
    {__LINE__, "rol ax,11", 0x8001, 0, 0, 0, 0x0003, 0, 0, 0},  // by 17 AND 15 = 1
    {__LINE__, "ror al,cl", 0x0001, 0x0003, 0, 0, 0x0020, 0x0003, 0, 0},
    {__LINE__, "ror bx,8", 0, 0, 0, 0x1234, 0, 0, 0, 0x3412},
    {__LINE__, "rol al,8", 0x00A5, 0, 0, 0, 0x00A5, 0, 0, 0},
    {__LINE__, "xchg ah,bl", 0x1122, 0, 0, 0x3344, 0x4422, 0, 0, 0x3311},
    {__LINE__, "xchg cx,dx", 0, 1, 2, 0, 0, 2, 1, 0},
    {__LINE__, "neg ch", 0, 0x0100, 0, 0, 0, 0xFF00, 0, 0},
    {__LINE__, "neg ax", 0x8000, 0, 0, 0, 0x8000, 0, 0, 0},
    {__LINE__, "mul bh", 0x1210, 0, 0, 0x2000, 0x0200, 0, 0, 0x2000},  // AX := AL * BH
    {__LINE__, "mul al", 0x00FF, 0, 0, 0, 0xFE01, 0, 0, 0},
    {__LINE__, "mul cx", 0x1234, 0x0100, 0xFFFF, 0, 0x3400, 0x0100, 0x0012, 0},
    {__LINE__, "mul dx", 0xFFFF, 0, 0xFFFF, 0, 0x0001, 0, 0xFFFE, 0},
    {__LINE__, "div cl", 0x0107, 0x0002, 0, 0, 0x0183, 0x0002, 0, 0},  // 263 / 2 = 131 r 1
    {__LINE__, "div bh", 0x0203, 0, 0, 0x0300, 0x02AB, 0, 0, 0x0300},  // 515 / 3
    {__LINE__, "div bx", 0x0005, 0, 0x0001, 0x0003, 0x5557, 0, 0x0000, 0x0003},
    {__LINE__, "div si", 0x0000, 0, 0x0001, 0, 0x0002, 0, 0x1112, 0},            // 0x10000 / 0x7777
    {__LINE__, "div bl", 0x02FD, 0, 0, 0x0003, 0x00FF, 0, 0, 0x0003},            // the largest byte quotient
    {__LINE__, "div bx", 0xFFFD, 0, 0x0002, 0x0003, 0xFFFF, 0, 0x0000, 0x0003},  // the largest word quotient
};

TEST(CryptStep, EachInstruction) {
  for (const InstructionCase& c : kInstructions) {
    CryptProgram program = MakeProgram({c.text});
    program.width = CryptWidth::kWord;  // the unit's word is AX itself
    // The last four registers hold distinct marker values, so a write to a wrong register shows in
    // the comparison. "div si" also uses one of them, 7777, as its divisor.
    program.registers = {c.ax, c.cx, c.dx, c.bx, 0x5555, 0x6666, 0x7777, 0x8888};
    // A step loads AX from the unit, so the unit must hold the row's AX, low byte first; otherwise
    // the load would replace the starting value.
    std::uint8_t unit[2] = {static_cast<std::uint8_t>(c.ax), static_cast<std::uint8_t>(c.ax >> 8)};
    ASSERT_EQ(CryptStep(program, unit), CryptStepResult::kDone) << __FILE__ << ":" << c.line;
    // clang-format off
    const std::array<std::uint16_t, 8> want{c.want_ax, c.want_cx, c.want_dx, c.want_bx,
                                            0x5555,    0x6666,    0x7777,    0x8888};
    // clang-format on
    EXPECT_EQ(program.registers, want) << __FILE__ << ":" << c.line << " " << c.text;
    // The shift binds tighter than the OR, so this joins the two bytes into a word. AX is stored
    // after each row, also when the instruction only changed other registers.
    EXPECT_EQ(unit[0] | unit[1] << 8, c.want_ax) << __FILE__ << ":" << c.line;
  }
}

TEST(CryptStep, WordDivisionOverflowAndZero) {
  CryptProgram program = MakeProgram({"div cx"});
  program.width = CryptWidth::kWord;
  program.registers[kDx] = 0x0002;
  program.registers[kCx] = 0x0002;
  std::uint8_t unit[2] = {0, 0};
  // DX and AX form 20000; divided by 2 that is 10000, one more than a word can hold.
  EXPECT_EQ(CryptStep(program, unit), CryptStepResult::kDivideOverflow);
  program.registers[kCx] = 0;
  EXPECT_EQ(CryptStep(program, unit), CryptStepResult::kDivideByZero);
  program.registers[kCx] = 3;
  // The failed steps kept DX, the unit and the place in the program, so the division runs again
  // with just a new divisor: 20000 / 3 = AAAA remainder 2.
  EXPECT_EQ(CryptStep(program, unit), CryptStepResult::kDone);
  EXPECT_EQ(program.registers[kAx], 0xAAAA);
  EXPECT_EQ(program.registers[kDx], 0x0002);
}

// One past the largest quotient: "Divide overflow", the unit and every
// register as they were.
TEST(CryptStep, AQuotientOnePastTheLargestOverflows) {
  struct Case {
    int line;
    const char* text;
    std::uint16_t ax, dx;
  };
  for (const Case& c : {Case{__LINE__, "div bl", 0x0300, 0}, Case{__LINE__, "div bx", 0x0000, 0x0003}}) {
    CryptProgram program = MakeProgram({c.text});
    program.width = CryptWidth::kWord;
    program.registers = {c.ax, 0x1111, c.dx, 0x0003, 0x5555, 0x6666, 0x7777, 0x8888};
    const auto registers = program.registers;
    std::uint8_t unit[2] = {static_cast<std::uint8_t>(c.ax), static_cast<std::uint8_t>(c.ax >> 8)};
    EXPECT_EQ(CryptStep(program, unit), CryptStepResult::kDivideOverflow) << __FILE__ << ":" << c.line;
    EXPECT_EQ(program.registers, registers) << __FILE__ << ":" << c.line;
    EXPECT_EQ(unit[0] | unit[1] << 8, c.ax) << __FILE__ << ":" << c.line;
    EXPECT_EQ(program.resume_line, 0) << __FILE__ << ":" << c.line;
  }
}

// The dividend's high half is the divisor itself, so the quotient never fits.
TEST(CryptStep, DividingByTheHighHalfAlwaysOverflows) {
  for (const char* text : {"div ah", "div dx"}) {
    CryptProgram program = MakeProgram({text});
    program.width = CryptWidth::kWord;
    // The divisor must not be 0, or the result would be kDivideByZero. DX is set to 1 here and AH
    // gets its 1 from the unit's second byte.
    program.registers[kDx] = 1;
    std::uint8_t unit[2] = {0xFF, 0x01};
    // For "div ah" the dividend is 01FF and the quotient 1FF is too large for AL; for "div dx" it
    // is 101FF, too large for AX.
    EXPECT_EQ(CryptStep(program, unit), CryptStepResult::kDivideOverflow) << text;
  }
}

}  // namespace
}  // namespace vorn::crypt

// Compiling crypt lines: every mnemonic's operand rules, the size rules, the
// loop's range, and taking a line's text into the program.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "crypt/crypt_compile.h"
#include "crypt_lines.h"

namespace vorn::crypt {
namespace {

using testing::ReadTestLine;

constexpr auto kDone = CryptLineResult::kDone;
constexpr auto kInvalid = CryptLineResult::kInvalidOperand;
constexpr auto kIllegal = CryptLineResult::kIllegalInstruction;
constexpr auto kRange = CryptLineResult::kJumpOutOfRange;
constexpr auto kSize = CryptLineResult::kSizeMismatch;

// One line a case: the line it stands on (0-based), its text, the result and,
// when it compiles, the file's operation byte, form, registers and value.
struct CompileCase {
  int source_line;
  int line;
  const char* text;
  CryptLineResult result;
  int operation = 0;
  int form = 0;
  int first = 0;
  int second = 0;
  int value = 0;
};

const CompileCase kCases[] = {
    {__LINE__, 0, "xor al,55", kDone, 26, 18, 0, 0, 0x55},
    {__LINE__, 0, "xor ax,55", kDone, 27, 18, 0, 0, 0x55},
    {__LINE__, 0, "mov bh,cl", kDone, 24, 17, 7, 1},
    {__LINE__, 0, "mov di,sp", kDone, 25, 17, 7, 4},
    {__LINE__, 0, "add dl,0ff", kDone, 28, 18, 2, 0, 0xFF},
    {__LINE__, 0, "sub al,-0ff", kDone, 30, 18, 0, 0, 0xFF01},
    {__LINE__, 0, "rol ax,0ffff", kDone, 33, 18, 0, 0, 0xFFFF},
    {__LINE__, 0, "ror cx,-0ffff", kDone, 35, 18, 1, 0, 0x0001},
    {__LINE__, 0, "xchg ah,bl", kDone, 16, 17, 4, 3},
    {__LINE__, 0, "xchg si,di", kDone, 17, 17, 6, 7},
    {__LINE__, 0, "neg ch", kDone, 18, 0, 5},
    {__LINE__, 0, "mul bx", kDone, 21, 0, 3},
    {__LINE__, 0, "div dh", kDone, 22, 0, 6},
    {__LINE__, 1, "loop 1", kDone, 2, 0, 0, 0, 1},
    {__LINE__, 16, "loop 10", kDone, 2, 0, 0, 0, 16},
    // numbers and sizes
    {__LINE__, 0, "mov al,300", kSize},
    {__LINE__, 0, "mov al,100", kSize},
    {__LINE__, 0, "mov al,-100", kSize},
    {__LINE__, 0, "mov ax,10000", kSize},
    {__LINE__, 0, "mov ax,-10000", kSize},
    {__LINE__, 0, "mov ax,bl", kSize},
    {__LINE__, 0, "xchg al,bx", kSize},
    {__LINE__, 0, "mov eax,1", kSize},
    {__LINE__, 0, "mov ax,eax", kSize},
    {__LINE__, 0, "mov 5,6", kSize},
    {__LINE__, 0, "mov", kSize},
    {__LINE__, 0, "mov [bx],5", kSize},
    // operands
    {__LINE__, 0, "mov 5,al", kInvalid},
    {__LINE__, 0, "mov al", kInvalid},
    {__LINE__, 0, "mov ax,[bx]", kInvalid},
    {__LINE__, 0, "mov ax,ffff", kInvalid},
    {__LINE__, 0, "mov ax,bx,cx", kInvalid},
    {__LINE__, 0, "xchg al,5", kInvalid},
    {__LINE__, 0, "mul al,bl", kInvalid},
    {__LINE__, 0, "mul 5", kInvalid},
    {__LINE__, 0, "neg eax", kInvalid},
    {__LINE__, 0, "div", kInvalid},
    {__LINE__, 3, "loop ax", kInvalid},
    {__LINE__, 3, "loop 1,2", kInvalid},
    // the loop's range: a line before its own
    {__LINE__, 1, "loop 3", kRange},
    {__LINE__, 1, "loop 2", kRange},
    {__LINE__, 0, "loop 1", kRange},
    {__LINE__, 5, "loop 0", kRange},
    {__LINE__, 5, "loop -1", kRange},
    // mnemonics outside the table
    {__LINE__, 0, "push ax", kIllegal},
    {__LINE__, 0, "rep mov ax,bx", kIllegal},
    {__LINE__, 0, "movax,bx", kIllegal},
    {__LINE__, 0, " ", kIllegal},
};

TEST(CompileParsedCryptLine, EachCase) {
  for (const CompileCase& c : kCases) {
    const std::string where = std::string(__FILE__) + ":" + std::to_string(c.source_line) + " " + c.text;
    const CryptRecord before{7, CryptOperation::kAdd, CryptWidth::kWord, CryptForm::kRegisterImmediate, 1, 2};
    CryptRecord record = before;
    const CryptLineResult result = CompileParsedCryptLine(ReadTestLine(c.text), c.line, record);
    EXPECT_EQ(result, c.result) << where;
    if (c.result != kDone) {
      EXPECT_EQ(record, before) << where;
      continue;
    }
    const int operation = static_cast<int>(record.operation) + (record.width == CryptWidth::kWord ? 1 : 0);
    EXPECT_EQ(operation, c.operation) << where;
    EXPECT_EQ(static_cast<int>(record.form), c.form) << where;
    EXPECT_EQ(record.first, c.first) << where;
    EXPECT_EQ(record.second, c.second) << where;
    EXPECT_EQ(record.value, c.value) << where;
  }
}

TEST(CompileParsedCryptLine, EveryMnemonicIsFoundByItsName) {
  for (std::size_t i = 0; i < kCryptMnemonics.size(); ++i) {
    EXPECT_EQ(FindCryptMnemonic(std::string(kCryptMnemonics[i].name) + " x"), static_cast<int>(i));
    EXPECT_EQ(kCryptMnemonics[i].reminder.size(), 10u);
  }
  EXPECT_EQ(FindCryptMnemonic("  loop 1"), 10);
  EXPECT_EQ(FindCryptMnemonic("mo"), kNoCryptMnemonic);
  EXPECT_EQ(FindCryptMnemonic(""), kNoCryptMnemonic);
}

TEST(SizeClass, Boundaries) {
  EXPECT_EQ(SizeClass(0), 0);
  EXPECT_EQ(SizeClass(255), 0);
  EXPECT_EQ(SizeClass(-255), 0);
  EXPECT_EQ(SizeClass(256), 1);
  EXPECT_EQ(SizeClass(-256), 1);
  EXPECT_EQ(SizeClass(65535), 1);
  EXPECT_EQ(SizeClass(-65535), 1);
  EXPECT_EQ(SizeClass(65536), 2);
  EXPECT_EQ(SizeClass(-65536), 2);
  EXPECT_EQ(SizeClass(INT_MIN), 2);
}

TEST(TakeCryptLine, StoresTheTextAndRecordOfACompiledLine) {
  CryptProgram program;
  const std::string text = "mov ax,00ffffh";
  EXPECT_EQ(TakeCryptLine(program, 2, text, ReadTestLine(text)), kDone);
  EXPECT_EQ(LineText(program.texts[2]), text);
  EXPECT_EQ(program.records[2].value, 0xFFFF);
}

// A line shows 15 characters; a longer text would run what is not shown.
TEST(TakeCryptLine, RefusesTextsLongerThanALineShows) {
  CryptProgram program;
  ASSERT_EQ(TakeCryptLine(program, 0, "xor al,1", ReadTestLine("xor al,1")), kDone);
  const CryptProgram before = program;
  const std::string fifteen = "mov ax,000ffffh";
  const std::string sixteen = "mov ax,0000ffffh";
  ASSERT_EQ(fifteen.size(), 15u);
  EXPECT_EQ(TakeCryptLine(program, 0, sixteen, ReadTestLine(sixteen)), kInvalid);
  EXPECT_EQ(program, before);
  EXPECT_EQ(TakeCryptLine(program, 0, fifteen, ReadTestLine(fifteen)), kDone);
  EXPECT_EQ(LineText(program.texts[0]), fifteen);
}

TEST(TakeCryptLine, ARefusedLineKeepsItsOldTextAndRecord) {
  CryptProgram program;
  ASSERT_EQ(TakeCryptLine(program, 0, "xor al,1", ReadTestLine("xor al,1")), kDone);
  const CryptProgram before = program;
  EXPECT_EQ(TakeCryptLine(program, 0, "mov al,300", ReadTestLine("mov al,300")), kSize);
  EXPECT_EQ(TakeCryptLine(program, 0, "push ax", ReadTestLine("push ax")), kIllegal);
  EXPECT_EQ(TakeCryptLine(program, 17, "xor al,1", ReadTestLine("xor al,1")), kInvalid);
  EXPECT_EQ(program, before);
}

}  // namespace
}  // namespace vorn::crypt

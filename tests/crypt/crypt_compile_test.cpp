// Compiling crypt lines: every mnemonic's operand rules, the size rules, the
// loop's range, and taking a line's text into the program.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "crypt/crypt_compile.h"
#include "crypt/crypt_line.h"
#include "crypt_compile_cases.h"
#include "crypt_lines.h"

namespace vorn::crypt {
namespace {

using namespace testing;

TEST(CompileParsedCryptLine, EachCase) {
  for (const CompileCase& c : kCompileCases) {
    const std::string where = std::string(kCompileCasesFile) + ":" + std::to_string(c.source_line) + " " + c.text;
    // The record starts with values in use, which serves both outcomes. A refused line must leave
    // them untouched, and a compiled one must overwrite even the fields it does not need: "neg ch"
    // expects second and value to be 0.
    const CryptRecord before{7, CryptOperation::kAdd, CryptWidth::kWord, CryptForm::kRegisterImmediate, 1, 2};
    CryptRecord record = before;
    const CryptLineResult result = CompileParsedCryptLine(ReadTestLine(c.text), c.line, record);
    EXPECT_EQ(result, c.result) << where;
    if (c.result != kDone) {
      EXPECT_EQ(record, before) << where;
      continue;
    }
    // The byte joins operation and width: "xor al,55" gives 26, "xor ax,55" gives 27.
    EXPECT_EQ(OperationByte(record), c.operation) << where;
    EXPECT_EQ(static_cast<int>(record.form), c.form) << where;
    EXPECT_EQ(record.first, c.first) << where;
    EXPECT_EQ(record.second, c.second) << where;
    // Numbers are read as hex and negative ones kept as 16-bit two's complement, even for a byte
    // register: -0ff is 65536 - 255 = 0xFF01.
    EXPECT_EQ(record.value, c.value) << where;
  }
}

TEST(CompileParsedCryptLine, EveryMnemonicIsFoundByItsName) {
  for (std::size_t i = 0; i < kCryptMnemonics.size(); ++i) {
    // The index found is the mnemonic's place in the table, so reordering the table changes it.
    // The test for loop below relies on place 10.
    EXPECT_EQ(FindCryptMnemonic(std::string(kCryptMnemonics[i].name) + " x"), static_cast<int>(i));
    EXPECT_EQ(kCryptMnemonics[i].reminder.size(), 10u);
  }
  EXPECT_EQ(FindCryptMnemonic("  loop 1"), 10);
  // A mere prefix of a name does not match.
  EXPECT_EQ(FindCryptMnemonic("mo"), kNoCryptMnemonic);
  EXPECT_EQ(FindCryptMnemonic(""), kNoCryptMnemonic);
}

// The class goes by magnitude: 0 fits a byte, 1 a word, 2 neither. So -255 still suits al, while
// -256 does not.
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
  // INT_MIN has no positive counterpart in an int, so negating it to get the magnitude would
  // overflow.
  EXPECT_EQ(SizeClass(INT_MIN), 2);
}

TEST(TakeCryptLine, StoresTheTextAndRecordOfACompiledLine) {
  CryptProgram program;
  const std::string text = "mov ax,00ffffh";
  EXPECT_EQ(TakeCryptLine(program, 2, text, ReadTestLine(text)), kDone);
  // The text is kept as typed, with leading zeros and the h; only the record holds the number.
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
  EXPECT_EQ(TakeCryptLine(program, 0, sixteen, ReadTestLine(sixteen)), CryptLineResult::kLineTooLong);
  EXPECT_EQ(CryptLineMessage(CryptLineResult::kLineTooLong), "Line too long: at most 15 characters");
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
  // The text is a valid line; index 17 is what gets it refused.
  EXPECT_EQ(TakeCryptLine(program, 17, "xor al,1", ReadTestLine("xor al,1")), kInvalid);
  EXPECT_EQ(program, before);
}

}  // namespace
}  // namespace vorn::crypt

// Crypt lines read by the assembler's own parser: every case of the
// compiler's table, the lines only the parser sees (case, blanks, sums,
// memory and far operands, numbers it refuses), and the messages.
#include "crypt/crypt_line.h"

#include <gtest/gtest.h>

#include <string>

#include "crypt/crypt_machine.h"
#include "crypt_compile_cases.h"
#include "crypt_lines.h"
#include "support/case_table.h"

namespace vorn::crypt {
namespace {

using namespace testing;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

TEST(CompileCryptLine, ReadsEveryCaseAsTheCompilerTableSays) {
  for (const CompileCase& c : kCompileCases) {
    const std::string where = std::string(kCompileCasesFile) + ":" + std::to_string(c.source_line) + " " + c.text;
    CryptProgram program;
    std::string text = c.text;
    EXPECT_EQ(CompileCryptLine(program, text, c.line), c.result) << where;
    const CryptRecord& record = program.records[static_cast<std::size_t>(c.line)];
    if (c.result != kDone) {
      EXPECT_EQ(program, CryptProgram{}) << where;
      continue;
    }
    EXPECT_EQ(LineText(program.texts[static_cast<std::size_t>(c.line)]), c.text) << where;
    EXPECT_EQ(OperationByte(record), c.operation) << where;
    EXPECT_EQ(static_cast<int>(record.form), c.form) << where;
    EXPECT_EQ(record.first, c.first) << where;
    EXPECT_EQ(record.second, c.second) << where;
    EXPECT_EQ(record.value, c.value) << where;
  }
}

struct ParsedCase {
  int line;
  const char* text;
  CryptLineResult result;
  int operation = 0;
  int value = 0;
};

const ParsedCase kParsedCases[] = {
    {__LINE__, "XOR AL,55", kDone, 26, 0x55},     // taken in lower case
    {__LINE__, "xor al , 55h", kDone, 26, 0x55},  // blanks around operands, the "h"
    {__LINE__, "add ax,5+10", kDone, 29, 0x15},   // numbers outside brackets add up
    {__LINE__, "add ax,10-1", kDone, 29, 0x0F},
    {__LINE__, "mov ax,bx,", kDone, 25, 0},       // a third operand that is empty
    {__LINE__, "mov al,ffh", kInvalid},           // not a number: starts with a letter
    {__LINE__, "mov al,123456789abc", kInvalid},  // twelve digits
    {__LINE__, "mov al,[bx]", kInvalid},
    {__LINE__, "mov al,byte ptr [bx]", kInvalid},  // also longer than a line shows
    {__LINE__, "mov al,b,[bx]", kInvalid},
    {__LINE__, "mov ax,es", kInvalid},
    {__LINE__, "mov es,ax", kInvalid},
    {__LINE__, "mov ax,cr0", kSize},       // a 32-bit register
    {__LINE__, "mov al,short 5", kSize},   // "short" gives the number a size
    {__LINE__, "mov ax,10:20", kInvalid},  // a far address is two operands and more
    {__LINE__, "loop 10:1", kInvalid},
    {__LINE__, "mov al,[", kInvalid},  // the parser's own refusal
    {__LINE__, "rep", kIllegal},
    {__LINE__, "rep mov ax,bx", kInvalid},  // a rep prefix takes no operands
    {__LINE__, "repx mov al,1", kInvalid},
    {__LINE__, "", kIllegal},
    {__LINE__, "mov ax,00000ffffh",
     CryptLineResult::kLineTooLong},  // runs what the 15 shown characters say, or nothing
};

TEST(CompileCryptLine, LinesOnlyTheParserSees) {
  test::ForEachRow(__FILE__, kParsedCases, [](const ParsedCase& c) {
    CryptProgram program;
    std::string text = c.text;
    EXPECT_EQ(CompileCryptLine(program, text, 0), c.result);
    EXPECT_EQ(text, Lower(c.text));  // what the input window shows again after an error
    if (c.result != kDone) {
      EXPECT_EQ(program, CryptProgram{});
      return;
    }
    EXPECT_EQ(LineText(program.texts[0]), Lower(c.text));
    EXPECT_EQ(OperationByte(program.records[0]), c.operation);
    EXPECT_EQ(program.records[0].value, c.value);
  });
}

TEST(CompileCryptLine, TheAssemblersMessages) {
  EXPECT_EQ(CryptLineMessage(kInvalid), "Invalid operand");
  EXPECT_EQ(CryptLineMessage(kIllegal), "Illegal instruction");
  EXPECT_EQ(CryptLineMessage(kRange), "Jump out of range");
  EXPECT_EQ(CryptLineMessage(kSize), "Operand size do not match or missing");
  EXPECT_EQ(CryptLineMessage(kDone), "");
}

// A refused line leaves the line it would replace as it was.
TEST(CompileCryptLine, ARefusedLineKeepsTheOldOne) {
  CryptProgram program;
  std::string text = "xor al,55";
  ASSERT_EQ(CompileCryptLine(program, text, 0), kDone);
  const CryptProgram before = program;
  text = "MOV AL,300";
  EXPECT_EQ(CompileCryptLine(program, text, 0), kSize);
  EXPECT_EQ(text, "mov al,300");
  EXPECT_EQ(program, before);
}

}  // namespace
}  // namespace vorn::crypt

#include "views/code_pattern.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/case_table.h"

namespace vorn {
namespace {

struct MatchCase {
  int line;
  const char* text;
  const char* pattern;
  bool matches;
};

TEST(CodePattern, QuestionMarkMatchesAnyRun) {
  const MatchCase cases[] = {
      {__LINE__, "mov ax,01234", "mov ax,01234", true},
      {__LINE__, "mov ax,01234", "mov ax,0123", false},  // the whole text must match
      {__LINE__, "mov ax,0123", "mov ax,01234", false},
      {__LINE__, "mov ax,01234", "?ax,01234", true},  // "?" first
      {__LINE__, "mov ax,01234", "?bx,01234", false},
      {__LINE__, "mov ax,01234", "mov ?", true},          // "?" last takes the rest
      {__LINE__, "mov ax,01234", "mov ax,01234?", true},  // ... and may take nothing
      {__LINE__, "mov ax,01234", "?", true},
      {__LINE__, "mov ax,01234", "mov ?,?", true},  // several
      {__LINE__, "mov ax,[bx][si]", "mov ?,?[si]", true},
      {__LINE__, "mov ax,[bx][di]", "mov ?,?[si]", false},
      {__LINE__, "add ax,ax,ax", "?,ax", true},  // the later split matches
      {__LINE__, "jne 00001234", "j?e ?34", true},
      {__LINE__, "jne 00001235", "j?e ?34", false},
      {__LINE__, "mov ax,01234", "??", true},
      {__LINE__, "ab", "a?b", true},  // a run of none
      {__LINE__, "", "", true},       // the empty text
      {__LINE__, "", "?", true},
      {__LINE__, "", "??", true},
      {__LINE__, "", "a", false},
      {__LINE__, "a", "", false},
      {__LINE__, "???", "?", true},  // "?" in the text is a plain character
      // A blank and "?" at the end stand for operands, which may be none.
      {__LINE__, "retn", "retn ?", true},
      {__LINE__, "retn 00004", "retn ?", true},
      {__LINE__, "retn", "retn ??", true},
      {__LINE__, "retn", "?n ?", true},
      {__LINE__, "ret", "retn ?", false},
      {__LINE__, "retnx", "retn ?", false},
      {__LINE__, "retn", "retn x?", false},  // only a "?" run after the blank
      {__LINE__, "retn", "retn?", true},
  };
  test::ForEachRow(__FILE__, cases, [](const MatchCase& c) {
    EXPECT_EQ(MatchesPattern(c.text, c.pattern), c.matches) << '"' << c.text << "\" ~ \"" << c.pattern << '"';
  });
}

// A line as the decoder leaves it: the mnemonic blank-padded at 41..47,
// the operands from 48, zeros elsewhere.
disasm::InstructionLine Line(const char* mnemonic, const char* operands) {
  disasm::InstructionLine line;
  line.Clear();
  std::memset(line.chars.data() + disasm::kMnemonicColumn, ' ', disasm::kMnemonicWidth);
  std::memcpy(line.chars.data() + disasm::kMnemonicColumn, mnemonic, std::strlen(mnemonic));
  std::memcpy(line.chars.data() + disasm::kOperandColumn, operands, std::strlen(operands));
  line.chars[disasm::kBytesColumn] = '9';  // the byte digits are not part of the text
  return line;
}

TEST(CodePattern, TextOfALineIsSqueezedAndLowerCase) {
  EXPECT_EQ(ScanTextOf(Line("mov", "ax,0FF12")).View(), "mov ax,0ff12");
  // Without operands the padding of the mnemonic field is no part of the text.
  EXPECT_EQ(ScanTextOf(Line("nop", "")).View(), "nop");
  EXPECT_EQ(ScanTextOf(Line("???  ", "")).View(), "???");
  EXPECT_EQ(ScanTextOf(Line("int 3", "")).View(), "int 3");
  EXPECT_EQ(ScanTextOf(Line("repe", "movsb")).View(), "repe movsb");
  EXPECT_EQ(ScanTextOf(Line("jne", "00001234")).View(), "jne 00001234");
  EXPECT_TRUE(MatchesPattern(ScanTextOf(Line("lodsb", "")).View(), "?sb"));
}

}  // namespace
}  // namespace vorn

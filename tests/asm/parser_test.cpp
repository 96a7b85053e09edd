// The tokenizer's keyword order and numbers, and the records ParseLine fills.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "asm/assemble_text.h"
#include "asm/descriptor_table.h"
#include "asm/encoder.h"
#include "asm/parser.h"
#include "asm/tokenizer.h"

namespace vorn::assembler {
namespace {

// Checks the assembler from single tokens up to whole lines. NextToken is called directly on rows
// of text; Parse runs ParseLine and keeps the fault, the rewritten line and the operand records
// for the tests to look at; the encoder tests mostly go through AssembleText and look at what is
// refused. Numbers in the assembler text are hexadecimal throughout, with or without a closing h,
// so 10 is expected as 16.
struct TokenCase {
  const char* text;
  // For registers the code is the family's base plus the register number: esi is kTokenReg32 + 6.
  int code;
  // Needs more than 32 bits with a sign: -0ffffffff has to come out as -4294967295. It is 0 for
  // tokens that are not numbers.
  int64_t number;
  // Index just past the token. As the rows start at 0, it is also the number of characters taken:
  // 4 for 0ffhh, whose second h is left over.
  std::size_t end;
};

// The first keyword that is a prefix wins: overrides before segment
// registers, 32-bit registers before 16-bit ones, size letters with their comma.
constexpr TokenCase kTokenCases[] = {
    // clang-format off
    {"", kTokenEnd, 0, 0},           {",", kTokenComma, 0, 1},       {"es:", kTokenOverride, 0, 3},
    {"es", kTokenSegReg, 0, 2},      {"esi", kTokenReg32 + 6, 0, 3}, {"esp", kTokenReg32 + 4, 0, 3},
    {"si", kTokenReg16 + 6, 0, 2},   {"bh", kTokenReg8 + 7, 0, 2},   {"gs:", kTokenOverride + 5, 0, 3},
    {"b,", kTokenByte, 0, 2},        {"byte ptr", kTokenByte, 0, 8}, {"d,[bx]", kTokenDword, 0, 2},
    {"dword ptr", kTokenDword, 0, 9}, {"f,", kTokenFword, 0, 2},     {"short", kTokenShort, 0, 5},
    {"*8", kTokenScale8, 0, 2},      {"cr3", kTokenControlReg + 3, 0, 3}, {"dr7", kTokenDebugReg + 7, 0, 3},
    {"tr6", kTokenTestReg + 6, 0, 3}, {"cr1", kTokenOther, 0, 1}, {"+", kTokenPlus, 0, 1},
    {"-x", kTokenMinus, 0, 1},       {"?", kTokenOther, 0, 1},       {"10", kTokenNumber, 16, 2},
    {"0ffh", kTokenNumber, 255, 4},  {"0ffhh", kTokenNumber, 255, 4}, {"-10", kTokenNumber, -16, 3},
    {"+5]", kTokenNumber, 5, 2},     {"0ffffffff", kTokenNumber, 0xFFFFFFFF, 9},
    {"-0ffffffff", kTokenNumber, -0xFFFFFFFFLL, 10}, {"00000000001", kTokenNumber, 1, 11},
    // clang-format on
    {"ffh", kTokenOther, 0, 1},
};

// Text that matches no keyword and is no number gives kTokenOther and takes one character, as cr1
// does. ffh ends up there too, since a number has to start with a digit.
TEST(NextTokenTest, KeywordsNumbersAndOthers) {
  for (const TokenCase& c : kTokenCases) {
    const Token token = NextToken(c.text, 0);
    EXPECT_EQ(token.code, c.code) << '"' << c.text << '"';
    EXPECT_EQ(token.number, c.number) << '"' << c.text << '"';
    EXPECT_EQ(token.end, c.end) << '"' << c.text << '"';
  }
}

// Both value and length are limited. 100000000 is one above the largest value, 0ffffffff;
// 000000000001 is only 1 but has twelve characters, where the table above accepts eleven. A minus
// counts towards that length.
TEST(NextTokenTest, NumbersThatDoNotFitAreRefused) {
  for (const char* text : {"000000000001", "100000000", "0fffffffff", "-00000000001"}) {
    EXPECT_THROW(NextToken(text, 0), AsmFailure) << text;
  }
}

struct Parsed {
  // Empty when ParseLine accepted the line.
  std::optional<AsmFault> fault;
  std::string line;
  ParsedLine parsed;
  std::array<AsmOperand, 3> ops;  // those of parsed
};

// ParseLine changes the text it is given, so the line comes in by value and is stored only after
// the call; stored earlier, p.line would miss the lower-casing.
Parsed Parse(std::string line) {
  Parsed p;
  p.fault = ParseLine(line, p.parsed);
  p.line = line;
  p.ops = p.parsed.operands;
  return p;
}

TEST(ParseLineTest, LowerCasesTheLineInPlace) {
  const Parsed p = Parse("MOV AX,BX");
  EXPECT_FALSE(p.fault);
  EXPECT_EQ(p.line, "mov ax,bx");
  // ffff starts with a letter and so is no number token, yet the line still has to come back in
  // lower case.
  EXPECT_EQ(Parse("MOV AX,FFFF").line, "mov ax,ffff");
}

TEST(ParseLineTest, FarAddressSplitsAtTheColon) {
  const Parsed p = Parse("jmp 10:20");
  ASSERT_FALSE(p.fault);
  // One written operand fills two records: the segment comes first, marked with kFarSegment, and
  // the offset follows in the next. The third stays empty, with kind 0.
  EXPECT_EQ(p.ops[0].kind, kImmediate | kFarSegment);
  EXPECT_EQ(p.ops[0].immediate, 0x10u);
  EXPECT_EQ(p.ops[1].kind, kImmediate);
  EXPECT_EQ(p.ops[1].immediate, 0x20u);
  EXPECT_FALSE(p.ops[2].kind);
}

TEST(ParseLineTest, RepPrefixBelongsToTheLine) {
  EXPECT_EQ(Parse("rep movsb").parsed.rep, RepPrefix::kRepe);
  EXPECT_EQ(Parse("repz cmpsb").parsed.rep, RepPrefix::kRepe);
  EXPECT_EQ(Parse("repnz scasb").parsed.rep, RepPrefix::kRepne);
  EXPECT_EQ(Parse("movsb").parsed.rep, RepPrefix::kNone);
  // The word after the prefix is the mnemonic, so it must not show up as an operand.
  EXPECT_EQ(Parse("rep movsb").ops[0].kind, 0);
  // MnemonicWord is told which prefix was parsed and steps over it; a line with nothing but the
  // prefix leaves an empty word.
  EXPECT_EQ(MnemonicWord("repne scasb", RepPrefix::kRepne), "scasb");
  EXPECT_EQ(MnemonicWord("rep", RepPrefix::kRepe), "");
  EXPECT_EQ(MnemonicWord(" mov ax,bx", RepPrefix::kNone), "mov");
}

TEST(ParseLineTest, SixteenBitMemoryRecord) {
  const Parsed p = Parse("mov ax,es:word ptr [bx+si+10]");
  ASSERT_TRUE(p.fault);
  EXPECT_EQ(p.fault->error, kInvalidOperand);  // the size keyword comes before the override
  const Parsed q = Parse("mov ax,word ptr es:[bx+si+10]");
  ASSERT_FALSE(q.fault);
  const AsmOperand& m = q.ops[1];
  EXPECT_EQ(m.kind, kMemory);
  EXPECT_EQ(m.size, kSizeWord);
  EXPECT_EQ(m.segment_prefix, 0x26);
  // The registers of a 16-bit address are bits combined in one field, so their order in the text
  // is not kept here.
  EXPECT_EQ(m.address16, kAddressBx | kAddressSi);
  EXPECT_TRUE(m.displacement_written);
  EXPECT_EQ(m.displacement, 0x10u);
  EXPECT_EQ(m.address_size, 16);
}

TEST(ParseLineTest, ThirtyTwoBitMemoryRecord) {
  const Parsed p = Parse("mov eax,dword ptr fs:[ebx*4+eax-8]");
  ASSERT_FALSE(p.fault);
  const AsmOperand& m = p.ops[1];
  EXPECT_EQ(m.size, kSizeDword);
  EXPECT_EQ(m.segment_prefix, 0x64);
  // reg holds the register read first, not the base: here ebx is the scaled one, and kScaleOnFirst
  // records that.
  EXPECT_EQ(m.reg, 3);        // ebx, read first
  EXPECT_EQ(m.index_reg, 0);  // eax
  // The low bits hold the scale as a power of two, so *4 is stored as 2.
  EXPECT_EQ(m.sib_flags, kHasBase | kHasIndex | kScaleGiven | kScaleOnFirst | 2);
  // -8 wrapped to 32 bits.
  EXPECT_EQ(m.displacement, 0xFFFFFFF8u);
  EXPECT_EQ(m.address_size, 32);
}

TEST(ParseLineTest, ShortAndRegisters) {
  const Parsed p = Parse("jmp short 5");
  EXPECT_EQ(p.ops[0].kind, kImmediate);
  EXPECT_EQ(p.ops[0].size, kSizeShort);
  const Parsed q = Parse("mov cr2,eax");
  EXPECT_EQ(q.ops[0].kind, kControlReg);
  EXPECT_EQ(q.ops[0].reg, 2);
  // Segment registers count from 0 in the order es, cs, ss, ds, fs, gs.
  EXPECT_EQ(Parse("mov ax,gs").ops[1].seg_reg, 5);
}

// A blank line passes the parser without a fault; it is EncodeInstruction that refuses it.
TEST(ParseLineTest, BlankLineHasNoMnemonic) {
  const Parsed p = Parse(" ");
  ASSERT_FALSE(p.fault);
  const AsmResult result = EncodeInstruction(p.line, p.parsed, AsmTarget{});
  ASSERT_TRUE(result.fault());
  EXPECT_EQ(result.fault()->error, kIllegalInstruction);
}

// The lines fail for different reasons, such as an unknown name, a missing size or a target too
// far away, and none may leave partial code behind.
TEST(EncodeInstructionTest, GivesNoBytesOnAnError) {
  for (const char* text : {"add [bx],5", "loop 1000", "frob", "mov al,1234", "call al"}) {
    const AsmResult result = AssembleText(text, AsmTarget{16, 0x100, 0});
    EXPECT_FALSE(result.ok()) << text;
    EXPECT_TRUE(result.code().empty()) << text;
  }
}

struct FaultCase {
  const char* text;
  AsmError error;
  OperandPlace operand;
};

// An error names the operand whose form, size or value is refused; none when
// the name, the rep prefix, the operand sizes together or what follows a
// third operand are.
constexpr FaultCase kFaultCases[] = {
    {"frob", kIllegalInstruction, OperandPlace::kNone},
    {"add ax,bl", kSizeMismatch, OperandPlace::kNone},
    {"repx movsb", kInvalidOperand, OperandPlace::kNone},
    {"imul ax,bx,5,", kInvalidOperand, OperandPlace::kNone},
    {"rep add ax,bx", kInvalidOperand, OperandPlace::kFirst},  // a rep prefix takes no operands
    {"loop 1000", kJumpOutOfRange, OperandPlace::kFirst},
    {"push byte ptr [bx]", kInvalidOperand, OperandPlace::kFirst},
    {"mov al,1234", kInvalidOperand, OperandPlace::kSecond},
    {"mov ax,[bx+cx]", kInvalidOperand, OperandPlace::kSecond},
    {"lea ax,bx", kInvalidOperand, OperandPlace::kSecond},
    {"in al,100", kInvalidOperand, OperandPlace::kSecond},
    {"mov ax,bx,cx", kInvalidOperand, OperandPlace::kThird},
    {"shld ax,bx,dl", kInvalidOperand, OperandPlace::kThird},
};

// Hex explains some rows: the 100 in "in al,100" is 256, one more than a byte port can hold.
TEST(EncodeInstructionTest, AnErrorNamesTheOperandItConcerns) {
  for (const FaultCase& c : kFaultCases) {
    const AsmResult result = AssembleText(c.text, AsmTarget{16, 0x100, 0});
    // Has to be an ASSERT, since the next checks read through fault().
    ASSERT_TRUE(result.fault()) << c.text;
    EXPECT_EQ(result.fault()->error, c.error) << c.text;
    EXPECT_EQ(static_cast<int>(result.fault()->operand), static_cast<int>(c.operand)) << c.text;
  }
}

// The wording is compared to the letter, so a changed message must be changed here as well.
TEST(EncodeInstructionTest, MessagesByCode) {
  EXPECT_EQ(AsmMessage(kInvalidOperand), "Invalid operand");
  EXPECT_EQ(AsmMessage(kIllegalInstruction), "Illegal instruction");
  EXPECT_EQ(AsmMessage(kJumpOutOfRange), "Jump out of range");
  EXPECT_EQ(AsmMessage(kSizeMismatch), "Operand size do not match or missing");
}

}  // namespace
}  // namespace vorn::assembler

namespace vorn::assembler {
namespace {

// The first-letter buckets give the descriptor a search of the whole
// mnemonic table gives, for every name and for words that name nothing.
TEST(DescriptorTableTest, BucketsAgreeWithTheWholeTable) { EXPECT_TRUE(BucketsAgreeWithTheTable()); }

}  // namespace
}  // namespace vorn::assembler

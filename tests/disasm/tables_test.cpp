// The decoder's constant tables: mnemonic indices, groups, size pairs and the
// undefined part of the two-byte map.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "disasm/mnemonic_table.h"
#include "disasm/opcode_map.h"

namespace vorn::disasm {
namespace {

struct IndexCase {
  int index;
  const char* name;
};

// Indices the assembler and the maps rely on.
constexpr IndexCase kIndexCases[] = {
    {9, "???  "},       {10, "aaa"},    {31, "esc"},         {50, "jmp"},
    {83, "repe"},       {85, "retn"},   {106, "es:"},        {109, "cs:"},
    {110, "retf"},      {133, "fs:"},   {134, "gs:"},        {181, "verw"},
    {182, "loadall286"}, {183, "int 3"}, {184, "jz"},        {197, "jz"},
    {202, "ret"},       {216, "setz"},  {217, "loadall386"}, {218, "setalc"},
    {219, "jmps"},      {220, ""},
};

TEST(MnemonicTableTest, NamesSitAtTheirIndices) {
  for (const IndexCase& c : kIndexCases) {
    EXPECT_STREQ(MnemonicTable[c.index], c.name) << "index " << c.index;
  }
  EXPECT_EQ(kMnemonicCount, 212);
}

TEST(MnemonicTableTest, FindReturnsTheFirstMatchBelowTheEmptyEntry) {
  EXPECT_EQ(FindMnemonic("???  "), 9);
  EXPECT_EQ(FindMnemonic("jz"), 184);  // the first of the two
  EXPECT_EQ(FindMnemonic("jmps"), 219);
  EXPECT_EQ(FindMnemonic("int 3"), 183);
  EXPECT_EQ(FindMnemonic("ds:"), 107);
  EXPECT_EQ(FindMnemonic(""), -1);  // the search ends at the empty entry
  EXPECT_EQ(FindMnemonic("MOV"), -1);
  EXPECT_EQ(FindMnemonic("mo"), -1);
}

TEST(MnemonicTableTest, OnlyTheIntendedNamesRepeat) {
  std::set<std::string> seen;
  std::set<std::string> repeated;
  for (int index = kFirstMnemonic; index <= kLastMnemonic; ++index) {
    if (!seen.insert(MnemonicTable[index]).second) repeated.insert(MnemonicTable[index]);
  }
  EXPECT_EQ(repeated, std::set<std::string>{"jz"});
}

std::string RowNames(const std::array<uint16_t, 8>& row) {
  std::string names;
  for (uint16_t index : row) names += std::string(names.empty() ? "" : "|") + MnemonicTable[index];
  return names;
}

TEST(GroupTableTest, RowsNameTheGroupMembersByReg) {
  struct GroupCase {
    int group;
    const char* names;
  };
  constexpr GroupCase kGroups[] = {
      {0, "inc|dec|call|call|jmp|jmp|push|???  "},
      {1, "add|or|adc|sbb|and|sub|xor|cmp"},
      {2, "test|???  |not|neg|mul|imul|div|idiv"},
      {3, "rol|ror|rcl|rcr|shl|shr|???  |sar"},
      {4, "sldt|str|lldt|ltr|verr|verw|???  |???  "},
      {5, "sgdt|sidt|lgdt|lidt|smsw|???  |lmsw|???  "},
      {6, "???  |???  |???  |???  |bt|bts|btr|btc"},
  };
  for (const GroupCase& c : kGroups) {
    EXPECT_EQ(RowNames(GroupTable[static_cast<std::size_t>(c.group)]), c.names) << "group " << c.group;
  }
}

TEST(SizePairTableTest, PairsAreSixteenThenThirtyTwoBitNames) {
  constexpr const char* kPairs[] = {"cwd cdq",     "cbw cwde",     "cmpsw cmpsd", "lodsw lodsd",
                                    "movsw movsd", "popf popfd",   "pushf pushfd", "scasw scasd",
                                    "stosw stosd", "???   ???  ",  "insw insd",   "outsw outsd",
                                    "popa popad",  "pusha pushad", "iret iretd"};
  for (std::size_t i = 0; i < SizePairTable.size(); ++i) {
    const std::string pair = std::string(MnemonicTable[SizePairTable[i][0]]) + " " + MnemonicTable[SizePairTable[i][1]];
    EXPECT_EQ(pair, kPairs[i]) << "pair " << 300 + i;
  }
}

bool ValidSelector(uint16_t selector) {
  return selector < kGroupCount || (selector >= kFirstMnemonic && selector < kLastMnemonic) ||
         (selector >= kFirstSizePair && selector < kFirstSizePair + kSizePairCount) ||
         selector == kAddressPairJcxz;
}

TEST(OpcodeMapTest, EveryEntryHasAValidSelector) {
  for (int opcode = 0; opcode < 256; ++opcode) {
    EXPECT_TRUE(ValidSelector(OpcodeMap[static_cast<std::size_t>(opcode)].mnemonic)) << std::hex << opcode;
    EXPECT_TRUE(ValidSelector(OpcodeMap0F[static_cast<std::size_t>(opcode)].mnemonic)) << "0F " << std::hex << opcode;
  }
}

// The undefined second bytes, as the map's documentation lists them, are
// exactly the bytes with "???  " and no operands.
TEST(OpcodeMapTest, UndefinedTwoByteOpcodesMatchTheirList) {
  std::set<int> listed = {0x04, 0x25, 0xA2, 0xA6, 0xA7, 0xAA, 0xAE, 0xB0, 0xB8, 0xB9};
  for (int b = 0x08; b <= 0x1F; ++b) listed.insert(b);
  for (int b = 0x27; b <= 0x7F; ++b) listed.insert(b);
  for (int b = 0xC0; b <= 0xFF; ++b) listed.insert(b);
  std::set<int> in_map;
  for (int b = 0; b < 256; ++b) {
    const OpcodeEntry& entry = OpcodeMap0F[static_cast<std::size_t>(b)];
    if (entry.mnemonic == kUnknown && entry.form == kNoOperands) in_map.insert(b);
  }
  EXPECT_EQ(in_map, listed);
}

TEST(OpcodeMapTest, PrefixFormsBelongToThePrefixBytes) {
  std::set<int> prefixes;
  for (int b = 0; b < 256; ++b) {
    const OperandForm form = OpcodeMap[static_cast<std::size_t>(b)].form;
    if (form == kSegmentPrefix || form == kOperandSizePrefix || form == kAddressSizePrefix ||
        form == kRepeatPrefix) {
      prefixes.insert(b);
    }
  }
  EXPECT_EQ(prefixes, (std::set<int>{0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65, 0x66, 0x67, 0xF2, 0xF3}));
}

}  // namespace
}  // namespace vorn::disasm

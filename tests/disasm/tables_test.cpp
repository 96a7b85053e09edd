// The decoder's constant tables, where a fact from outside the tables can
// check them. Their contents are checked by decoding known encodings (the
// data files, among them groups.txt with the manual's group rows) and
// against a reference disassembler (the oracle test); that the rows of the
// mnemonic table sit at their indices and that every map selector is valid
// is checked at compile time.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "disasm/mnemonic_table.h"
#include "disasm/opcode_map.h"

namespace vorn::disasm {
namespace {

// The assembler's search: the first name that matches, never the empty
// entry that ends the table.
TEST(MnemonicTableTest, FindReturnsTheFirstMatchBelowTheEmptyEntry) {
  EXPECT_EQ(FindMnemonic("???  "), 9);
  EXPECT_EQ(FindMnemonic("jz"), 184);  // the first of the two
  EXPECT_EQ(FindMnemonic("jmps"), 219);
  EXPECT_EQ(FindMnemonic("int 3"), 183);
  EXPECT_EQ(FindMnemonic("ds:"), 107);
  EXPECT_EQ(FindMnemonic(""), -1);  // the search ends at the empty entry
  EXPECT_EQ(FindMnemonic("MOV"), -1);
  EXPECT_EQ(FindMnemonic("mo"), -1);
  EXPECT_EQ(FindMnemonic("movsbx"), -1);
}

TEST(MnemonicTableTest, OnlyTheIntendedNamesRepeat) {
  std::set<std::string> seen;
  std::set<std::string> repeated;
  for (int index = kFirstMnemonic; index <= kLastMnemonic; ++index) {
    if (!seen.insert(MnemonicTable[index]).second) repeated.insert(MnemonicTable[index]);
  }
  EXPECT_EQ(repeated, std::set<std::string>{"jz"});
}

// The processor manual's legacy prefixes (segment overrides, operand and
// address size, the repeat prefixes) are exactly the bytes with a prefix
// form; lock is a line of its own and has none.
TEST(OpcodeMapTest, PrefixFormsBelongToTheManualsPrefixBytes) {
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

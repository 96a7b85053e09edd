// The operand notation primitives, called directly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/hex_text.h"
#include "disasm/operand_text.h"

namespace vorn::disasm {
namespace {

// A zero-filled destination the primitives append to.
struct Buffer {
  // The zeros end the text: Text() reads up to the first zero, which works because a sink stops
  // before its last cell.
  std::array<char, 64> chars{};
  // The sink is built from raw pointers into chars, so this Buffer has to stay alive and in place
  // while the sink is in use.
  TextSink Sink() { return TextSink(chars.data(), chars.data() + chars.size()); }
  std::string Text() const { return chars.data(); }
};

TEST(HexToTextTest, WritesLittleEndianNumbersMostSignificantFirst) {
  const uint8_t bytes[] = {0x78, 0x56, 0x34, 0x12};
  char digits[9] = {};
  HexToText(bytes, digits, 4);
  EXPECT_STREQ(digits, "12345678");
  char two[3] = {};
  // bytes + 3 is the most significant byte, 0x12, so a count of one gives its two digits alone.
  HexToText(bytes + 3, two, 1);
  EXPECT_STREQ(two, "12");
  char value[5] = {};
  // A count of 2 keeps the low two bytes: 0xABCDEF loses AB and leaves CDEF.
  HexValueToText(0xABCDEF, value, 2);
  EXPECT_STREQ(value, "CDEF");
  // The call runs at compile time here, so HexToText has to stay usable in constant expressions.
  static_assert([] {
    char text[4] = {};
    const uint8_t b[] = {0xAF, 0x0B};
    HexToText(b, text, 2);
    return text[0] == '0' && text[1] == 'B' && text[2] == 'A' && text[3] == 'F';
  }());
}

struct ImmCase {
  std::vector<uint8_t> bytes;
  bool quiet;
  const char* text;
};

TEST(ImmTextTest, DigitsAndCharacterComment) {
  // The characters follow the order of the digits, so 41 42 reads 4241 and "BA". One control byte
  // drops the whole comment: 41 0D shows no text although 41 alone shows "A". Bytes from 0x80 up
  // still count as characters.
  const ImmCase kCases[] = {
      {{0x41}, false, "041  ;\"A\""},
      {{0x41, 0x42}, false, "04241  ;\"BA\""},
      {{0x0D}, false, "00D"},
      {{0x41, 0x0D}, false, "00D41"},
      {{0x20, 0x20}, false, "02020  ;\"  \""},
      {{0x20, 0x20}, true, "02020"},
      {{0x80}, false, "080  ;\"\x80\""},
      {{0x78, 0x56, 0x34, 0x12}, false, "012345678"},
      {{0x61, 0x62, 0x63, 0x64}, false, "064636261  ;\"dcba\""},
  };
  for (const ImmCase& c : kCases) {
    DecoderState state;
    state.quiet_immediates = c.quiet ? 1 : 0;
    Buffer out;
    TextSink sink = out.Sink();
    ImmText(state, sink, c.bytes.data(), static_cast<int>(c.bytes.size()));
    EXPECT_EQ(out.Text(), c.text);
  }
}

// The digits give the magnitude; the comment shows the byte itself.
TEST(SignedByteTextTest, NegativeBytesShowTheirMagnitudeAndTheirOwnCharacter) {
  struct Case {
    uint8_t byte;
    bool quiet;
    const char* text;
  };
  // 0xE0 is -32, so its digits are -020 while the comment keeps the byte E0. 0x80 has the
  // magnitude 0x80, which a signed byte cannot hold as a positive number. 0x1F and 0x20 sit on
  // either side of the limit where the comment begins.
  const Case kCases[] = {{0xFF, false, "-001  ;\"\xFF\""}, {0x80, false, "-080  ;\"\x80\""},
                         {0x7F, false, "07F  ;\"\x7F\""},  {0x00, false, "000"},
                         {0xE0, false, "-020  ;\"\xE0\""}, {0xC1, false, "-03F  ;\"\xC1\""},
                         {0x01, false, "001"},               {0x1F, false, "01F"},
                         {0x20, false, "020  ;\" \""},       {0xFF, true, "-001"}};
  for (const Case& c : kCases) {
    DecoderState state;
    state.quiet_immediates = c.quiet ? 1 : 0;
    Buffer out;
    TextSink sink = out.Sink();
    SignedByteText(state, sink, &c.byte);
    // The int conversion makes a failure print the byte as a number instead of a raw character.
    EXPECT_EQ(out.Text(), c.text) << int{c.byte};
  }
}

// The operand and the count of MemOperand, with the ModRM byte at bytes[1].
struct MemCase {
  uint16_t address_size;
  std::vector<uint8_t> bytes;  // opcode, ModRM, SIB, displacement
  const char* text;
  uint16_t count;
};

TEST(MemOperandTest, CountsOpcodeModRmSibAndDisplacement) {
  // The count includes the opcode: 8B 06 34 12 is opcode, ModRM and two displacement bytes, so 4.
  // In 8B 04 8D the SIB byte splits into scale 2, index 1 and base 5; with mod 0 that base means a
  // 32-bit displacement, printed in the base's place before [ecx]*4.
  const MemCase kCases[] = {
      {16, {0x8B, 0x00}, "[bx][si]", 2},
      {16, {0x8B, 0x06, 0x34, 0x12}, "[01234]", 4},
      {16, {0x8B, 0x47, 0xFE}, "[bx][-0002]", 3},
      {16, {0x8B, 0x86, 0x00, 0x10}, "[bp][01000]", 4},
      {16, {0x8B, 0xC3}, "bx", 2},
      {32, {0x8B, 0x04, 0x88}, "[eax][ecx]*4", 3},
      {32, {0x8B, 0x05, 0x78, 0x56, 0x34, 0x12}, "[012345678]", 6},
      {32, {0x8B, 0x44, 0x24, 0x08}, "[esp][00008]", 4},
      {32, {0x8B, 0x84, 0x8B, 0x00, 0x10, 0x00, 0x00}, "[ebx][ecx]*4[000001000]", 7},
      {32, {0x8B, 0x04, 0x8D, 0x00, 0x10, 0x00, 0x00}, "[000001000][ecx]*4", 7},
      {32, {0x8B, 0x45, 0x80}, "[ebp][-0080]", 3},
      {32, {0x8B, 0x85, 0x00, 0x01, 0x00, 0x00}, "[ebp][000000100]", 6},
  };
  for (const MemCase& c : kCases) {
    DecoderState state;
    state.address_size = c.address_size;
    // MemOperand takes the ModRM fields from state, so they are split here first: 0x47 gives mod
    // 1, reg 0, rm 7.
    state.mod = static_cast<uint16_t>(c.bytes[1] >> 6);
    state.reg = static_cast<uint16_t>((c.bytes[1] >> 3) & 7);
    state.rm = static_cast<uint16_t>(c.bytes[1] & 7);
    // The third byte is split as a SIB even where it is a displacement. In 8B 06 34 12 the 0x34
    // sets index 6 and base 4, and the expected text must show no trace of them.
    if (c.bytes.size() > 2) {
      state.scale = static_cast<uint16_t>(c.bytes[2] >> 6);
      state.index = static_cast<uint16_t>((c.bytes[2] >> 3) & 7);
      state.base = static_cast<uint16_t>(c.bytes[2] & 7);
    }
    std::vector<uint8_t> bytes = c.bytes;
    // The padding keeps reads past a short row inside the vector.
    bytes.resize(16, 0);
    Buffer out;
    TextSink sink = out.Sink();
    EXPECT_EQ(MemOperand(state, sink, bytes.data(), 1), c.count) << c.text;
    EXPECT_EQ(out.Text(), c.text);
  }
}

TEST(MemOperandTest, OnlyAMemoryOperandConsumesTheOverride) {
  const uint8_t bytes[16] = {0x8B, 0x07};
  DecoderState state;
  state.pending_segment = {'e', 's', ':', 0};
  // This contradicts the ModRM byte 07 in bytes, which has mod 0; the expected "ax" shows that the
  // fields in state decide.
  state.mod = 3;
  Buffer reg;
  TextSink reg_sink = reg.Sink();
  MemOperand(state, reg_sink, bytes, 1);
  EXPECT_EQ(reg.Text(), "ax");
  EXPECT_EQ(state.pending_segment[0], 'e');
  // The same state is reused so that the override left over from the register call is the one
  // printed and cleared here.
  state.mod = 0;
  state.rm = 7;
  Buffer mem;
  TextSink mem_sink = mem.Sink();
  MemOperand(state, mem_sink, bytes, 1);
  EXPECT_EQ(mem.Text(), "es:[bx]");
  EXPECT_EQ(state.pending_segment[0], 0);
}

TEST(SizeLetterTest, LetterOnlyForMemoryOperands) {
  DecoderState state;
  struct Case {
    uint16_t mod;
    unsigned w;
    uint16_t operand_size;
    const char* text;
    uint16_t result;
  };
  // With w 0 the letter is b at either operand size; with w 1 the operand size picks w or d. The
  // result counts the characters written, letter and comma, and is 0 for mod 3, a register.
  const Case kCases[] = {{0, 0, 16, "b,", 2}, {1, 1, 16, "w,", 2}, {2, 1, 32, "d,", 2},
                         {2, 0, 32, "b,", 2}, {3, 1, 16, "", 0}};
  for (const Case& c : kCases) {
    state.mod = c.mod;
    state.operand_size = c.operand_size;
    Buffer out;
    TextSink sink = out.Sink();
    EXPECT_EQ(SizeLetter(state, sink, c.w), c.result);
    EXPECT_EQ(out.Text(), c.text);
  }
}

TEST(DirectAddressTest, WidthFollowsTheAddressSize) {
  const uint8_t bytes[] = {0x78, 0x56, 0x34, 0x12};
  Buffer narrow;
  TextSink narrow_sink = narrow.Sink();
  // bytes starts at the address itself, yet the result also counts an opcode byte: 1 + 2 here and
  // 1 + 4 for the wide form.
  EXPECT_EQ(DirectAddress(narrow_sink, bytes, 16), 3);
  EXPECT_EQ(narrow.Text(), "[05678]");
  Buffer wide;
  TextSink wide_sink = wide.Sink();
  EXPECT_EQ(DirectAddress(wide_sink, bytes, 32), 5);
  EXPECT_EQ(wide.Text(), "[012345678]");
}

TEST(TextSinkTest, NeverWritesTheLastCell) {
  std::array<char, 8> cells{};
  // These marks lie beyond the sink's five cells. cells[4] stays zero and ends the string after
  // four characters; if it were overwritten, the read below would run through the marks and off
  // the array.
  cells[5] = cells[6] = cells[7] = '#';
  TextSink sink(cells.data(), cells.data() + 5);
  sink.Put("abcdefgh");
  EXPECT_EQ(std::string(cells.data()), "abcd");
  EXPECT_EQ(cells[5], '#');
}

}  // namespace
}  // namespace vorn::disasm

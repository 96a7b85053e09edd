// The shared Code view line: offset, colon, bytes, instruction; and its dump
// text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "decode_helpers.h"
#include "disasm/code_line.h"

namespace vorn::disasm {
namespace {

struct Built {
  uint16_t length;
  InstructionLine line;
};

Built Build(DecoderState& state, const std::vector<uint8_t>& bytes, uint32_t at, uint32_t file_length,
            int32_t base_offset = 0, ReferenceList* references = nullptr) {
  const std::vector<uint8_t> window = testing::WithGuard(bytes);
  Built built{};
  built.line.chars.fill('#');  // BuildCodeLine clears the line itself
  built.length = BuildCodeLine(state, built.line, DecodeSource{window.data(), at, file_length, base_offset},
                               references);
  return built;
}

// Columns 12.. of the dump text begin at position 10 of the text.
std::string Padded(const std::string& offset_and_bytes, const std::string& instruction) {
  return offset_and_bytes + std::string(kMnemonicColumn - kOffsetColumn - offset_and_bytes.size(), ' ') +
         instruction;
}

TEST(BuildCodeLineTest, OffsetColonBytesAndInstruction) {
  DecoderState state = testing::StateFor(16);
  const Built b = Build(state, {0xB8, 0x01, 0x00}, 0x100, 0x1000);
  EXPECT_EQ(b.length, 3);
  EXPECT_EQ(DumpText(b.line).View(), Padded("00000100: B80100", "mov    ax,00001"));
  EXPECT_EQ(b.line.chars[0], 0);
  EXPECT_EQ(b.line.chars[11], 0);
}

TEST(BuildCodeLineTest, OffsetIncludesTheBaseOffsetAndWraps) {
  DecoderState state = testing::StateFor(16);
  const Built b = Build(state, {0x90}, 0x10, 0x1000, -0x20);
  EXPECT_EQ(DumpText(b.line).View(), Padded("FFFFFFF0: 90", "nop"));
}

TEST(BuildCodeLineTest, BytesStopAtTheEndOfTheFile) {
  DecoderState state = testing::StateFor(16);
  const Built b = Build(state, {0xB8, 0x34}, 0x7FE, 0x800);
  EXPECT_EQ(b.length, 3);
  EXPECT_EQ(DumpText(b.line).View(), Padded("000007FE: B834", "mov    ax,0FF34  ;\"\xFF" "4\""));
}

TEST(BuildCodeLineTest, TheLineBehindTheLastByteShowsOnlyItsOffset) {
  DecoderState state = testing::StateFor(16);
  const Built b = Build(state, {}, 0x800, 0x800);
  EXPECT_EQ(b.length, 1);
  EXPECT_EQ(DumpText(b.line).View(), "00000800:");
}

TEST(BuildCodeLineTest, MarkersAppearOnlyWithAReferenceList) {
  DecoderState state = testing::StateFor(16);
  ReferenceList references;
  const Built shown = Build(state, {0xEB, 0x00}, 0, 0x100, 0, &references);
  EXPECT_EQ(DumpText(shown.line).View(), Padded("00000000: EB00", "jmps   00000002  ---------- (1)"));
  const Built dumped = Build(state, {0xEB, 0x00}, 0, 0x100);
  EXPECT_EQ(DumpText(dumped.line).View(), Padded("00000000: EB00", "jmps   00000002"));
}

// After a line that is a prefix standing alone, the sizes in force carry on;
// after any other line they return to the default size.
TEST(BuildCodeLineTest, SizesCarryOnOnlyAfterALonePrefix) {
  struct Case {
    uint16_t last_first_byte;
    const char* text;
  };
  const Case kCases[] = {{0xF0, "mov    eax,[bx]"}, {0xF3, "mov    eax,[bx]"}, {0x2E, "mov    eax,[bx]"},
                         {0x90, "mov    ax,[bx]"},  {0x00, "mov    ax,[bx]"},  {0x66, "mov    ax,[bx]"}};
  for (const Case& c : kCases) {
    DecoderState state = testing::StateFor(16);
    state.operand_size = 32;
    state.last_first_byte = c.last_first_byte;
    const Built b = Build(state, {0x8B, 0x07}, 0, 0x100);
    EXPECT_EQ(testing::InstructionText(b.line), c.text) << std::hex << c.last_first_byte;
  }
}

// The dump writes a line in two steps, from a decode that writes no bytes;
// the text must be what the line BuildCodeLine makes gives, character for
// character. Random bytes reach every form, prefixes standing alone (whose
// sizes carry on), comments with characters above 7Fh, and lines that end
// past the file, whose bytes are shown only up to its end.
TEST(DumpStepsTest, GiveTheTextOfTheWholeLine) {
  struct Case {
    uint16_t size;
    uint32_t file_length;  // of the 4096 bytes; the rest lies past the end
    int32_t base_offset;
    std::vector<uint8_t> front;  // bytes put first
  };
  // 66 67 81 84 24 + disp32 + imm32: 14 bytes, the longest line.
  const std::vector<uint8_t> longest = {0x66, 0x67, 0x26, 0x81, 0x84, 0x24, 1, 2, 3, 4, 5, 6, 7, 8};
  const Case kCases[] = {{16, 4096, 0, {}}, {32, 4096, 0, {}}, {16, 4093, 0x1234, {}},
                         {32, 4090, -16, longest}, {16, 4096, 0, longest}, {64, 4096, 0, {}},
                         {64, 4091, 0x100, longest}};
  std::mt19937 random(11);
  for (const Case& c : kCases) {
    std::vector<uint8_t> bytes(4096);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    std::copy(c.front.begin(), c.front.end(), bytes.begin());
    const std::vector<uint8_t> window = testing::WithGuard(bytes);
    DecoderState whole = testing::StateFor(c.size), stepped = testing::StateFor(c.size);
    InstructionLine line, dump_line;
    char expected[kDumpTextRoom], text[kDumpTextRoom];
    for (uint32_t at = 0; at < c.file_length;) {
      const DecodeSource source{window.data() + at, at, c.file_length, c.base_offset};
      const uint16_t length = BuildCodeLine(whole, line, source, nullptr);
      const DumpTextSize want = CopyDumpText(line, expected);
      const uint16_t dump_length = DecodeForDump(stepped, dump_line, source);
      WriteDumpStart(source, dump_length, text);
      const DumpTextSize got = WriteDumpEnd(dump_line, text);
      ASSERT_EQ(dump_length, length) << "at " << at << " size " << c.size;
      ASSERT_EQ(std::string_view(text, got.length), std::string_view(expected, want.length))
          << "at " << at << " size " << c.size;
      ASSERT_EQ(got.below_7f, want.below_7f) << "at " << at;
      at += length;
    }
  }
}

TEST(DumpTextTest, ZerosShowAsBlanksAndTrailingBlanksGo) {
  InstructionLine line;
  line.chars[2] = 'a';
  line.chars[5] = 'b';
  line.chars[6] = ' ';
  line.chars[131] = 0;
  EXPECT_EQ(DumpText(line).View(), "a  b");
  InstructionLine full;
  full.chars.fill('x');
  EXPECT_EQ(DumpText(full).View().size(), static_cast<std::size_t>(kLineLength - kOffsetColumn));
}

TEST(SelectDefaultSizeTest, SwitchesBothSizesAndStartsAfresh) {
  DecoderState state;
  state.last_first_byte = 0xF0;
  SelectDefaultSize(state, 32);
  EXPECT_EQ(state.default_size, 32);
  EXPECT_EQ(state.other_size, 16);
  EXPECT_EQ(state.operand_size, 32);
  EXPECT_EQ(state.address_size, 32);
  EXPECT_EQ(state.last_first_byte, 0);
  SelectDefaultSize(state, 16);
  EXPECT_EQ(state.default_size, 16);
  EXPECT_EQ(state.other_size, 32);
}

}  // namespace
}  // namespace vorn::disasm

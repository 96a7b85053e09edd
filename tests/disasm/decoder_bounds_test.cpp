// Whatever the bytes, a decode stays inside its 16 readable bytes and its
// line, and gives a length the maps allow. Run under AddressSanitizer, a read
// past the 16 bytes (each window is its own heap block) is reported.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "decode_helpers.h"

namespace vorn::disasm {
namespace {

// Both tests build 16-byte patterns and pass them with a code size to CheckDecode. It decodes the
// same copy twice with one decoder state, first as a top-level line with references, then as an
// inner one without. The two lengths must agree, and the columns each line may fill are checked.
constexpr int kWindow = 16;
constexpr uint16_t kLongestInstruction = 14;

void CheckDecode(uint16_t size, const uint8_t* pattern) {
  auto window = std::make_unique<uint8_t[]>(kWindow);
  std::copy(pattern, pattern + kWindow, window.get());
  DecoderState state = testing::StateFor(size);
  InstructionLine top;
  InstructionLine inner;
  top.chars.fill(0);
  // Marks in columns 0 to 11 reveal a write by the decoder to the columns that belong to its
  // caller.
  for (int c = 0; c < kBytesColumn; ++c) top.chars[static_cast<std::size_t>(c)] = '#';
  const DecodeSource source{window.get(), 0, kWindow, 0};
  ReferenceList references;
  const uint16_t length = DecodeInstruction(state, top, source, &references, TopLevel::kYes);
  // Prefixes in the first decode can leave other sizes in the state, so these are synchronised
  // before it is used again.
  SyncOperandSizes(state);
  const uint16_t inner_length = DecodeInstruction(state, inner, source, nullptr, TopLevel::kNo);
  const std::string bytes = testing::HexBytes(pattern, kWindow, " ");
  ASSERT_GE(length, 1) << bytes;
  ASSERT_LE(length, kLongestInstruction) << bytes;
  ASSERT_EQ(length, inner_length) << bytes;
  EXPECT_EQ(top.chars[kLineLength - 1], 0) << bytes;
  EXPECT_EQ(testing::LineColumns(top, 0, kBytesColumn), "############") << bytes;
  // The longest instruction, 14 bytes, gives 28 digits, which fit the 29 columns from 12 to 40.
  EXPECT_EQ(testing::LineColumns(top, kBytesColumn, kMnemonicColumn), testing::HexBytes(pattern, length)) << bytes;
  EXPECT_NE(top.chars[kMnemonicColumn], 0) << bytes;
  EXPECT_EQ(testing::LineColumns(inner, 0, kMnemonicColumn), "") << bytes;
  // A segment still pending here would carry over into the next instruction.
  EXPECT_EQ(state.pending_segment[0], 0) << bytes;
}

TEST(DecoderBoundsTest, EveryTwoBytePrefixOfAWindow) {
  for (uint16_t size : {uint16_t{16}, uint16_t{32}}) {
    for (int first = 0; first < 256; ++first) {
      for (int second = 0; second < 256; ++second) {
        uint8_t pattern[kWindow];
        std::fill(std::begin(pattern), std::end(pattern), 0xFF);
        pattern[0] = static_cast<uint8_t>(first);
        pattern[1] = static_cast<uint8_t>(second);
        CheckDecode(size, pattern);
        // A failed ASSERT only leaves CheckDecode, so the loops have to stop themselves.
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

TEST(DecoderBoundsTest, RandomWindowsAndPrefixRuns) {
  std::mt19937 random(12345);
  static constexpr uint8_t kPrefixes[] = {0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65, 0x66, 0x67, 0xF0, 0xF2, 0xF3, 0x0F};
  for (int round = 0; round < 200000; ++round) {
    uint8_t pattern[kWindow];
    for (uint8_t& b : pattern) b = static_cast<uint8_t>(random());
    // Many windows start with runs of prefixes, the longest paths.
    const int prefixes = round % 5;
    for (int i = 0; i < prefixes; ++i) pattern[i] = kPrefixes[random() % std::size(kPrefixes)];
    // Rounds 4 and 9 both start with four prefixes, the first in 16-bit and the second in 32-bit
    // code.
    CheckDecode(round % 2 == 0 ? 16 : 32, pattern);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace vorn::disasm

// The scans of the Code view over files larger than the window.
#include "views/code_scan.h"

#include <gtest/gtest.h>

#include <cstring>

#include "commands/search_progress.h"
#include "views/code_fixture.h"

namespace vorn {
namespace {

using CodeScan = test::CodeFixture;

void SetTextPattern(SearchState& search, const char* text) {
  search.text_pattern.fill(0);
  std::memcpy(search.text_pattern.data(), text, std::strlen(text));
}

// A full window that ends 3 bytes before the file's end: the scan's window
// begins kBackStep before its start, so a start 3 + kBackStep bytes before
// the end gives that window. From the start on, add bx,0 (4 bytes) up to a
// call at the last 3 bytes, which the scan reaches from an instruction whose
// bytes it would otherwise not read again: it lies beyond the window.
TEST_F(CodeScan, BranchInTheLastBytesBehindAFullWindow) {
  constexpr std::uint32_t kLength = 200000;
  constexpr std::uint32_t kStart = kLength - 3 - kBackStep;
  constexpr std::uint32_t kCall = kLength - 3;
  constexpr std::uint32_t kTarget = kLength - 100;
  std::vector<std::uint8_t> bytes(kLength, 0);
  for (std::uint32_t at = kStart; at < kCall; at += 4) {
    std::memcpy(&bytes[at], "\x81\xC3\x00\x00", 4);
  }
  const auto displacement = static_cast<std::uint16_t>(kTarget - kLength);
  bytes[kCall] = 0xE8;
  bytes[kCall + 1] = static_cast<std::uint8_t>(displacement);
  bytes[kCall + 2] = static_cast<std::uint8_t>(displacement >> 8);
  Open(bytes);
  terminal.PushCtrl(false);  // nothing typed during the scan
  CodeViewParts parts = Parts();
  EXPECT_EQ(Refer(console, parts, kStart, kTarget), code_result::kReferenceFound);
  EXPECT_EQ(state.search.reference_found, kCall);
  // The window was read from the instruction that reached behind it.
  EXPECT_EQ(state.files.buffer.bottom, kLength);
}

// A call and a je right behind it, both to 20h. Decoded from the call's
// second byte on, 1D 00 74 (sbb ax,07400) and 1B 90 .. take the je's bytes
// in: NextRf goes on behind the call, where the je begins.
TEST_F(CodeScan, NextRfGoesOnBehindTheBranchFound) {
  std::vector<std::uint8_t> bytes = test::Code({{0xE8, 0x1D, 0x00}, {0x74, 0x1B}});
  bytes.resize(0x30, 0x90);
  Open(bytes);
  CodeViewParts parts = Parts();
  terminal.PushCtrl(false);
  EXPECT_EQ(Refer(console, parts, 0, 0x20), code_result::kReferenceFound);
  EXPECT_EQ(state.search.reference_found, 0u);
  terminal.PushCtrl(false);
  EXPECT_EQ(NextReference(console, parts), code_result::kReferenceFound);
  EXPECT_EQ(state.search.reference_found, 3u);
  // The nops behind the je are no branches to 20h, though the je was the
  // last branch the scan saw.
  terminal.PushCtrl(false);
  terminal.PushKey('x');
  EXPECT_EQ(NextReference(console, parts), ResultCode(SearchResult::kNotFound));
  EXPECT_EQ(state.search.reference_found, 3u);
}

TEST_F(CodeScan, TextSearchFindsAndGoesOn) {
  Open(test::Code({{0x90}, {0xB8, 0x20, 0x20}, {0x90}, {0xBB, 0x20, 0x20}, {0xB8, 0x20, 0x20}, {0x90}}));
  CodeViewParts parts = Parts();
  EXPECT_EQ(NextTextSearch(console, parts), ResultCode(SearchResult::kNothingDone));  // nothing found yet
  // The comment ("  ") is left out of the text the pattern meets.
  SetTextPattern(state.search, "mov ?x,02020");
  terminal.PushCtrl(false);
  EXPECT_EQ(TextSearch(console, parts, 0), code_result::kTextFound);
  EXPECT_EQ(state.search.text_found, 1u);
  EXPECT_EQ(state.search.text_found_length, 3);
  EXPECT_EQ(state.decoder.quiet_immediates, 0);  // put back after the scan
  terminal.PushCtrl(false);
  EXPECT_EQ(NextTextSearch(console, parts), code_result::kTextFound);
  EXPECT_EQ(state.search.text_found, 5u);
  terminal.PushCtrl(false);
  EXPECT_EQ(NextTextSearch(console, parts), code_result::kTextFound);
  EXPECT_EQ(state.search.text_found, 8u);
  terminal.PushCtrl(false);
  terminal.PushKey('x');
  EXPECT_EQ(NextTextSearch(console, parts), ResultCode(SearchResult::kNotFound));
  EXPECT_EQ(state.search.text_found, 8u);
}

// "retn ?" finds a retn with and without a count.
TEST_F(CodeScan, TextSearchForOperandsTakesNone) {
  Open(test::Code({{0x90}, {0xC3}, {0xC2, 0x04, 0x00}}));
  CodeViewParts parts = Parts();
  SetTextPattern(state.search, "retn ?");
  terminal.PushCtrl(false);
  EXPECT_EQ(TextSearch(console, parts, 0), code_result::kTextFound);
  EXPECT_EQ(state.search.text_found, 1u);
  terminal.PushCtrl(false);
  EXPECT_EQ(NextTextSearch(console, parts), code_result::kTextFound);
  EXPECT_EQ(state.search.text_found, 2u);
}

// The assembler line starts the search with its pseudo-key; NextSr repeats
// it from then on.
TEST_F(CodeScan, TheTextSearchKeyAndNextSr) {
  Open(test::Code({{0x90}, {0x31, 0xC0}, {0x90}, {0x31, 0xDB}, {0x90}}));
  SetTextPattern(state.search, "xor ?");
  // NextSr before: no byte pattern either, so the pattern entry opens; Esc leaves it.
  Run({key::kCtrlF7, key::kEsc, kTextSearchKey, kPause, key::kCtrlF7, kPause});
  EXPECT_EQ(terminal.beeps(), 0);
  EXPECT_NE(RowAtKey(1, 10).find("[F2:Forward /F4:Full ]"), std::string::npos);
  EXPECT_TRUE(state.code.text_search_active);
  EXPECT_EQ(RowAtKey(3, 0).substr(28, 8), "00000001");  // the first match
  EXPECT_EQ(cursor(), 4u);                              // and the next
}

}  // namespace
}  // namespace vorn

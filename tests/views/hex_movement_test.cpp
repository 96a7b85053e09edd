/*
 * Checks the Hex view's moves as plain arithmetic on two offsets, the frame (first byte shown) and
 * the cursor, with no file or screen behind them. A test builds a Place, passes it to one or more
 * moves, which change it in place, and compares the offsets left behind. Where several moves
 * follow each other, the later ones start from the state the earlier ones left, so their order
 * matters.
 */
#include "views/hex_movement.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

constexpr std::uint32_t kPage = 23 * 16;  // a 25-row screen

// The positions of a view over a file of length bytes.
struct Place : ViewPositions {
  // The moves take the length as a separate argument, so it stands beside the positions only to be
  // passed on.
  std::uint32_t length = 0;
};

// All three arguments have the same type, so swapped ones would still compile.
Place Buffer(std::uint32_t length, std::uint32_t frame, std::uint32_t current) {
  Place b;
  b.length = length;
  b.frame = frame;
  b.current_offset = current;
  return b;
}

struct MoveCase {
  const char* name;
  HexMove move;
  std::uint32_t length, frame, current;
  std::uint32_t want_frame, want_current;
};

TEST(HexMovement, SingleSteps) {
  const std::uint32_t big = 0x10000;
  // Offsets wanted follow from lines of 16 bytes and a page of 368. For "Up with a frame below
  // 16", 0x12 - 16 is 2, above frame 3, and the frame has no 16 bytes to go back, so both stay.
  const MoveCase cases[] = {
      {"Down within the last line does nothing", LineDown, 100, 0, 90, 0, 90},
      {"Down moves a line", LineDown, 100, 0, 80, 0, 96},
      // 84 + 16 is the length: no byte there; one byte earlier the line below has one.
      {"Down from 16 before the end stays", LineDown, 100, 0, 84, 0, 84},
      {"Down from 17 before the end moves", LineDown, 100, 0, 83, 0, 99},
      {"Down past the page scrolls", LineDown, big, 0, kPage - 16, 16, kPage},
      {"Up on the first line of the file stays", LineUp, 100, 0, 5, 0, 5},
      {"Up above the frame scrolls", LineUp, big, 0x40, 0x45, 0x30, 0x35},
      {"Up with a frame below 16 is undone", LineUp, big, 3, 0x12, 3, 0x12},
      {"Right reaches the position behind the last byte", ByteRight, 100, 0, 99, 0, 100},
      {"Right stops there", ByteRight, 100, 0, 100, 0, 100},
      {"Right on an empty file stays", ByteRight, 0, 0, 0, 0, 0},
      {"Left at the start stays", ByteLeft, 100, 0, 0, 0, 0},
      {"Left above the frame scrolls a line", ByteLeft, big, 0x40, 0x40, 0x30, 0x3F},
      {"Left above a small frame steps one", ByteLeft, big, 3, 3, 2, 2},
      {"Home goes to the line start", LineHome, big, 0x40, 0x47, 0x40, 0x40},
      {"Home realigns a shifted frame", LineHome, big, 0x43, 0x67, 0x40, 0x67},
      {"Scroll up keeps the cursor", ScrollUp, big, 0x40, 0x50, 0x30, 0x50},
      {"Scroll up on the last line moves it", ScrollUp, big, 0x40, 0x40 + kPage - 16, 0x30, 0x30 + kPage - 16},
      {"Scroll down keeps the cursor", ScrollDown, big, 0x40, 0x60, 0x50, 0x60},
      {"Scroll down on the first line moves it", ScrollDown, big, 0x40, 0x44, 0x50, 0x54},
  };
  for (const MoveCase& c : cases) {
    // A fresh Place for each row, since the move overwrites it.
    Place b = Buffer(c.length, c.frame, c.current);
    c.move(b, b.length, kPage, 16);
    EXPECT_EQ(b.frame, c.want_frame) << c.name;
    EXPECT_EQ(b.current_offset, c.want_current) << c.name;
  }
}

TEST(HexMovement, CtrlRightShiftsTheFrameAndHomeRealignsIt) {
  Place b = Buffer(0x10000, 0x40, 0x62);  // cursor on the page's third line
  for (int i = 0; i < 3; ++i) FrameRight(b);
  EXPECT_EQ(b.frame, 0x43u);
  FrameRight(b);
  EXPECT_EQ(b.frame, 0x44u);
  FrameLeft(b, kPage);
  EXPECT_EQ(b.frame, 0x43u);
  // Frame 0x43 is not a multiple of 16, so this Home only rounds it down to 0x40. The cursor goes
  // to its line start only when the frame is already aligned, as in the table above.
  LineHome(b, b.length, kPage, 16);
  EXPECT_EQ(b.frame, 0x40u);
  EXPECT_EQ(b.current_offset, 0x62u);

  Place at_frame = Buffer(0x10000, 0x4F, 0x4F);
  FrameRight(at_frame);  // frame mod 16 is 15: no further
  EXPECT_EQ(at_frame.frame, 0x4Fu);
  // The cursor further down does not lift that limit; at 0x4E one step remains.
  Place below = Buffer(0x10000, 0x4F, 0x60);
  FrameRight(below);
  EXPECT_EQ(below.frame, 0x4Fu);
  Place one_left = Buffer(0x10000, 0x4E, 0x60);
  FrameRight(one_left);
  EXPECT_EQ(one_left.frame, 0x4Fu);
}

TEST(HexMovement, PageDownNeedsAByteBeyondThePageInTheCursorsColumn) {
  // Column 5 + a page + frame 0 is 373: with 373 bytes that byte does not
  // exist and the page stays; with 374 it does and the page moves.
  Place exact = Buffer(5 + kPage, 0, 5);
  EXPECT_FALSE(PageDown(exact, exact.length, kPage, 16));
  EXPECT_EQ(exact.frame, 0u);
  Place one_more = Buffer(5 + kPage + 1, 0, 5);
  EXPECT_TRUE(PageDown(one_more, one_more.length, kPage, 16));
  EXPECT_EQ(one_more.frame, kPage);
}

TEST(HexMovement, PageDownNearTheEndKeepsTheColumnOrStepsUpALine) {
  // 1000 bytes: the last line holds 0x3E0..0x3E7.
  Place b = Buffer(1000, 0x200, 0x205);
  // 0x200 + 0x170 gives frame 0x370, and column 5 there is 0x375 (885), which exists. PageDown's
  // result tells which cursor call fits: the first line after a move, the last line when the page
  // stays.
  ASSERT_TRUE(PageDown(b, b.length, kPage, 16));
  CursorToFirstLine(b, b.length, kPage, 16);
  EXPECT_EQ(b.frame, 0x370u);
  EXPECT_EQ(b.current_offset, 0x375u);
  // Another page would need byte 0x370 + 0x170 + 5 = 1253 of 1000.
  ASSERT_FALSE(PageDown(b, b.length, kPage, 16));
  CursorToLastLine(b, b.length, kPage, 16);
  EXPECT_EQ(b.current_offset, 0x3E5u);  // same column on the last line

  Place beyond = Buffer(1000, 0x370, 0x37C);
  // Column 12 of the last line would be 0x3EC (1004), behind the last byte 999, so the cursor ends
  // 16 lower, at 0x3DC.
  ASSERT_FALSE(PageDown(beyond, beyond.length, kPage, 16));
  CursorToLastLine(beyond, beyond.length, kPage, 16);
  EXPECT_EQ(beyond.current_offset, 0x3DCu);  // column 12 is past the last byte: the line above
}

TEST(HexMovement, PageUpAtTheStartKeepsOnlyTheFrameShift) {
  Place b = Buffer(0x10000, 0x43, 0x50);
  // Frame 0x43 is less than a page from the start, so it drops to 0x43 mod 16 = 3. The result is
  // false although the frame changed.
  EXPECT_FALSE(PageUp(b, b.length, kPage, 16));
  EXPECT_EQ(b.frame, 3u);
  Place far = Buffer(0x10000, 0x1000, 0x1010);
  EXPECT_TRUE(PageUp(far, far.length, kPage, 16));
  EXPECT_EQ(far.frame, 0x1000u - kPage);
}

TEST(HexMovement, EndsOfTheFile) {
  // Starts at a value neither call produces, so the checks show that both write it.
  std::uint32_t found = 7;
  Place b = Buffer(1000, 0x100, 0x123);
  HexToEnd(b, b.length, kPage, found);
  EXPECT_EQ(b.current_offset, 999u);
  EXPECT_EQ(found, 999u);
  // The length 1000 rounds up to 1008, a whole number of lines, which puts the last line at the
  // bottom of the page and keeps the frame aligned at 640.
  EXPECT_EQ(b.frame, 1008u - kPage);
  HexToStart(b, found);
  EXPECT_EQ(b.frame, 0u);
  EXPECT_EQ(b.current_offset, 0u);
  EXPECT_EQ(found, 0u);

  Place small = Buffer(40, 0, 3);
  HexToEnd(small, small.length, kPage, found);
  // 40 rounds up to 48, less than a page, so the frame is held at 0 instead of wrapping below it.
  EXPECT_EQ(small.frame, 0u);
  EXPECT_EQ(small.current_offset, 39u);
}

TEST(HexMovement, NoWrapNearFourGigabytes) {
  // The largest 32-bit length: the last byte is 0xFFFFFFFE, and rounding up to a full line gives
  // 2^32, which no longer fits in 32 bits.
  const std::uint32_t length = 0xFFFFFFFF;
  std::uint32_t found = 0;
  Place b = Buffer(length, 0, 0);
  HexToEnd(b, b.length, kPage, found);
  EXPECT_EQ(b.current_offset, 0xFFFFFFFEu);
  EXPECT_EQ(b.frame, static_cast<std::uint32_t>(0x100000000ull - kPage));
  // A 32-bit sum 0xFFFFFFFE + 16 would wrap to 0x0E and pass for a valid offset.
  LineDown(b, b.length, kPage, 16);
  EXPECT_EQ(b.current_offset, 0xFFFFFFFEu);
  ByteRight(b, b.length, kPage, 16);
  EXPECT_EQ(b.current_offset, 0xFFFFFFFFu);  // behind the last byte, no wrap to 0
  const std::uint32_t frame = b.frame;
  // Frame 0xFFFFFE90 plus a page is exactly 2^32, so a wrapped sum would send the view back to the
  // start of the file.
  EXPECT_FALSE(PageDown(b, b.length, kPage, 16));
  ScrollDown(b, b.length, kPage, 16);
  EXPECT_EQ(b.frame, frame);
  EXPECT_EQ(b.current_offset, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace vorn

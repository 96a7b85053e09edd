/*
 * Checks how the Hex view turns bytes into a line of characters and colours, and how those lines
 * fill the screen. The fixture keeps the cursor, block and colours; Source gathers them with a
 * window into the input for BuildHexLine, ByteAttribute and DrawHexPage. Most checks look at a
 * LineImage alone, and the last one draws through a Console onto a fake terminal.
 */
#include "views/hex_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/console.h"
#include "term/fake_terminal.h"

namespace vorn {
namespace {

// A window holding a file whose byte i is `0x20 + i`, of the given length.
FileBuffer Window(std::uint32_t length) {
  FileBuffer b;
  // The guard bytes lie behind the full buffer size, not behind the file's last byte; the storage
  // between the two is zero.
  b.storage = std::make_unique<std::uint8_t[]>(kBufferSize + kGuardBytes);
  std::memset(b.storage.get() + kBufferSize, 0xFF, kGuardBytes);
  for (std::uint32_t i = 0; i < length; ++i) b.storage[i] = static_cast<std::uint8_t>(0x20 + i);
  b.length = b.bottom = length;
  // With length 0, length - 1 would wrap to 0xFFFFFFFF.
  b.last = length ? length - 1 : 0;
  return b;
}

// Takes the columns from up to, but not including, to.
std::string Text(const LineImage& image, int from = 0, int to = kLineImageWidth) {
  return std::string(image.chars.begin() + from, image.chars.begin() + to);
}

struct HexFixture : ::testing::Test {
  // The window and the cursor's offset.
  FileBuffer Window(std::uint32_t length, std::uint32_t cursor) {
    current = cursor;
    // Qualified because the member of the same name hides the free function.
    return vorn::Window(length);
  }
  HexPageSource Source(const FileBuffer& b, std::int32_t base_offset = 0) const {
    HexPageSource source{b, block, base_offset, colors};
    // Takes the cursor as it is now, so a test that changes current must build a new source.
    source.current_offset = current;
    return source;
  }

  Block block;
  ColorTable colors = kDefaultColors;
  std::uint32_t current = 0;
};

TEST_F(HexFixture, LastLineOfAHundredByteFile) {
  FileBuffer b = Window(100, 0);
  LineImage image;
  const HexPageSource source = Source(b);
  // The line covers 96 to 111, but the result is length + 1, not 112.
  EXPECT_EQ(BuildHexLine(source, 96, image), 101u);  // stops after the position behind the end
  EXPECT_EQ(Text(image, 0, 24), "  00000060:  80 81 82 83");
  // The separators stand on every drawn line, also past the last byte.
  EXPECT_EQ(Text(image, 24, 62), "-           -           -             ");
  EXPECT_EQ(Text(image, 62, 66), "\x80\x81\x82\x83");
  EXPECT_EQ(Text(image, 66), std::string(kLineImageWidth - 66, ' '));
  // The cursor is at 0, on another line, so no cell here is highlighted.
  for (int col = 0; col < kLineImageWidth; ++col) EXPECT_EQ(image.attrs[col], colors[kColorNormal]) << col;
}

TEST_F(HexFixture, CursorBehindTheLastByteIsAnEmptyHighlightedCell) {
  FileBuffer b = Window(100, 100);
  LineImage image;
  BuildHexLine(Source(b), 96, image);
  // Offset 100 is cell 4 of the line that starts at 96.
  const int digit = HexDigitColumn(4), ch = HexCharColumn(4);
  EXPECT_EQ(image.chars[digit], ' ');
  EXPECT_EQ(image.attrs[digit], colors[kColorCurrent]);
  EXPECT_EQ(image.attrs[digit + 1], colors[kColorCurrent]);
  EXPECT_EQ(image.attrs[ch], colors[kColorCurrent]);
  EXPECT_EQ(image.attrs[digit + 2], colors[kColorNormal]);  // the separator blank is not highlighted
}

TEST_F(HexFixture, EmptyFileShowsOneLineWithTheCursor) {
  FileBuffer b = Window(0, 0);
  LineImage image;
  // Even without bytes there is position 0 behind the end, hence 0 + 1.
  EXPECT_EQ(BuildHexLine(Source(b), 0, image), 1u);
  EXPECT_EQ(Text(image, 0, 14), "  00000000:   ");
  EXPECT_EQ(image.attrs[13], colors[kColorCurrent]);
}

TEST_F(HexFixture, LengthAMultipleOfSixteen) {
  FileBuffer b = Window(32, 5);
  LineImage image;
  // The position behind the end gets no line of its own unless the cursor is there.
  EXPECT_EQ(BuildHexLine(Source(b), 32, image), 33u);
  EXPECT_EQ(Text(image), std::string(kLineImageWidth, ' '));
  // The next Source call picks this up, and the line at 32 now appears.
  current = 32;
  BuildHexLine(Source(b), 32, image);
  EXPECT_EQ(Text(image, 0, 14), "  00000020:   ");
}

TEST_F(HexFixture, BaseOffsetAndZeroBytes) {
  FileBuffer b = Window(16, 3);
  b.storage[2] = 0;
  LineImage image;
  BuildHexLine(Source(b, 0x100), 0, image);
  EXPECT_EQ(Text(image, 0, 11), "  00000100:");
  EXPECT_EQ(image.chars[HexCharColumn(2)], ' ');  // 0 shows as a blank
  EXPECT_EQ(Text(image, HexDigitColumn(2), HexDigitColumn(2) + 2), "00");
  // 0 - 0x10 in 32 bits is 0xFFFFFFF0.
  BuildHexLine(Source(b, -0x10), 0, image);
  EXPECT_EQ(Text(image, 0, 11), "  FFFFFFF0:");  // wraps
}

TEST_F(HexFixture, BlockIsColouredInBothDirections) {
  // The cursor at 40 is outside the block, so its colour does not cover a block byte.
  FileBuffer b = Window(64, 40);
  block.state = BlockState::kMarking;
  block.top = 20;
  // Both ends belong to the block: 10 and 20 are coloured, 9 and 21 are not.
  block.bottom = 10;  // marked backwards
  EXPECT_EQ(ByteAttribute(Source(b), 9), colors[kColorNormal]);
  EXPECT_EQ(ByteAttribute(Source(b), 10), colors[kColorBlock]);
  EXPECT_EQ(ByteAttribute(Source(b), 20), colors[kColorBlock]);
  EXPECT_EQ(ByteAttribute(Source(b), 21), colors[kColorNormal]);
  EXPECT_EQ(ByteAttribute(Source(b), 40), colors[kColorCurrent]);
  // top and bottom keep their values; the state alone switches the colour off.
  block.state = BlockState::kNone;
  EXPECT_EQ(ByteAttribute(Source(b), 15), colors[kColorNormal]);
}

TEST_F(HexFixture, PageOnTheScreen) {
  FakeTerminal terminal(25, 80);
  Console console(terminal);
  FileBuffer b = Window(100, 0);
  // 100 bytes take seven lines, 0x00 to 0x60, on rows 1 to 7.
  const std::uint32_t end = DrawHexPage(console, Source(b), 0);
  EXPECT_EQ(end, 101u);
  // The line image is written from the left column (1): column 0 is the indicator's.
  EXPECT_EQ(terminal.RowText(1, 1, 23), " 00000000:  20 21 22 23");
  EXPECT_EQ(terminal.RowText(7, 1, 23), " 00000060:  80 81 82 83");
  EXPECT_EQ(terminal.RowText(8, 1, 79), std::string(79, ' '));  // cleared below
  // Image and screen columns agree: the first digit of byte 0 is at 13 in both, and the image's
  // column 0 is not shown.
  EXPECT_EQ(terminal.At(1, 13).attr, colors[kColorCurrent]);
  EXPECT_EQ(terminal.At(1, 62).ch, 0x20);
  EXPECT_EQ(terminal.At(1, 63).ch, 0x21);
  // Row 23 is the last of the page, far below the data, and still gets the normal colour.
  EXPECT_EQ(terminal.At(23, 5).attr, colors[kColorNormal]);
}

}  // namespace
}  // namespace vorn

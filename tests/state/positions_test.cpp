// The positions checked when another file is opened: kept together when
// they fit the new file, reset together when they don't.
#include "state/positions.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vorn {
namespace {

struct Positions {
  std::uint32_t top, bottom, frame, second_line, page_end, current, block_top, block_bottom;
};

void Place(FileBuffer& buffer, ViewPositions& at, Block& block, const Positions& p) {
  buffer.top = p.top;
  buffer.bottom = p.bottom;
  at.frame = p.frame;
  at.second_line = p.second_line;
  at.page_end = p.page_end;
  at.current_offset = p.current;
  block.top = p.block_top;
  block.bottom = p.block_bottom;
}

void ExpectPositions(const FileBuffer& buffer, const ViewPositions& at, const Block& block, const Positions& p) {
  EXPECT_EQ(buffer.top, p.top);
  EXPECT_EQ(buffer.bottom, p.bottom);
  EXPECT_EQ(at.frame, p.frame);
  EXPECT_EQ(at.second_line, p.second_line);
  EXPECT_EQ(at.page_end, p.page_end);
  EXPECT_EQ(at.current_offset, p.current);
  EXPECT_EQ(block.top, p.block_top);
  EXPECT_EQ(block.bottom, p.block_bottom);
}

// Positions of a view at offset 20,000 of a long file, with a marked block;
// the window top is 0 as opening sets it for a file the window holds whole.
constexpr Positions kAt20000 = {0, 49'152, 19'900, 19'980, 20'300, 20'000, 100, 200};
constexpr Positions kAllZero = {};

// A view at kAt20000 with a marked block and a match at 25,000, before
// another file is opened.
struct At20000 : ::testing::Test {
  At20000() {
    search.found_offset = 25'000;
    Place(buffer, at, block, kAt20000);
  }
  FileBuffer buffer;
  ViewPositions at;
  Block block{BlockState::kMarked, 0, 0};
  SearchState search;
};

TEST_F(At20000, KeepsPositionsThatFitTheNewFile) {
  EXPECT_EQ(ValidatePositions(buffer, at, block, search, 30'000), BlockState::kMarked);
  ExpectPositions(buffer, at, block, kAt20000);
  EXPECT_EQ(block.state, BlockState::kMarked);
  EXPECT_EQ(search.found_offset, 25'000u);
}

TEST_F(At20000, ResetsAllEightAndDropsTheBlockWhenTheOffsetIsPastTheEnd) {
  EXPECT_EQ(ValidatePositions(buffer, at, block, search, 10'000), BlockState::kNone);
  ExpectPositions(buffer, at, block, kAllZero);
  EXPECT_EQ(block.state, BlockState::kNone);
  EXPECT_EQ(search.found_offset, 0u);
}

TEST(ValidatePositions, ResetsWhenTheFrameIsOutsideTheOrder) {
  const Positions frame_below_top = {30'000, 79'152, 20'000, 0, 0, 20'000, 0, 0};
  const Positions offset_below_frame = {0, 49'152, 20'000, 0, 0, 19'999, 0, 0};
  for (const Positions& p : {frame_below_top, offset_below_frame}) {
    FileBuffer buffer;
    ViewPositions at;
    Block block{BlockState::kMarking, 0, 0};
    SearchState search;
    Place(buffer, at, block, p);
    EXPECT_EQ(ValidatePositions(buffer, at, block, search, 1'000'000), BlockState::kNone);
    ExpectPositions(buffer, at, block, kAllZero);
  }
}

TEST(ValidatePositions, DropsABlockThatReachesPastTheEnd) {
  // The block's last byte must be a byte of the file; the offset may stand
  // just behind the last byte.
  struct Case {
    std::uint32_t block_top, block_bottom, length;
    BlockState state;
  };
  const Case cases[] = {
      {100, 200, 201, BlockState::kMarked},
      {100, 200, 200, BlockState::kNone},
      {300, 200, 300, BlockState::kNone},
      {0, 0, 0, BlockState::kNone},
  };
  for (const Case& c : cases) {
    FileBuffer buffer;
    ViewPositions at;
    Block block{BlockState::kMarked, c.block_top, c.block_bottom};
    SearchState search;
    search.found_offset = c.length;  // an offset equal to the length is kept
    EXPECT_EQ(ValidatePositions(buffer, at, block, search, c.length), c.state)
        << c.block_top << ".." << c.block_bottom << " in " << c.length;
    EXPECT_EQ(block.top, c.block_top);
    EXPECT_EQ(search.found_offset, c.length);
  }
}

}  // namespace
}  // namespace vorn

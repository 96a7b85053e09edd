// Marking the block with "*" and going to its ends.
#include "files/block.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/case_table.h"

namespace vorn {
namespace {

using test::ForEachRow;

// A run of "*" presses, each at its own current offset, on a file of length.
struct MarkCase {
  int line;
  std::uint32_t length;
  std::vector<std::uint32_t> presses;  // the current offset at each "*"
  BlockState state;
  std::uint32_t top, bottom;
};

const MarkCase kMarkCases[] = {
    {__LINE__, 100, {0x20}, BlockState::kMarking, 0x20, 0x20},
    // Marked backwards: the ends are put in order, length 0x11.
    {__LINE__, 100, {0x20, 0x10}, BlockState::kMarked, 0x10, 0x20},
    {__LINE__, 100, {0x10, 0x20}, BlockState::kMarked, 0x10, 0x20},
    {__LINE__, 100, {0x10, 0x20, 0x30}, BlockState::kNone, 0x10, 0x20},
    {__LINE__, 100, {5, 5}, BlockState::kMarked, 5, 5},
    // The position behind the last byte marks nothing, at any stage.
    {__LINE__, 100, {100}, BlockState::kNone, 0, 0},
    {__LINE__, 100, {99, 100}, BlockState::kMarking, 99, 100},
    {__LINE__, 0, {0}, BlockState::kNone, 0, 0},
    {__LINE__, 0xFFFFFFFF, {0xFFFFFFFE, 0}, BlockState::kMarked, 0, 0xFFFFFFFE},
};

TEST(MarkBlock, StartsFixesAndRemovesTheBlock) {
  ForEachRow(__FILE__, kMarkCases, [](const MarkCase& c) {
    Block block;
    for (std::uint32_t offset : c.presses) {
      // While marking, the views move the bottom with the cursor before "*".
      if (block.state == BlockState::kMarking) block.bottom = offset;
      MarkBlock(block, offset, c.length);
    }
    EXPECT_EQ(block.state, c.state);
    if (c.state != BlockState::kNone) {
      EXPECT_EQ(block.top, c.top);
      EXPECT_EQ(block.bottom, c.bottom);
    }
  });
}

TEST(BlockLength, CountsBothEndsInEitherOrder) {
  EXPECT_EQ(BlockLength({BlockState::kMarked, 0x10, 0x20}), 0x11u);
  EXPECT_EQ(BlockLength({BlockState::kMarking, 0x20, 0x10}), 0x11u);
  EXPECT_EQ(BlockLength({BlockState::kMarked, 0, 0xFFFFFFFE}), 0xFFFFFFFFu);
  EXPECT_TRUE(InBlock({BlockState::kMarking, 0x20, 0x10}, 0x10));
  EXPECT_FALSE(InBlock({BlockState::kMarking, 0x20, 0x10}, 0x21));
  EXPECT_FALSE(InBlock({BlockState::kNone, 0x10, 0x20}, 0x15));
}

TEST(GoToBlockEnd, MovesOnlyWhenThereIsABlock) {
  std::uint32_t offset = 7;
  EXPECT_FALSE(GoToBlockEnd({BlockState::kNone, 1, 2}, BlockEnd::kTop, offset));
  EXPECT_EQ(offset, 7u);
  const Block marking{BlockState::kMarking, 0x30, 0x10};
  EXPECT_TRUE(GoToBlockEnd(marking, BlockEnd::kTop, offset));
  EXPECT_EQ(offset, 0x30u);
  EXPECT_TRUE(GoToBlockEnd(marking, BlockEnd::kBottom, offset));
  EXPECT_EQ(offset, 0x10u);
}

}  // namespace
}  // namespace vorn

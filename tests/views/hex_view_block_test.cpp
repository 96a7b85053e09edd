// The block keys of the Hex view: "*" in both directions and behind the last
// byte, the colour of the block while it is marked, the key bar flags of
// PutBlk and GetBlk, "[" and "]", and PutBlk from the view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "views/view_fixture.h"
#include "views/view_keys.h"

namespace vorn {
namespace {

using test::TempDir;
using HexViewBlock = test::ViewFixture;

constexpr int kKeyRow = 24;
constexpr int kPutBlkLabel = 10;  // left column 1, then label 1 of 8 cells

TEST_F(HexViewBlock, StarBehindTheLastByteMarksNothing) {
  OpenPattern("f.bin", 100);
  RunHex({key::kCtrlEnd, key::kRight, '*'});
  EXPECT_EQ(state.positions.current_offset, 100u);
  EXPECT_EQ(state.block.state, BlockState::kNone);
}

TEST_F(HexViewBlock, MarkingBackwardsColoursBothWaysAndPutsTheEndsInOrder) {
  OpenPattern("f.bin", 100);
  state.positions.current_offset = 0x20;
  RunHex({'*', key::kUp, '*', '[', ']', '*'});
  // While marking from 0x20 up to 0x10, every byte between is in the block's
  // colour, the cursor's byte in its own.
  const testing::Snapshot& marking = AtKey(2);
  EXPECT_EQ(marking.At(1, 13).attr, Color(kColorNormal));   // 0x00
  EXPECT_EQ(marking.At(2, 13).attr, Color(kColorCurrent));  // 0x10, the cursor
  EXPECT_EQ(marking.At(2, 16).attr, Color(kColorBlock));    // 0x11
  EXPECT_EQ(marking.At(3, 13).attr, Color(kColorBlock));    // 0x20
  EXPECT_EQ(marking.At(3, 62).attr, Color(kColorBlock));    // its character
  EXPECT_EQ(marking.At(3, 16).attr, Color(kColorNormal));   // 0x21
  EXPECT_EQ(marking.At(kKeyRow, kPutBlkLabel).attr, kDefaultColors[kColorKeyInactive]);
  const testing::Snapshot& marked = AtKey(3);
  EXPECT_EQ(marked.At(kKeyRow, kPutBlkLabel).attr, kDefaultColors[kColorKeyActive]);
  EXPECT_EQ(marked.RowText(0, 29, 8), "00000010");
  EXPECT_EQ(AtKey(4).RowText(0, 29, 8), "00000010");                                    // "[" : the top
  EXPECT_EQ(AtKey(5).RowText(0, 29, 8), "00000020");                                    // "]" : the bottom
  EXPECT_EQ(Last().At(kKeyRow, kPutBlkLabel).attr, kDefaultColors[kColorKeyInactive]);  // removed
  EXPECT_EQ(Last().At(3, 16).attr, Color(kColorNormal));
  EXPECT_EQ(state.block.state, BlockState::kNone);
  EXPECT_EQ(state.block.top, 0x10u);
  EXPECT_EQ(state.block.bottom, 0x20u);
}

TEST_F(HexViewBlock, GetBlkLabelShowsWhileCtrlIsHeld) {
  OpenPattern("f.bin", 100);
  state.block = {BlockState::kMarked, 0, 15};
  terminal.PushCtrl(true);
  terminal.PushCtrl(false);
  RunHex({});
  EXPECT_EQ(terminal.at_wait.at(1).RowText(kKeyRow, kPutBlkLabel, 6), "GetBlk");
  EXPECT_EQ(terminal.at_wait.at(1).At(kKeyRow, kPutBlkLabel).attr, kDefaultColors[kColorKeyActive]);
}

// PutBlk and GetBlk are active exactly while a block is marked, whatever
// the number of files.
TEST_F(HexViewBlock, TheBlockKeysConditionHoldsOnlyWhileMarked) {
  for (const int files : {1, 2}) {
    state.files.list.names.assign(static_cast<size_t>(files), "f.bin");
    for (BlockState block : {BlockState::kNone, BlockState::kMarking, BlockState::kMarked}) {
      state.block.state = block;
      const KeyWhen holding = ViewKeyConditions(ViewPartsOf(state));
      EXPECT_EQ((holding & kBlockMarked) != 0, block == BlockState::kMarked) << files;
      EXPECT_EQ((holding & kSeveralFiles) != 0, files == 2);
    }
  }
}

TEST_F(HexViewBlock, PutBlkFromTheViewWritesTheMarkedBlock) {
  OpenPattern("f.bin", 100);
  const std::string out = dir.Path("out.bin");
  state.positions.current_offset = 4;
  std::vector<KeyCode> keys{'*', key::kRight, key::kRight, '*', key::kF2};
  for (unsigned char c : out) keys.push_back(c);
  keys.push_back(key::kEnter);
  keys.push_back(key::kEnter);  // an empty offset: 0
  RunHex(keys);
  EXPECT_EQ(test::TempDir::ReadBytes(out),
            (std::vector<std::uint8_t>{TempDir::Pattern(4), TempDir::Pattern(5), TempDir::Pattern(6)}));
  EXPECT_EQ(state.block_file_name, out);
}

}  // namespace
}  // namespace vorn

// Recording branch targets and writing their markers.
#include <gtest/gtest.h>

#include <string>

#include "decode_helpers.h"
#include "disasm/operand_text.h"
#include "disasm/references.h"

namespace vorn::disasm {
namespace {

// These tests drive the code that records branch targets and writes their markers into an
// instruction line. A RecordReference call is checked at two ends: the marker text read back from
// the line's columns, and the count, targets and last_branch_target left in the ReferenceList. The
// later tests reach the same state through BranchTarget and through a decoded far call.
std::string Marker(const InstructionLine& line) { return testing::LineColumns(line, kMarkerColumn); }

TEST(RecordReferenceTest, MarkersFollowTheAlphabetUpToTheLimit) {
  ReferenceList references;
  struct Expect {
    int nth;
    const char* marker;
  };
  const Expect kExpected[] = {{1, "---------- (1)"}, {9, "---------- (9)"}, {10, "---------- (A)"},
                              {35, "---------- (Z)"}, {36, ""}};
  int nth = 0;
  for (const Expect& e : kExpected) {
    InstructionLine line;
    // nth carries over between rows, so one list takes all 36 references in turn. Clearing the
    // line leaves just the newest marker to compare.
    while (nth < e.nth) {
      line.Clear();
      RecordReference(line, static_cast<uint32_t>(0x100 + nth), 0x1000, &references);
      ++nth;
    }
    EXPECT_EQ(Marker(line), e.marker) << "reference " << e.nth;
    EXPECT_EQ(references.last_branch_target, static_cast<uint32_t>(0x100 + nth - 1));
  }
  EXPECT_EQ(references.count, 35);
  EXPECT_EQ(references.targets[0], 0x100u);
  EXPECT_EQ(references.targets[34], 0x100u + 34);
  // The 36th call changed last_branch_target to 0x123 but stored nothing, so this slot still holds
  // kNoTarget.
  EXPECT_EQ(references.targets[35], kNoTarget);
}

TEST(RecordReferenceTest, TargetsOutsideTheFileAreSeenButNotRecorded) {
  ReferenceList references;
  InstructionLine line;
  // A target equal to the file size is the first one outside: 0x0FFF would be the last offset
  // inside.
  RecordReference(line, 0x1000, 0x1000, &references);
  EXPECT_EQ(references.count, 0);
  EXPECT_EQ(references.last_branch_target, 0x1000u);
  EXPECT_EQ(Marker(line), "");
}

TEST(RecordReferenceTest, AScanRaisesTheCountToRecordNothing) {
  ReferenceList references;
  // A count already above the limit blocks both marker and storage, while last_branch_target is
  // still updated.
  references.count = static_cast<uint16_t>(references.limit + 2);
  InstructionLine line;
  RecordReference(line, 0x10, 0x1000, &references);
  EXPECT_EQ(references.last_branch_target, 0x10u);
  EXPECT_EQ(Marker(line), "");
  EXPECT_EQ(references.targets[0], kNoTarget);
}

TEST(RecordReferenceTest, NoListRecordsNothing) {
  InstructionLine line;
  RecordReference(line, 0x10, 0x1000, nullptr);
  EXPECT_EQ(Marker(line), "");
}

TEST(RecordReferenceTest, AShortAlphabetMarksFewerBranches) {
  ReferenceList references;
  SetReferenceAlphabet(references, "ABC");
  // The first letter is never used as a marker, so three letters mark two branches, starting with
  // B.
  EXPECT_EQ(references.limit, 2);
  std::string markers;
  for (uint32_t target = 0; target < 4; ++target) {
    InstructionLine line;
    RecordReference(line, target, 0x1000, &references);
    markers += Marker(line) + "|";
  }
  EXPECT_EQ(markers, "---------- (B)|---------- (C)|||");
  ClearReferences(references);
  EXPECT_EQ(references.count, 0);
  EXPECT_EQ(references.targets[0], kNoTarget);
}

TEST(RecordReferenceTest, AnOverlongAlphabetIsCutToItsMaximum) {
  ReferenceList references;
  SetReferenceAlphabet(references, std::string(60, 'X'));
  EXPECT_EQ(references.limit, kMaxAlphabetLength - 1);
  // 60 distinct targets are more than the cut alphabet can mark, so the count must stop at the
  // limit.
  for (uint32_t target = 0; target < 60; ++target) {
    InstructionLine line;
    RecordReference(line, target, 0x1000, &references);
  }
  EXPECT_EQ(references.count, kMaxAlphabetLength - 1);
}

TEST(BranchTargetTest, DigitsIncludeTheBaseOffsetModulo2To32) {
  struct Case {
    uint32_t target;
    int32_t base_offset;
    const char* digits;
  };
  // The sum wraps at 32 bits: 0xFFFFFFF0 + 0x20 gives 0x10, and 0x100 + 0x7FFFFFFF passes the
  // largest signed value to give 0x800000FF.
  const Case kCases[] = {{0x181, 0, "00000181"},
                         {0x10, -0x20, "FFFFFFF0"},
                         {0xFFFFFFF0, 0x20, "00000010"},
                         {0x100, 0x7FFFFFFF, "800000FF"}};
  for (const Case& c : kCases) {
    const uint8_t bytes[16] = {};
    const DecodeSource source{bytes, 0, 0x1000, c.base_offset};
    ReferenceList references;
    InstructionLine line;
    BranchTarget(line, c.target, source, &references);
    EXPECT_EQ(testing::LineColumns(line, kOperandColumn, kMarkerColumn), c.digits);
    // The recorded target is the file offset, without the base offset.
    EXPECT_EQ(references.last_branch_target, c.target);
  }
}

TEST(FarPointerTest, RecordsLoadImageOffsetsOfSixteenBitPointers) {
  ReferenceList references;
  references.image_start = 0x200;
  DecoderState state = testing::StateFor(16);
  // The operand is stored little-endian, offset 0x0010 before segment 0x0001.
  const auto d = testing::DecodeAt(state, {0x9A, 0x10, 0x00, 0x01, 0x00}, 0, 0x1000, &references);
  EXPECT_EQ(d.text, "call   0001:0010 ---------- (1)");
  // Segment 1 counts 16 bytes, so the recorded file offset is 0x200 + 0x10 + 0x10 = 0x220, while
  // the text keeps segment:offset.
  EXPECT_EQ(references.targets[0], 0x200u + 0x10 + 0x10);
}

}  // namespace
}  // namespace vorn::disasm

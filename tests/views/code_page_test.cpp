// The Code view's page on the screen, cell by cell, and stepping back.
#include "views/code_page.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "views/code_fixture.h"
#include "views/code_step_back.h"

namespace vorn {
namespace {

using test::Code;
using test::Padded;

constexpr std::uint8_t kNormal = kDefaultColors[kColorNormal];
constexpr std::uint8_t kCurrent = kDefaultColors[kColorCurrent];
constexpr std::uint8_t kBlock = kDefaultColors[kColorBlock];

// jmps 5 / mov ax,01234 / nop: six bytes.
const std::vector<std::uint8_t> kSmallPage = Code({{0xEB, 0x03}, {0xB8, 0x34, 0x12}, {0x90}});

std::string Line(const std::string& head, const std::string& text) { return Padded(Padded(head, 40) + text, 79); }

class CodePage : public test::CodeFixture {
 protected:
  // Attributes of the digit cells of one row, columns 12 .. 19.
  std::vector<std::uint8_t> DigitAttrs(int row) const {
    std::vector<std::uint8_t> attrs;
    for (int col = 12; col < 20; ++col) attrs.push_back(Attr(row, col));
    return attrs;
  }
};

TEST_F(CodePage, RowsStatusAndIndicator) {
  Open(kSmallPage);
  EXPECT_EQ(Draw(), 0);
  EXPECT_EQ(Row(1), Line(" 00000000: EB03", "jmps   00000005  ---------- (1)"));
  EXPECT_EQ(Row(2), Line(" 00000002: B83412", "mov    ax,01234"));
  EXPECT_EQ(Row(3), Line(" 00000005: 90", "nop"));
  // The row behind the last byte is laid out but blank without the cursor.
  for (int row = 4; row <= 23; ++row) EXPECT_EQ(Row(row), std::string(79, ' ')) << row;
  EXPECT_EQ(terminal.RowText(0, 19, 40), "R         00000000  16 --------        6");
  // The byte at the cursor is highlighted, nothing else.
  EXPECT_EQ(DigitAttrs(1),
            (std::vector<std::uint8_t>{kCurrent, kCurrent, kNormal, kNormal, kNormal, kNormal, kNormal, kNormal}));
  for (int row = 1; row <= 23; ++row) {
    for (int col = 1; col < 80; ++col) {
      if (row == 1 && (col == 12 || col == 13)) continue;
      ASSERT_EQ(Attr(row, col), kNormal) << row << ',' << col;
    }
  }
  // The page reaches the end: the whole indicator column is dark.
  for (int row = 0; row < 25; ++row) EXPECT_EQ(terminal.At(row, 0).ch, 0xB2) << row;
  const CodeViewState& code = state.code;
  EXPECT_EQ(code.last_line, 3);
  EXPECT_EQ(code.line_offsets[3], 6u);
  EXPECT_EQ(code.line_offsets[4], kNoOffset);
  EXPECT_EQ(code.layout_end, 7u);
  EXPECT_EQ(state.positions.page_end, 6u);
  EXPECT_EQ(code.references.count, 1);
  EXPECT_EQ(code.references.targets[0], 5u);
}

TEST_F(CodePage, CursorInsideAnInstruction) {
  Open(kSmallPage);
  Place(0, 3);  // the second byte of mov ax,01234
  EXPECT_EQ(Draw(), 1);
  EXPECT_EQ(DigitAttrs(1), std::vector<std::uint8_t>(8, kNormal));
  EXPECT_EQ(DigitAttrs(2),
            (std::vector<std::uint8_t>{kNormal, kNormal, kCurrent, kCurrent, kNormal, kNormal, kNormal, kNormal}));
  EXPECT_EQ(terminal.RowText(0, 29, 8), "00000003");
}

TEST_F(CodePage, BlockColoursItsBytes) {
  Open(kSmallPage);
  state.block = {BlockState::kMarking, 4, 2};  // marked backwards
  Place(0, 5);
  Draw();
  EXPECT_EQ(DigitAttrs(2),
            (std::vector<std::uint8_t>{kBlock, kBlock, kBlock, kBlock, kBlock, kBlock, kNormal, kNormal}));
  EXPECT_EQ(Attr(3, 12), kCurrent);  // the cursor's colour wins
  EXPECT_EQ(Attr(1, 12), kNormal);
}

TEST_F(CodePage, RowBehindTheLastByteShowsTheCursor) {
  Open(kSmallPage);
  Place(0, 6);
  EXPECT_EQ(Draw(), 3);
  EXPECT_EQ(Row(4), Padded(" 00000006:", 79));
  EXPECT_EQ(Attr(4, 12), kCurrent);
  EXPECT_EQ(Attr(4, 13), kCurrent);
  EXPECT_EQ(Attr(4, 14), kNormal);
  EXPECT_EQ(Row(5), std::string(79, ' '));
}

TEST_F(CodePage, InstructionCutByTheEnd) {
  Open({0x90, 0xB8, 0x34});  // mov ax, with one byte of its immediate missing
  Place(0, 3);
  EXPECT_EQ(Draw(), 1);                                  // the cursor behind the last byte lies in the cut instruction
  EXPECT_EQ(Row(2).substr(0, 17), " 00000001: B834  ");  // only the bytes in the file are shown
  EXPECT_EQ(Attr(2, 16), kCurrent);
  EXPECT_EQ(state.code.last_line, 1);  // no row behind the last byte
  EXPECT_EQ(state.code.layout_end, 4u);
  EXPECT_EQ(state.positions.page_end, 3u);  // capped at the length
}

TEST_F(CodePage, EmptyFileHasOneRow) {
  Open({});
  EXPECT_EQ(Draw(), 0);
  EXPECT_EQ(Row(1), Padded(" 00000000:", 79));
  EXPECT_EQ(Attr(1, 12), kCurrent);
  EXPECT_EQ(state.code.last_line, 0);
  EXPECT_EQ(state.positions.page_end, 0u);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(terminal.At(row, 0).ch, 0xB0) << row;
}

TEST_F(CodePage, AlphabetOfThreeMarksTwoBranches) {
  Open(Code({{0xEB, 0x00}, {0xEB, 0x00}, {0xEB, 0x00}, {0xEB, 0x00}}));
  disasm::SetReferenceAlphabet(state.code.references, "ABC");
  Draw();
  EXPECT_EQ(Row(1).substr(40), Padded("jmps   00000002  ---------- (B)", 39));
  EXPECT_EQ(Row(2).substr(40), Padded("jmps   00000004  ---------- (C)", 39));
  EXPECT_EQ(Row(3).substr(40), Padded("jmps   00000006", 39));
  EXPECT_EQ(state.code.references.count, 2);
}

TEST_F(CodePage, TheBaseOffsetShiftsTheOffsetsShown) {
  Open(kSmallPage);
  state.base_offset = 0x100;
  Draw();
  EXPECT_EQ(Row(1), Line(" 00000100: EB03", "jmps   00000105  ---------- (1)"));
  EXPECT_EQ(state.code.references.targets[0], 5u);  // targets stay file offsets
}

// A file of 4 GiB - 1 bytes, sparse, ending in 15 nops at FFFFFFF0 .. FFFFFFFE.
class LargestFile : public CodePage {
 protected:
  void SetUp() override {
    const std::string path = dir.Path("largest.bin");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 0xFFFFFFFF), 0);
    const std::vector<std::uint8_t> nops(15, 0x90);
    ASSERT_EQ(pwrite(fd, nops.data(), nops.size(), 0xFFFFFFF0), 15);
    close(fd);
    OpenPath(path);
  }
};

TEST_F(LargestFile, PageEndsAfterTheRowBehindTheLastByte) {
  Place(0xFFFFFFF0, 0xFFFFFFF0);
  EXPECT_EQ(Draw(), 0);
  const CodeViewState& code = state.code;
  EXPECT_EQ(code.last_line, 15);
  EXPECT_EQ(code.line_offsets[14], 0xFFFFFFFEu);
  EXPECT_EQ(code.line_offsets[15], 0xFFFFFFFFu);
  EXPECT_EQ(code.line_offsets[16], kNoOffset);  // no rows at 00000000, 00000001, ...
  EXPECT_EQ(code.layout_end, 0x100000000u);
  EXPECT_EQ(state.positions.page_end, 0xFFFFFFFFu);
  EXPECT_EQ(Row(15), Line(" FFFFFFFE: 90", "nop"));
  EXPECT_EQ(Row(16), std::string(79, ' '));
  EXPECT_EQ(Row(17), std::string(79, ' '));
  for (int row = 0; row < 25; ++row) EXPECT_EQ(terminal.At(row, 0).ch, 0xB2) << row;  // 100 %
  Place(0xFFFFFFF0, 0xFFFFFFFF);
  EXPECT_EQ(Draw(), 15);
  EXPECT_EQ(Row(16), Padded(" FFFFFFFF:", 79));
}

TEST_F(LargestFile, StepBackFromTheEnd) {
  CodeViewParts parts = Parts();
  EXPECT_EQ(StepBack(console, parts, 0xFFFFFFFF, 1), 0xFFFFFFFEu);
  EXPECT_EQ(StepBack(console, parts, 0xFFFFFFFF, 3), 0xFFFFFFFCu);
  EXPECT_EQ(StepBack(console, parts, 0xFFFFFFFE, 1), 0xFFFFFFFDu);
}

TEST_F(LargestFile, MovingAtTheEnd) {
  Place(0xFFFFFFF0, 0xFFFFFFF0);
  Run({key::kPgDn});  // the page holds the end: to the last instruction, not to offset 0
  EXPECT_EQ(frame(), 0xFFFFFFF0u);
  EXPECT_EQ(cursor(), 0xFFFFFFFEu);
  CodeViewParts parts = Parts();
  const std::uint32_t end_frame = StepBack(console, parts, 0xFFFFFFFE, 22);
  Run({key::kCtrlEnd});
  EXPECT_EQ(frame(), end_frame);
  EXPECT_EQ(cursor(), 0xFFFFFFFEu);  // on the last row: the row behind it is below the page
  Run({key::kRight});
  EXPECT_EQ(cursor(), 0xFFFFFFFFu);
  EXPECT_EQ(frame(), end_frame + 2);  // scrolled by one row, "00 00" being two bytes
  Run({key::kRight, key::kDown});
  EXPECT_EQ(cursor(), 0xFFFFFFFFu);
  EXPECT_EQ(frame(), end_frame + 2);
}

// bytes: mov ax,01234 / nop / nop
class StepBackCase : public test::CodeFixture {
 protected:
  void SetUp() override { Open({0xB8, 0x34, 0x12, 0x90, 0x90}); }
  std::uint32_t Back(std::uint32_t offset, int n) {
    CodeViewParts parts = Parts();
    return StepBack(console, parts, offset, n);
  }
};

TEST_F(StepBackCase, CountsFromTheInstructionThatStraddlesTheOffset) {
  EXPECT_EQ(Back(2, 1), 0u);  // offset 2 lies inside mov: its start
  EXPECT_EQ(Back(1, 1), 0u);
  EXPECT_EQ(Back(3, 1), 0u);
  EXPECT_EQ(Back(4, 1), 3u);
  EXPECT_EQ(Back(4, 2), 0u);
  EXPECT_EQ(Back(5, 3), 0u);
  EXPECT_EQ(Back(5, 2), 3u);
}

TEST_F(StepBackCase, AtOffsetZeroAndBeyondTheStart) {
  EXPECT_EQ(Back(0, 1), 0u);
  EXPECT_EQ(Back(0, 5), 0u);
  EXPECT_EQ(Back(5, 4), 0u);  // fewer instructions than asked
}

// Far from the start the decoding begins a code page earlier, inside the
// bytes of some instruction, and falls into step before the offset.
TEST_F(StepBackCase, FallsIntoStepWithinAPage) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 400; ++i) bytes.insert(bytes.end(), {0xB8, 0x34, 0x12, 0x90});  // 4 bytes per pair
  Open(bytes);
  EXPECT_EQ(Back(1600, 1), 1599u);
  EXPECT_EQ(Back(1600, 2), 1596u);
  EXPECT_EQ(Back(1598, 1), 1596u);  // inside the last mov
  EXPECT_EQ(Back(1600, 22), 1600u - 11 * 4);
}

}  // namespace
}  // namespace vorn

// The Code view's key loop as the user meets it: keys in, positions and the
// screen out.
#include "views/code_view.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/case_table.h"
#include "views/code_fixture.h"
#include "views/code_scan.h"
#include "views/code_step_back.h"

namespace vorn {
namespace {

using test::Code;
using test::Padded;

// nop / xor ax,ax / mov ax,01234, repeated: instruction i starts at At(i).
std::vector<std::uint8_t> Groups(int count) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < count; ++i) bytes.insert(bytes.end(), {0x90, 0x31, 0xC0, 0xB8, 0x34, 0x12});
  return bytes;
}
constexpr std::uint32_t At(int i) {
  constexpr std::uint32_t kInGroup[] = {0, 1, 3};
  return 6 * static_cast<std::uint32_t>(i / 3) + kInGroup[i % 3];
}

struct MoveCase {
  int line;
  std::uint32_t frame, cursor;
  std::vector<KeyCode> keys;
  std::uint32_t want_frame, want_cursor;
};

class CodeViewKeys : public test::CodeFixture {
 protected:
  // Each row from its own place, the view run over its keys.
  void RunMoves(const char* file, const std::vector<MoveCase>& cases) {
    test::ForEachRow(file, cases, [&](const MoveCase& c) {
      Place(c.frame, c.cursor);
      Run(c.keys);
      EXPECT_EQ(frame(), c.want_frame);
      EXPECT_EQ(cursor(), c.want_cursor);
    });
  }
};

// A match among zeros: stepping back from a code page before it (offset
// A7h, odd) decodes the zero pairs out of step, and 1FFh: 00E9 would take
// in the match's first byte. The page starts where decoding reaches it.
TEST_F(CodeViewKeys, AMatchGetsALineOfItsOwn) {
  std::vector<std::uint8_t> bytes(1024, 0);
  bytes[0x200] = 0xE9;
  bytes[0x201] = bytes[0x202] = 0xFD;
  Open(bytes);
  state.search.found_offset = 0x200;
  state.files.file.flags.last_search_result = 1;
  Run({});
  EXPECT_EQ(cursor(), 0x200u);
  EXPECT_EQ(frame(), 0x200u - 22);  // eleven add [bx+si],al above it
  EXPECT_EQ(RowAtKey(0, 12).substr(0, 17), " 00000200: E9FDFD");
  EXPECT_EQ(RowAtKey(0, 11).substr(0, 15), " 000001FE: 0000");
}

// A 25-row screen: 23 rows, so the page from 0 ends at At(23) = 45.
TEST_F(CodeViewKeys, Movement) {
  Open(Groups(100));  // 600 bytes, 300 instructions
  RunMoves(__FILE__,
           {
               {__LINE__, 0, 0, {key::kDown}, 0, 1},
               {__LINE__, 0, 0, {key::kDown, key::kDown, key::kDown}, 0, 6},
               {__LINE__, 0, 0, {key::kUp}, 0, 0},
               {__LINE__, 6, 6, {key::kUp}, 3, 3},  // steps back over mov
               {__LINE__, 6, 7, {key::kUp}, 6, 6},
               {__LINE__, 0, 0, {key::kRight}, 0, 1},
               {__LINE__, 0, 3, {key::kRight}, 0, 4},  // into mov's bytes
               {__LINE__, 6, 6, {key::kLeft}, 5, 5},   // the page starts at the byte
               {__LINE__, 0, 0, {key::kLeft}, 0, 0},
               {__LINE__, 0, 0, {key::kPgDn}, 45, 45},
               {__LINE__, 0, 5, {key::kPgDn}, 45, 45},
               {__LINE__, 45, 45, {key::kPgUp}, 0, At(22)},
               {__LINE__, 0, 5, {key::kPgUp}, 0, 0},
               {__LINE__, 0, 0, {key::kCtrlPgDn}, 1, 1},
               {__LINE__, 0, 3, {key::kCtrlPgDn}, 1, 3},
               {__LINE__, 6, 7, {key::kCtrlPgUp}, 3, 7},
               {__LINE__, 0, 3, {key::kCtrlPgUp}, 0, 1},            // at the start: as Up
               {__LINE__, 6, At(25), {key::kCtrlPgUp}, 3, At(24)},  // the cursor stays on the last row
               {__LINE__, 0, At(22), {key::kDown}, 1, 45},          // from the last row the page scrolls
               {__LINE__, 0, 44, {key::kRight}, 1, 45},
               {__LINE__, 45, 50, {key::kCtrlHome}, 0, 0},
               {__LINE__, 0, 0, {key::kCtrlEnd}, At(300 - 22), 599},
               {__LINE__, 0, 0, {key::kIns, key::kEsc}, At(297), 600},  // and F3, pushed, opens the editor there
               {__LINE__, At(290), At(299), {key::kCtrlPgDn}, At(290), 600 - 3},  // the page holds the end: as Down
           });
}

TEST_F(CodeViewKeys, TheEndsOfASmallFile) {
  Open({0x90, 0x90, 0x90});
  RunMoves(__FILE__, {
                         {__LINE__, 0, 2, {key::kDown}, 0, 2},  // not onto the row behind the last byte
                         {__LINE__, 0, 2, {key::kRight}, 0, 3},
                         {__LINE__, 0, 3, {key::kRight}, 0, 3},
                         {__LINE__, 0, 0, {key::kPgDn}, 0, 2},
                         {__LINE__, 0, 0, {key::kIns, key::kEsc}, 0, 3},
                         {__LINE__, 0, 3, {key::kUp}, 0, 2},
                     });
  Place(0, 2);
  Run({key::kRight});
  EXPECT_EQ(RowAtKey(1, 4), Padded(" 00000003:", 79));  // the row shows when the cursor is on it
}

// A page of one row: nothing may look at the row above it.
TEST_F(CodeViewKeys, EveryMoveOnAnEmptyFile) {
  Open({});
  Run({key::kPgDn, key::kPgUp, key::kUp, key::kDown, key::kLeft, key::kRight, key::kCtrlPgUp, key::kCtrlPgDn,
       key::kCtrlEnd, key::kCtrlHome, key::kIns, key::kEsc});
  EXPECT_EQ(frame(), 0u);
  EXPECT_EQ(cursor(), 0u);
  EXPECT_EQ(Row(1), Padded(" 00000000:", 79));
}

TEST_F(CodeViewKeys, LeftAtTheFrameResynchronisesThePage) {
  Open({0x90, 0xB8, 0x34, 0x12, 0x90, 0x90});
  Place(2, 2);
  Run({key::kLeft});
  EXPECT_EQ(RowAtKey(0, 1), Padded(Padded(" 00000002: 3412", 40) + "xor    al,012", 79));
  EXPECT_EQ(RowAtKey(1, 1), Padded(Padded(" 00000001: B83412", 40) + "mov    ax,01234", 79));
  EXPECT_EQ(RowAtKey(1, 2), Padded(Padded(" 00000004: 90", 40) + "nop", 79));
}

TEST_F(CodeViewKeys, MarkerOnAPageWithoutBranchesBeeps) {
  Open(std::vector<std::uint8_t>(100, 0x90));
  Place(0, 5);
  Run({'1'});
  EXPECT_EQ(terminal.beeps(), 1);
  EXPECT_EQ(cursor(), 5u);
  EXPECT_EQ(frame(), 0u);
}

// Ten jmps to the next instruction: the tenth is marked (A) and goes to 20.
TEST_F(CodeViewKeys, MarkerAInEitherLayoutAndCase) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 10; ++i) bytes.insert(bytes.end(), {0xEB, 0x00});
  bytes.resize(100, 0x90);
  Open(bytes);
  for (KeyCode key : {KeyCode{'a'}, KeyCode{'A'}, KeyCode{0xE4}, KeyCode{0x94}}) {
    Place(0, 0);
    Run({key});
    EXPECT_EQ(frame(), 20u) << key;
    EXPECT_EQ(cursor(), 20u) << key;
  }
  EXPECT_EQ(RowAtKey(0, 10).substr(40, 31), "jmps   00000014  ---------- (A)");
  EXPECT_EQ(terminal.beeps(), 0);
}

TEST_F(CodeViewKeys, SeventeenJumpsAndZero) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 60; ++i) bytes.insert(bytes.end(), {0xEB, 0x00});  // each goes to the next
  Open(bytes);
  std::vector<KeyCode> keys(17, '1');
  keys.insert(keys.end(), 17, '0');
  Run(keys);
  // The screen at each "0" shows the place reached by the one before.
  std::vector<std::uint32_t> shown;
  for (size_t n = 17; n <= 34; ++n) {
    shown.push_back(static_cast<std::uint32_t>(std::stoul(RowAtKey(n, 1).substr(1, 8), nullptr, 16)));
  }
  // After the jumps: 34; then back to where jumps 17, 16, ..., 2 started;
  // then the newest again.
  std::vector<std::uint32_t> want = {34};
  for (std::uint32_t jump = 17; jump >= 2; --jump) want.push_back(2 * (jump - 1));
  want.push_back(32);
  EXPECT_EQ(shown, want);
  EXPECT_EQ(cursor(), 32u);
}

// The code-size key turns 16 into 32, 32 into 64 and 64 into 16 again.
TEST_F(CodeViewKeys, CtrlF1ThreeTimesBringsThePageBack) {
  Open(Code({{0x66, 0xB8, 0x34, 0x12}, {0xB8, 0x78, 0x56, 0x34, 0x12}, {0x48, 0xFF, 0xC0}, {0x90}}));
  Run({key::kCtrlF1, key::kCtrlF1, key::kCtrlF1});
  const auto& shots = terminal.at_take;
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_EQ(shots[0].RowText(0, 38, 3), " 16");
  EXPECT_EQ(shots[1].RowText(0, 38, 3), " 32");
  EXPECT_EQ(shots[2].RowText(0, 38, 3), " 64");
  EXPECT_EQ(shots[3].RowText(0, 38, 3), " 16");
  EXPECT_EQ(shots[1].RowText(1, 1, 79), Padded(Padded(" 00000000: 66B83412", 40) + "mov    ax,01234", 79));
  EXPECT_EQ(shots[1].RowText(2, 1, 79), Padded(Padded(" 00000004: B878563412", 40) + "mov    eax,012345678", 79));
  EXPECT_EQ(shots[1].RowText(3, 1, 79), Padded(Padded(" 00000009: 48", 40) + "dec    eax", 79));
  // 64-bit code: the same first two lines; 48 is REX.W.
  EXPECT_EQ(shots[2].RowText(1, 1, 79), shots[1].RowText(1, 1, 79));
  EXPECT_EQ(shots[2].RowText(2, 1, 79), shots[1].RowText(2, 1, 79));
  EXPECT_EQ(shots[2].RowText(3, 1, 79), Padded(Padded(" 00000009: 48FFC0", 40) + "inc    rax", 79));
  for (int row = 0; row < 24; ++row) EXPECT_EQ(shots[3].RowText(row, 0, 80), shots[0].RowText(row, 0, 80)) << row;
  EXPECT_NE(shots[1].RowText(1, 0, 80), shots[0].RowText(1, 0, 80));
  EXPECT_EQ(state.decoder.default_size, 16);
}

TEST_F(CodeViewKeys, GotoPutsTheFrameOnTheCursor) {
  Open(Groups(100));
  Run({key::kF5, '4', '0', key::kEnter});
  EXPECT_EQ(cursor(), 0x40u);
  EXPECT_EQ(frame(), 0x40u);                                   // the page starts at the byte gone to, in step or not
  EXPECT_EQ(RowAtKey(4, 1).substr(0, 15), " 00000040: 3412");  // the last two bytes of a mov
}

TEST_F(CodeViewKeys, BookmarksAreNoMarkers) {
  Open(Groups(100));
  Place(3, 7);
  Run({'+', key::kCtrlEnd, '-'});
  EXPECT_EQ(frame(), 3u);
  EXPECT_EQ(cursor(), 7u);
  EXPECT_EQ(terminal.beeps(), 0);
  EXPECT_EQ(state.bookmarks.For(ViewMode::kCode).slots[0].current_offset, 7u);
}

// The block follows the cursor while it is marked; "[" puts the page at its
// first byte, whether an instruction starts there or not.
TEST_F(CodeViewKeys, BlockKeys) {
  Open(Groups(100));
  Place(0, 4);
  Run({'*', key::kDown, key::kDown, '*', '['});
  EXPECT_EQ(state.block.state, BlockState::kMarked);
  EXPECT_EQ(state.block.top, 4u);
  EXPECT_EQ(state.block.bottom, 7u);
  EXPECT_EQ(cursor(), 4u);
  EXPECT_EQ(frame(), 4u);
  EXPECT_EQ(terminal.beeps(), 0);
  EXPECT_EQ(terminal.at_take.at(4).At(3, 12).attr, kDefaultColors[kColorNormal]);   // 3, before the block
  EXPECT_EQ(terminal.at_take.at(4).At(3, 14).attr, kDefaultColors[kColorBlock]);    // 4
  EXPECT_EQ(terminal.at_take.at(4).At(4, 12).attr, kDefaultColors[kColorBlock]);    // 6
  EXPECT_EQ(terminal.at_take.at(4).At(5, 12).attr, kDefaultColors[kColorCurrent]);  // 7, the cursor
}

TEST_F(CodeViewKeys, NextReferenceBeforeAnyRefer) {
  Open(std::vector<std::uint8_t>(100, 0x90));
  Place(0, 7);
  Run({key::kCtrlF6, 'x'});
  EXPECT_NE(terminal.at_take.at(1).RowText(12, 0, 80).find("Target not selected"), std::string::npos);
  EXPECT_EQ(cursor(), 7u);
  EXPECT_EQ(state.files.file.flags.last_search_result, 0);
}

// Files larger than the window: what a scan reads must not show afterwards.
class CodeViewScans : public test::CodeFixture {
 protected:
  // 100,000 nops with a jmps to 200 at 1,000 and a call of 60,000 at 50,000.
  void SetUp() override {
    std::vector<std::uint8_t> bytes(100000, 0x90);
    bytes[1000] = 0xEB;
    bytes[1001] = static_cast<std::uint8_t>(200 - 1002);
    PutCall(bytes, 50000, 60000);
    Open(bytes);
  }
  static void PutCall(std::vector<std::uint8_t>& bytes, std::uint32_t at, std::uint32_t target) {
    const auto displacement = static_cast<std::uint16_t>(target - (at + 3));  // inside one 64 KB block
    bytes[at] = 0xE8;
    bytes[at + 1] = static_cast<std::uint8_t>(displacement);
    bytes[at + 2] = static_cast<std::uint8_t>(displacement >> 8);
  }
  struct Window {
    std::uint32_t top, bottom, frame, cursor;
    bool operator==(const Window&) const = default;
  };
  Window Now() const { return {state.files.buffer.top, state.files.buffer.bottom, frame(), cursor()}; }
  // Whether the window holds the file's bytes where it says it does.
  bool WindowIsSound() {
    const std::vector<std::uint8_t>& bytes = file_bytes();
    const FileBuffer& b = state.files.buffer;
    for (std::uint32_t o = b.top; o < b.bottom; ++o) {
      if (*BytePointer(b, o) != bytes[o]) return false;
    }
    return true;
  }
  const std::vector<std::uint8_t>& file_bytes() {
    if (bytes_.empty()) {
      bytes_.assign(100000, 0x90);
      bytes_[1000] = 0xEB;
      bytes_[1001] = static_cast<std::uint8_t>(200 - 1002);
      PutCall(bytes_, 50000, 60000);
    }
    return bytes_;
  }
  std::vector<std::uint8_t> bytes_;
};

TEST_F(CodeViewScans, ReferWithoutABranchToTheCursor) {
  Place(70000, 70010);
  Draw();
  const Window before = Now();
  Run({key::kF6, kPause, 'x'});
  EXPECT_TRUE(Showed("Target not found"));
  EXPECT_EQ(Now(), before);
  EXPECT_TRUE(WindowIsSound());
  EXPECT_EQ(state.files.file.flags.last_search_result, 0);
  EXPECT_EQ(state.search.reference_target, 70010u);
  // The scan showed where it stood on the status line as it looked at the
  // keys: at its start, since the file is shorter than one stretch.
  EXPECT_EQ(terminal.at_take.at(1).RowText(0, 38, 8), "00000000");
}

TEST_F(CodeViewScans, ReferFindsTheBranchAndNextRfGoesOn) {
  Place(59990, 60000);
  Run({key::kF6, kPause});
  EXPECT_EQ(cursor(), 50000u);
  CodeViewParts parts = Parts();
  EXPECT_EQ(frame(), StepBack(console, parts, 50000, 11));
  EXPECT_EQ(state.search.reference_found, 50000u);
  EXPECT_EQ(RowAtKey(1, 12).substr(0, 60),
            Padded(" 0000C350: E80D27", 40) + "call   0000EA60  ---");  // half a page down
  Run({key::kCtrlF6, kPause, 'x'});                                     // no other branch to 60,000
  EXPECT_TRUE(Showed("Target not found"));
  EXPECT_EQ(cursor(), 50000u);
  EXPECT_TRUE(WindowIsSound());
}

TEST_F(CodeViewScans, EscStopsTheScan) {
  Place(70000, 70010);
  Draw();
  const Window before = Now();
  Run({key::kF6, key::kEsc, kPause, 'x'});
  EXPECT_TRUE(Showed("Aborted by hacker"));
  EXPECT_EQ(Now(), before);
  EXPECT_EQ(terminal.at_take.at(2).RowText(0, 38, 8), "00000000");  // stopped at its first look
  EXPECT_EQ(state.files.file.flags.last_search_result, -1);
}

// The scan's position has a field of its own, a blank behind the current
// offset, over the size and the bookmark marks.
TEST_F(CodeViewScans, TheScanPositionStandsApartFromTheOffset) {
  Place(70000, 70010);
  Run({key::kF6, key::kEsc, kPause, 'x'});
  EXPECT_EQ(terminal.at_take.at(2).RowText(0, 28, 22), " 0001117A 00000000    ");
  EXPECT_EQ(terminal.at_take.at(2).RowText(0, 50, 9), "   100000");
}

// Another program cut the file below the place shown; a ReRead brings the
// view back into the file, and moving up works from there.
TEST_F(CodeViewScans, ReReadAfterTheFileShrank) {
  Place(90000, 90010);
  Draw();
  ASSERT_EQ(truncate(state.files.file.name.c_str(), 50000), 0);
  Run({key::kCtrlF4, key::kUp});
  EXPECT_EQ(terminal.at_take.at(1).RowText(0, 29, 8), "0000C34F");  // the last byte, 49,999
  EXPECT_EQ(cursor(), 49998u);
  EXPECT_LE(frame(), cursor());
  EXPECT_GT(state.code.last_line, 0);  // a page of rows, the row above the cursor's among them
}

TEST_F(CodeViewScans, ZeroBackToAPlaceOfALongerFile) {
  CodeViewState& code = state.code;
  code.ring[0] = {120000, 120005};
  code.ring_index = 1;
  code.newest_slot = 0;
  code.slots_filled = 1;
  Run({'0', key::kUp});
  EXPECT_EQ(terminal.at_take.at(1).RowText(0, 29, 8), "0001869F");  // 99,999
  EXPECT_EQ(cursor(), 99998u);
}

}  // namespace
}  // namespace vorn

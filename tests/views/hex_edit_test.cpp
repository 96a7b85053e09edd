// The hex editor on real files through the scripted terminal: hexadecimal
// and character entry, appending behind the end, Backspace and Undo, Update
// and Trunc, and what a failed write must not lose.
#include "views/hex_edit.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "files/window_check.h"
#include "support/child_process.h"
#include "support/full_disk.h"
#include "views/edit_page.h"
#include "views/view_fixture.h"

namespace vorn {
namespace {

using test::TempDir;
using HexEditTest = test::ViewFixture;

constexpr int kStatusRow = 0;
// The cells of a byte at page index i: its two digits and its character.
constexpr int Row(std::uint32_t i) { return static_cast<int>(i / 16) + 1; }
constexpr int Digits(std::uint32_t i) { return 13 + 3 * static_cast<int>(i % 16); }
constexpr int Char(std::uint32_t i) { return 62 + static_cast<int>(i % 16); }

std::vector<std::uint8_t> Pattern(std::uint32_t length) { return TempDir::PatternBytes(0, length); }

// The file length at the end of the status line's state field.
std::string ShownLength(const testing::Snapshot& s) { return s.RowText(kStatusRow, 51, 8); }
std::string ShownMarks(const testing::Snapshot& s) { return s.RowText(kStatusRow, 42, 8); }

// Pasted hexadecimal digits are typed into the page copy, not dropped.
TEST_F(HexEditTest, PastedDigitsAreTyped) {
  OpenPattern("f.bin", 100);
  terminal.PushKey(key::kF3);
  terminal.PushPaste("DEADBEEF");
  terminal.PushKey(key::kF9);
  RunHex({});
  const std::vector<std::uint8_t> bytes = Bytes();
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4),
            (std::vector<std::uint8_t>{0xDE, 0xAD, 0xBE, 0xEF}));
  EXPECT_EQ(terminal.beeps(), 0);
}

TEST_F(HexEditTest, TwoDigitsChangeTheByteAndUpdateWritesIt) {
  OpenPattern("f.bin", 100);
  RunHex({key::kF3, '4', 'g', '1', key::kF9});
  const testing::Snapshot& after_4 = AtKey(2);
  EXPECT_EQ(after_4.cursor_row, 1);
  EXPECT_EQ(after_4.cursor_col, Digits(0) + 1);  // on the low half
  const testing::Snapshot& before_update = AtKey(4);
  EXPECT_EQ(before_update.RowText(1, Digits(0), 2), "41");  // "g" was ignored
  EXPECT_EQ(before_update.At(1, Digits(0)).attr, Color(kColorChanged));
  EXPECT_EQ(before_update.At(1, Char(0)).ch, 'A');
  EXPECT_EQ(before_update.At(1, Digits(1)).attr, Color(kColorNormal));  // no cursor highlight while editing
  EXPECT_EQ(before_update.cursor_col, Digits(1));
  EXPECT_EQ(ShownMarks(before_update), "<Editor>");
  EXPECT_EQ(before_update.RowText(kStatusRow, 19, 1), "W");

  std::vector<std::uint8_t> want = Pattern(100);
  want[0] = 0x41;
  EXPECT_EQ(Bytes(), want);
  EXPECT_EQ(Last().RowText(kStatusRow, 19, 1), "U");
  EXPECT_EQ(ShownMarks(Last()), "--------");
  EXPECT_EQ(Last().At(1, Digits(1)).attr, Color(kColorCurrent));  // the view's highlight is back
  EXPECT_EQ(state.positions.current_offset, 1u);
  EXPECT_FALSE(Last().cursor_visible);
}

TEST_F(HexEditTest, AHalfTypedByteAndEscWriteNothing) {
  OpenPattern("f.bin", 100);
  RunHex({key::kF3, '4', key::kEsc});
  EXPECT_EQ(Bytes(), Pattern(100));
  EXPECT_EQ(Last().RowText(1, Digits(0), 2), "5A");
  EXPECT_EQ(state.files.file.flags.write_state, WriteState::kOpen);
}

TEST_F(HexEditTest, TypingBehindTheLastByteAppends) {
  OpenPattern("ten.bin", 10);
  RunHex({key::kF3, key::kCtrlEnd, 'F', 'F', key::kF9});
  const testing::Snapshot& at_end = AtKey(2);
  EXPECT_EQ(at_end.cursor_col, Digits(10));
  const testing::Snapshot& appended = AtKey(4);
  EXPECT_EQ(appended.RowText(1, Digits(10), 2), "FF");
  EXPECT_EQ(appended.At(1, Digits(10)).attr, Color(kColorAdded));
  EXPECT_EQ(ShownLength(appended), "      11");
  std::vector<std::uint8_t> want = Pattern(10);
  want.push_back(0xFF);
  EXPECT_EQ(Bytes(), want);
  EXPECT_EQ(state.files.buffer.length, 11u);
}

// Right goes up to the place behind the last byte and no further, so typing
// there appends the next byte, never one after a gap.
TEST_F(HexEditTest, RightStopsAtTheAppendPosition) {
  OpenPattern("ten.bin", 10);
  RunHex({key::kF3, key::kCtrlEnd, key::kLeft, key::kRight, key::kRight, key::kRight, key::kRight, 'F', 'F', key::kF9});
  EXPECT_EQ(AtKey(4).cursor_col, Digits(10));  // from the low digit of the last byte: behind it
  EXPECT_EQ(AtKey(6).cursor_col, Digits(10));  // and there it stays
  std::vector<std::uint8_t> want = Pattern(10);
  want.push_back(0xFF);
  EXPECT_EQ(Bytes(), want);
}

TEST_F(HexEditTest, BackspaceStepsBackOverAHalfTypedByteAndUndoRemovesIt) {
  OpenPattern("ten.bin", 10);
  RunHex({key::kF3, key::kCtrlEnd, key::kLeft, '0',  // byte 9 changed, cursor behind the end
          'F',                                       // a half-typed byte 10
          key::kBackspace,                           // back to byte 9, which gets its value again
          key::kRight,                               // low half of byte 9 -> byte 10
          key::kF3,                                  // removes the half-typed byte
          key::kEsc});
  const testing::Snapshot& half_typed = AtKey(5);
  EXPECT_EQ(ShownLength(half_typed), "      11");
  EXPECT_EQ(half_typed.At(1, Digits(9)).attr, Color(kColorChanged));
  const testing::Snapshot& stepped_back = AtKey(6);
  EXPECT_EQ(ShownLength(stepped_back), "      11");  // the half-typed byte stays
  EXPECT_EQ(stepped_back.RowText(1, Digits(9), 2), "53");
  EXPECT_EQ(stepped_back.At(1, Digits(9)).attr, Color(kColorNormal));
  EXPECT_EQ(stepped_back.cursor_col, Digits(9) + 1);  // the half stays
  EXPECT_EQ(ShownLength(AtKey(8)), "      10");
  EXPECT_EQ(Bytes(), Pattern(10));
  EXPECT_EQ(state.files.buffer.length, 10u);
}

TEST_F(HexEditTest, BackspaceRemovesAHalfTypedByteBehindAWholeOne) {
  OpenPattern("ten.bin", 10);
  RunHex({key::kF3, key::kCtrlEnd, 'F', 'F', 'F', key::kBackspace, key::kF9});
  EXPECT_EQ(ShownLength(AtKey(5)), "      12");
  EXPECT_EQ(ShownLength(AtKey(6)), "      11");
  EXPECT_EQ(AtKey(6).cursor_col, Digits(11));
  std::vector<std::uint8_t> want = Pattern(10);
  want.push_back(0xFF);
  EXPECT_EQ(Bytes(), want);
}

TEST_F(HexEditTest, UndoGivesAChangedByteBackAndMovesOn) {
  OpenPattern("f.bin", 100);
  RunHex({key::kF3, '0', '0', key::kLeft, key::kLeft, key::kF3, key::kF9});
  EXPECT_EQ(AtKey(3).At(1, Digits(0)).attr, Color(kColorChanged));
  const testing::Snapshot& undone = AtKey(6);
  EXPECT_EQ(undone.RowText(1, Digits(0), 2), "5A");
  EXPECT_EQ(undone.At(1, Digits(0)).attr, Color(kColorNormal));
  EXPECT_EQ(undone.cursor_col, Digits(1));
  EXPECT_EQ(Bytes(), Pattern(100));
}

TEST_F(HexEditTest, DownStopsAboveAByteThatIsNotInTheFile) {
  OpenPattern("twenty.bin", 20);  // the second row holds bytes 16..19
  RunHex({key::kF3, key::kTab, key::kRight, key::kRight, key::kRight, key::kRight, key::kDown,  // from byte 4
          key::kLeft, key::kDown,                                                               // from byte 3
          key::kEsc});
  EXPECT_EQ(AtKey(7).cursor_row, 1);
  EXPECT_EQ(AtKey(7).cursor_col, Char(4));
  EXPECT_EQ(AtKey(9).cursor_row, 2);
  EXPECT_EQ(AtKey(9).cursor_col, Char(3));
}

TEST_F(HexEditTest, TheLastByteOfThePageTakesCharacterAfterCharacter) {
  OpenPattern("big.bin", 1000);
  const std::uint32_t last = state.pages.hex_page - 1;  // 367 on 23 content rows
  state.positions.current_offset = last;
  RunHex({key::kF3, key::kTab, 'A', 'B', key::kF9});
  EXPECT_EQ(AtKey(3).cursor_row, Row(last));
  EXPECT_EQ(AtKey(3).cursor_col, Char(last));
  EXPECT_EQ(AtKey(3).At(Row(last), Char(last)).ch, 'A');
  EXPECT_EQ(AtKey(4).cursor_col, Char(last));
  std::vector<std::uint8_t> want = Pattern(1000);
  want[last] = 'B';
  EXPECT_EQ(Bytes(), want);
}

TEST_F(HexEditTest, TruncAnsweredNoGoesOnAndYesCutsAndWrites) {
  OpenPattern("hundred.bin", 100);
  std::vector<KeyCode> keys = {key::kF3, 'A', 'B', key::kTab, key::kDown, key::kDown};  // byte 33
  for (int i = 0; i < 7; ++i) keys.push_back(key::kRight);                              // byte 40
  for (KeyCode k : {key::kF10, KeyCode{'n'}, key::kF10, KeyCode{'y'}}) keys.push_back(k);
  RunHex(keys);
  EXPECT_EQ(ShownMarks(AtKey(15)), "<Editor>");  // after N, still editing
  std::vector<std::uint8_t> want = Pattern(40);
  want[0] = 0xAB;
  EXPECT_EQ(Bytes(), want);
  EXPECT_EQ(state.files.buffer.length, 40u);
  EXPECT_EQ(state.positions.current_offset, 40u);
  EXPECT_EQ(Last().RowText(kStatusRow, 19, 1), "U");
}

// Ins on a file whose last page lies at the end of the window: the page
// runs past the storage, and what lies behind the file must read as 0.
// Another program renamed a new file over the name: Trunc cuts neither
// file, and the editor goes on.
TEST_F(HexEditTest, TruncRefusesAFileReplacedUnderItsName) {
  const std::string name = OpenPattern("hundred.bin", 100);
  RunHex({key::kF3, key::kEsc});  // the file is writable from here on
  const std::string fresh = dir.WritePattern("fresh.bin", 100);
  ASSERT_EQ(rename(fresh.c_str(), name.c_str()), 0);
  terminal.at_take.clear();
  RunHex({key::kF3, key::kF10, key::kEsc, key::kEsc});
  EXPECT_NE(AtKey(2).RowText(12, 0, 80).find("File was replaced or removed by another program"), std::string::npos)
      << AtKey(2).RowText(12, 0, 80);
  EXPECT_EQ(ShownMarks(AtKey(3)), "<Editor>");
  EXPECT_EQ(TempDir::ReadBytes(name), Pattern(100));
  struct stat info {};
  ASSERT_EQ(fstat(state.files.file.handle, &info), 0);
  EXPECT_EQ(info.st_size, 100);
}

TEST_F(HexEditTest, InsNearTheEndOfTheWindowCopiesOnlyTheFilesBytes) {
  OpenPattern("long.bin", 100000);
  RunHex({key::kIns, '4', key::kF9});
  const testing::Snapshot& editing = AtKey(2);
  EXPECT_EQ(ShownMarks(editing), "<Editor>");
  EXPECT_EQ(editing.RowText(2, 1, 11), " 000186A0: ");
  EXPECT_EQ(editing.RowText(2, Digits(0), 2), "40");  // the low half is 0, not a guard byte
  const std::vector<std::uint8_t> bytes = Bytes();
  ASSERT_EQ(bytes.size(), 100001u);
  EXPECT_EQ(bytes.back(), 0x40);
}

TEST_F(HexEditTest, InsOnAFortyByteFileShowsTheLastLinesAndEditsBehindThem) {
  OpenPattern("forty.bin", 40);
  RunHex({key::kIns, key::kEsc});
  const testing::Snapshot& editing = AtKey(1);
  EXPECT_EQ(editing.RowText(1, 1, 11), " 00000010: ");
  EXPECT_EQ(editing.RowText(2, 1, 11), " 00000020: ");
  EXPECT_EQ(editing.cursor_row, 2);
  EXPECT_EQ(editing.cursor_col, Digits(8));
  EXPECT_EQ(ShownMarks(editing), "<Editor>");
  EXPECT_EQ(state.positions.current_offset, 40u);
}

// On a file of 4 GiB - 1 the place behind the last byte is offset
// FFFFFFFF: nothing can be appended there and no offset wraps to 0.
TEST_F(HexEditTest, NoOffsetWrapsOnAFileOfTheLargestLength) {
  const std::string name = dir.Path("largest.bin");
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_EQ(ftruncate(fd, 0xFFFFFFFF), 0) << "sparse files needed";
  close(fd);
  Open(name);
  RunHex({key::kIns, '4', key::kDown, key::kF10, 'y'});
  // A ten-digit length leaves the offset in its place.
  EXPECT_EQ(AtKey(2).RowText(kStatusRow, 29, 8), "FFFFFFFF");  // after "4": refused
  EXPECT_EQ(AtKey(3).RowText(kStatusRow, 29, 8), "FFFFFFFF");  // after Down
  EXPECT_EQ(terminal.beeps(), 1);
  struct stat info {};
  ASSERT_EQ(stat(name.c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 0xFFFFFFFF);
  EXPECT_EQ(state.positions.current_offset, 0xFFFFFFFFu);
}

// Update running into a file size limit: the byte changed inside the file
// lands, the appended ones do not, so the landed byte is put back. The
// message says why and that nothing was changed, the editor stays open with
// the copy as it was, and the file is as before.
TEST_F(HexEditTest, AFailedUpdateKeepsTheCopyAndLeavesTheFileAsItWas) {
  const std::string name = OpenPattern("limited.bin", 100);
  const test::ChildReport report = test::RunInChild([&]() -> std::string {
    if (std::string skip = test::LimitFileSize(100); !skip.empty()) return skip;
    // Behind the end at 0x64 (index 0x14 of the page at 0x50): "11" on the
    // byte before it, then two appended bytes.
    terminal.PushKeys({key::kIns, key::kLeft, key::kLeft, '1', '1', 'A', 'B', 'C', 'D', key::kF9, key::kEsc, key::kF9,
                       key::kEsc, key::kEsc, key::kF10});
    HexView(console, ViewPartsOf(state));
    std::string failures;
    const auto expect = [&](bool ok, const std::string& what) {
      if (!ok) failures += what + "; ";
    };
    const testing::Snapshot& error = terminal.at_take.at(10);
    expect(error.RowText(12, 0, 80).find("Write error: File too large; nothing was changed") != std::string::npos,
           "no write error: " + error.RowText(12, 0, 80));
    expect(error.RowText(13, 0, 80).find("limited.bin") != std::string::npos,
           "the file is not named: " + error.RowText(13, 0, 80));
    const testing::Snapshot& retry = terminal.at_take.at(11);
    expect(ShownMarks(retry) == "<Editor>", "the editor closed");
    expect(retry.RowText(2, Digits(3), 2) == "11", "the changed byte was lost");
    expect(retry.RowText(2, Digits(4), 2) == "AB" && retry.RowText(2, Digits(5), 2) == "CD", "the copy was lost");
    expect(retry.At(2, Digits(4)).attr == kDefaultColors[kColorAdded], "appended bytes look written");
    expect(retry.At(2, Digits(3)).attr == kDefaultColors[kColorChanged], "the changed byte looks written");
    expect(retry.RowText(kStatusRow, 19, 1) == "W", "the state letter says the file was written");
    expect(ShownLength(retry) == "     102", "the appended bytes were dropped");
    expect(state.files.buffer.length == 100, "length " + std::to_string(state.files.buffer.length));
    expect(state.positions.current_offset <= 100, "the cursor is behind the end");
    expect(test::WindowIsSound(state.files.buffer, TempDir::Pattern), "the window is stale");
    return failures;
  });
  if (report.skipped()) GTEST_SKIP() << report.text;
  EXPECT_EQ(report.text, "");
  EXPECT_EQ(TempDir::ReadBytes(name), Pattern(100));
}

// On a full disk, with the page lying over the end of the file's one
// allocated page and the hole behind it: the change before the hole lands,
// the one in it does not, and the first is put back. The editor stays with
// its copy; the file is as it was.
TEST_F(HexEditTest, AnUpdateThatFillsTheDiskPartWayChangesNothing) {
  const std::string mount_point = dir.Path("fs");
  ASSERT_EQ(mkdir(mount_point.c_str(), 0755), 0);
  const test::ChildReport report = test::RunInChild([&]() -> std::string {
    if (std::string skip = test::MountSmallTmpfs(mount_point); !skip.empty()) return skip;
    const std::string name = mount_point + "/sparse.bin";
    const std::vector<std::uint8_t> first = Pattern(test::kFullDiskPage);
    if (std::string made = test::MakeFileOnFullDisk(mount_point, name, first, 4 * test::kFullDiskPage); !made.empty())
      return made;
    Open(name);
    state.positions.current_offset = state.positions.frame = test::kFullDiskPage - 16;
    // "11" on the page's first byte (allocated), "22" on the one below the next (in the hole).
    terminal.PushKeys({key::kF3, '1', '1', key::kDown, '2', '2', key::kF9, key::kEsc, key::kEsc, key::kF10});
    HexView(console, ViewPartsOf(state));
    std::string failures;
    const auto expect = [&](bool ok, const std::string& what) {
      if (!ok) failures += what + "; ";
    };
    const std::string box = terminal.at_take.at(7).RowText(12, 0, 80);
    expect(box.find("Write error: No space left on device; nothing was changed") != std::string::npos, "box: " + box);
    const testing::Snapshot& after = terminal.at_take.at(8);
    expect(ShownMarks(after) == "<Editor>", "the editor closed");
    expect(after.RowText(1, Digits(0), 2) == "11" && after.RowText(2, Digits(1), 2) == "22", "the copy was lost");
    expect(after.RowText(kStatusRow, 19, 1) == "W", "the state letter says the file was written");
    std::vector<std::uint8_t> want = first;
    want.resize(4 * test::kFullDiskPage, 0);
    expect(TempDir::ReadBytes(name) == want, "the file changed");
    return failures;
  });
  if (report.skipped()) GTEST_SKIP() << report.text;
  EXPECT_EQ(report.text, "");
}

TEST_F(HexEditTest, InfoFromTheEditorShowsTheBlock) {
  OpenPattern("f.bin", 100);
  state.block = {BlockState::kMarked, 0x10, 0x1F};
  RunHex({key::kF3, key::kF1, key::kEsc, key::kEsc});
  const testing::Snapshot& info = AtKey(2);
  bool shown = false;
  for (int row = 0; row < 25; ++row) {
    shown = shown || info.RowText(row, 0, 80).find("Block:    top:00000010  bottom:0000001F  length:00000010") !=
                         std::string::npos;
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(ShownMarks(AtKey(3)), "<Editor>");  // back in the editor
}

TEST(HexDigitValue, ReadsDigitsInEitherCase) {
  EXPECT_EQ(HexDigitValue('0'), 0);
  EXPECT_EQ(HexDigitValue('9'), 9);
  EXPECT_EQ(HexDigitValue('a'), 10);
  EXPECT_EQ(HexDigitValue('F'), 15);
  for (KeyCode k : {KeyCode{'/'}, KeyCode{':'}, KeyCode{'@'}, KeyCode{'G'}, KeyCode{'g'}, KeyCode{'`'}, key::kF1})
    EXPECT_EQ(HexDigitValue(k), -1) << k;
}

}  // namespace
}  // namespace vorn

// The header view and its editor on real files through the scripted
// terminal: where the header is read, what the window shows, the jumps, the
// editor's keys and what reaches the file.
#include "views/header_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_fixture.h"
#include "dialogs/file_dialogs.h"
#include "files/file_open.h"
#include "support/case_table.h"
#include "support/child_process.h"
#include "support/full_disk.h"
#include "support/temp_dir.h"
#include "views/code_fixture.h"
#include "views/view_fixture.h"

namespace vorn {
namespace {

using ByteVector = std::vector<std::uint8_t>;

// On 80 x 25 the 13 x 28 content area of the centred window starts here.
constexpr int kTop = 6, kLeft = 26;

// A DOS header: "MZ", the given paragraphs, CS:IP and SS:SP, the other
// fields numbered so that each shows where it came from.
ByteVector MzHeader(std::uint16_t paragraphs, std::uint16_t cs, std::uint16_t ip) {
  ByteVector h(28);
  const auto put = [&](std::size_t at, std::uint16_t v) {
    h[at] = static_cast<std::uint8_t>(v);
    h[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  h[0] = 'M';
  h[1] = 'Z';
  for (std::size_t at = 2; at < 28; at += 2) put(at, static_cast<std::uint16_t>(0x0100 * at + at));
  put(8, paragraphs);
  put(14, 0x1111);  // SS
  put(16, 0x2222);  // SP
  put(20, ip);
  put(22, cs);
  return h;
}

ByteVector FileOf(std::size_t length, std::size_t at, const ByteVector& header) {
  ByteVector bytes(length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(0xA0 + i % 7);
  std::copy(header.begin(), header.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return bytes;
}

class HeaderViewTest : public test::ViewFixture {
 protected:
  void Open(const ByteVector& bytes, std::uint32_t cursor = 0) {
    ViewFixture::Open(dir.Write("prog.exe", bytes));
    state.positions.current_offset = cursor;
  }
  std::uint32_t Run(const std::vector<KeyCode>& keys) {
    terminal.PushKeys(keys);
    return HeaderView(console, ViewPartsOf(state));
  }
  // Content row r of the window as it stood when the k-th key was taken.
  std::string Row(std::size_t k, int r) const { return AtKey(k).RowText(kTop + r, kLeft, 28); }
  std::uint8_t AttrAt(std::size_t k, int r, int c) const { return AtKey(k).At(kTop + r, kLeft + c).attr; }
  ByteVector FileBytes() const { return ViewFixture::Bytes(); }
};

TEST_F(HeaderViewTest, AnEmbeddedHeaderAtTheCursorIsShownAndItsJumpsCountFromThere) {
  // paragraphs 0x20, CS:IP 0010:0100: the entry point is (0x10 + 0x20) * 16 + 0x100 = 0x400.
  Open(FileOf(0x2000, 0x300, MzHeader(0x20, 0x10, 0x100)), 0x300);
  EXPECT_EQ(state.files.file.header_paragraphs, 0);  // the file's start is no executable
  EXPECT_EQ(Run({key::kF5}), 0x700u);
  EXPECT_EQ(state.positions.current_offset, 0x700u);
  EXPECT_EQ(Row(0, 0), "Signature               4D5A");
  EXPECT_EQ(Row(0, 4), "Paragraphs in header    0020");
  EXPECT_EQ(Row(0, 7), "SS:SP              1111:2222");  // the pair in the order of the screen
  EXPECT_EQ(Row(0, 9), "CS:IP              0010:0100");
  EXPECT_EQ(Row(0, 12), ">Entry point        00000400");
  EXPECT_EQ(Row(0, 10), "Relocation table adress 1818");
  EXPECT_EQ(AttrAt(0, 0, 24), console.Color(kColorDialog));  // nothing counts as changed

  state.positions.current_offset = 0x300;
  EXPECT_EQ(Run({key::kF4}), 0x300u + 0x200);
}

// A file with none of the headers says so instead of showing its first
// bytes as a DOS header.
TEST_F(HeaderViewTest, WithoutAnyHeaderTheViewSaysSo) {
  ByteVector text(100);
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<std::uint8_t>('A' + i % 26);
  Open(text, 50);
  EXPECT_EQ(state.files.file.header_paragraphs, 0);
  EXPECT_EQ(Run({key::kEnter}), kNoOffset);  // the key closes the message
  EXPECT_TRUE(terminal.Showed("No executable header"));
  EXPECT_FALSE(terminal.Showed("Signature"));
  EXPECT_EQ(terminal.KeysLeft(), 0u);
  EXPECT_EQ(state.positions.current_offset, 50u);
}

TEST_F(HeaderViewTest, ATwentySevenByteFileHasNoRoomForAHeader) {
  ByteVector bytes(27, 'M');
  bytes[1] = 'Z';
  Open(bytes);
  EXPECT_EQ(Run({key::kEnter}), kNoOffset);  // the key closes the message
  EXPECT_TRUE(terminal.Showed("Found end of file"));
  EXPECT_EQ(terminal.KeysLeft(), 0u);
}

TEST_F(HeaderViewTest, ImageOfAllParagraphsWrapsToFFF0) {
  Open(FileOf(0x20000, 0x10, MzHeader(0xFFFF, 0, 0)), 0x10);
  EXPECT_EQ(Run({key::kF4}), 0x10u + 0xFFF0);
}

TEST_F(HeaderViewTest, AnEntryBeyondTheEndGoesToTheLastByte) {
  Open(FileOf(0x1000, 0, MzHeader(0x20, 0x4000, 0)));
  EXPECT_EQ(state.files.file.header_paragraphs, 0x20);
  EXPECT_EQ(Run({key::kF5}), 0xFFFu);
  EXPECT_EQ(state.positions.current_offset, 0xFFFu);
}

struct PagesCase {
  int line;
  std::size_t length;
  const char* last_page;
  const char* pages;
};
constexpr PagesCase kPages[] = {
    {__LINE__, 1024, "0000", "0002"},
    {__LINE__, 1025, "0001", "0003"},
    {__LINE__, 512 * 3 - 1, "01FF", "0003"},
};

TEST(HeaderEditPages, F2SetsTheLastPageAndThePageCountFromTheLength) {
  test::ForEachRow(__FILE__, kPages, [](const PagesCase& c) {
    test::TempDir dir;
    testing::RecordingTerminal terminal{25, 80};
    Console console(terminal);
    ProgramState state;
    ASSERT_TRUE(AllocateStorage(state.files.buffer));
    OpenFile(console, state.files, state.positions, state.block, state.search,
             dir.Write("p.exe", FileOf(c.length, 0, MzHeader(2, 0, 0))));
    terminal.PushKeys({key::kF3, key::kF2, key::kEsc, key::kEsc});
    HeaderView(console, ViewPartsOf(state));
    const auto& shot = terminal.at_take.at(2);  // after F2
    EXPECT_EQ(shot.RowText(kTop + 1, kLeft + 24, 4), c.last_page);
    EXPECT_EQ(shot.RowText(kTop + 2, kLeft + 24, 4), c.pages);
    CloseFile(state.files.file, state.block);
  });
}

TEST_F(HeaderViewTest, FourDigitsMoveToTheNextFieldAndUpdateWritesInFileOrder) {
  Open(FileOf(0x400, 0, MzHeader(0x20, 0x10, 0x100)));
  const ByteVector before = FileBytes();
  // Signature := 1234, then the first digit of "Bytes on last page" := 5.
  EXPECT_EQ(Run({key::kF3, '1', '2', '3', '4', '5', key::kEnter}), kNoOffset);
  // The cursor on the fourth digit of the signature, then on the next field.
  EXPECT_EQ(AtKey(4).cursor_row, kTop);
  EXPECT_EQ(AtKey(4).cursor_col, kLeft + 24 + 3);
  EXPECT_EQ(AtKey(5).cursor_row, kTop + 1);  // the pushed Down
  EXPECT_EQ(AtKey(5).cursor_col, kLeft + 24);
  EXPECT_EQ(Row(6, 0), "Signature               1234");
  EXPECT_EQ(AttrAt(6, 0, 24), console.Color(kColorDialogChanged));
  EXPECT_EQ(AttrAt(6, 2, 24), console.Color(kColorDialog));

  ByteVector want = before;
  want[0] = 0x12;  // the signature in byte order: the first byte gives the first two digits
  want[1] = 0x34;
  want[3] = static_cast<std::uint8_t>(0x50 | (want[3] & 0x0F));  // high digit of the word at 2
  EXPECT_EQ(FileBytes(), want);
  // The window shows the new bytes without being read again; the file counts as written.
  EXPECT_EQ(BytePointer(state.files.buffer, 0)[0], 0x12);
  EXPECT_EQ(state.files.file.flags.write_state, WriteState::kUpdated);
}

// A header embedded across the end of the file's one allocated page, on a
// full disk: the write lands up to the hole and no further, and what landed
// is put back. The message names the reason, the editor comes back with the
// typed values, and the file is as it was.
TEST_F(HeaderViewTest, AHeaderWriteThatFillsTheDiskChangesNothingAndKeepsTheEditor) {
  const std::string mount_point = dir.Path("fs");
  ASSERT_EQ(mkdir(mount_point.c_str(), 0755), 0);
  const test::ChildReport report = test::RunInChild([&]() -> std::string {
    if (std::string skip = test::MountSmallTmpfs(mount_point); !skip.empty()) return skip;
    const std::string name = mount_point + "/prog.exe";
    const std::uint32_t at = test::kFullDiskPage - 6;  // the relocation count lies in the hole
    ByteVector first = FileOf(test::kFullDiskPage, 0, {});
    const ByteVector header = MzHeader(0x20, 0x10, 0x100);
    std::copy_n(header.begin(), 6, first.begin() + at);
    if (std::string made = test::MakeFileOnFullDisk(mount_point, name, first, 2 * test::kFullDiskPage); !made.empty())
      return made;
    ViewFixture::Open(name);
    state.positions.current_offset = at;
    // Signature := 1234 (its fourth digit moves on), Relocations := 0005, Update; then Esc twice.
    Run({key::kF3, '1', '2', '3', '4', key::kDown, key::kDown, '0', '0', '0', '5', key::kEnter, key::kEsc, key::kEsc,
         key::kEsc});
    std::string failures;
    const auto expect = [&](bool ok, const std::string& what) {
      if (!ok) failures += what + "; ";
    };
    std::string box;
    for (int row = 0; row < 25; ++row) box += AtKey(12).RowText(row, 0, 80);
    expect(box.find("Header write error: No space left on device; nothing was changed") != std::string::npos, "no box");
    expect(Row(13, 0) == "Signature               1234" && Row(13, 3) == "Relocations             0005",
           "the typed values are gone: " + Row(13, 0) + "|" + Row(13, 3));
    expect(AtKey(13).cursor_visible, "the editor did not come back");
    ByteVector want = first;
    want.resize(2 * test::kFullDiskPage, 0);
    expect(test::TempDir::ReadBytes(name) == want, "the file changed");
    return failures;
  });
  if (report.skipped()) GTEST_SKIP() << report.text;
  EXPECT_EQ(report.text, "");
}

TEST_F(HeaderViewTest, UndoGivesTheFieldItsValueBackAndMovesOn) {
  Open(FileOf(0x400, 0, MzHeader(0x20, 0x10, 0x100)));
  const ByteVector before = FileBytes();
  Run({key::kF3, key::kDown, key::kDown, key::kDown, key::kDown, '9', key::kF3, key::kEnter});
  EXPECT_EQ(Row(6, 4), "Paragraphs in header    9020");
  EXPECT_EQ(Row(7, 4), "Paragraphs in header    0020");
  EXPECT_EQ(AtKey(7).cursor_row, kTop + 5);  // moved on to the next field
  EXPECT_EQ(FileBytes(), before);
}

TEST_F(HeaderViewTest, TheStackPairIsWrittenBackInTheFileOrder) {
  Open(FileOf(0x400, 0, MzHeader(0x20, 0x10, 0x100)));
  // Field 7 is SP (column 24), field 8 SS (column 19).
  std::vector<KeyCode> keys{key::kF3};
  for (int i = 0; i < 7; ++i) keys.push_back(key::kTab);
  // clang-format off
  for (char c : std::string("ABCD" "EF01")) keys.push_back(static_cast<KeyCode>(c));
  // clang-format on
  keys.push_back(key::kF9);
  Run(keys);
  const ByteVector bytes = FileBytes();
  EXPECT_EQ(bytes[14], 0x01);  // SS = EF01 at offset 14
  EXPECT_EQ(bytes[15], 0xEF);
  EXPECT_EQ(bytes[16], 0xCD);  // SP = ABCD at offset 16
  EXPECT_EQ(bytes[17], 0xAB);
}

TEST_F(HeaderViewTest, AHeaderWrittenAtTheStartGivesTheNewParagraphCount) {
  Open(FileOf(0x400, 0, MzHeader(0x20, 0x10, 0x100)));
  ASSERT_EQ(state.files.file.header_paragraphs, 0x20);
  Run({key::kF3, key::kDown, key::kDown, key::kDown, key::kDown, '0', '0', '4', '0', key::kEnter});
  EXPECT_EQ(state.files.file.header_paragraphs, 0x40);
}

TEST_F(HeaderViewTest, EscGivesTheFileValuesBackToTheWindowAndTheJumps) {
  Open(FileOf(0x2000, 0, MzHeader(0x20, 0x10, 0x100)));
  const ByteVector before = FileBytes();
  // CS := 0050 would make the entry point (0x50 + 0x20) * 16 + 0x100 = 0x800;
  // the file's CS 0010 makes it (0x10 + 0x20) * 16 + 0x100 = 0x400.
  std::vector<KeyCode> keys{key::kF3};
  for (int i = 0; i < 11; ++i) keys.push_back(key::kDown);
  for (char c : std::string("0050")) keys.push_back(static_cast<KeyCode>(c));
  keys.push_back(key::kEsc);
  // A second edit, left at once with Update, writes the file's values.
  keys.push_back(key::kF3);
  keys.push_back(key::kEnter);
  EXPECT_EQ(Run(keys), kNoOffset);
  EXPECT_EQ(Row(16, 12), ">Entry point        00000800");  // typed, as Esc is taken
  EXPECT_EQ(Row(17, 12), ">Entry point        00000400");  // after Esc
  EXPECT_EQ(AttrAt(17, 12, 20), console.Color(kColorDialog));
  EXPECT_EQ(AttrAt(18, 12, 20), console.Color(kColorDialog));  // nothing counts as changed in the second edit
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(state.files.file.header_paragraphs, 0x20);
}

TEST_F(HeaderViewTest, EscAndThenEntryJumpsToTheFileEntryPoint) {
  Open(FileOf(0x2000, 0, MzHeader(0x20, 0x10, 0x100)));
  std::vector<KeyCode> keys{key::kF3};
  for (int i = 0; i < 11; ++i) keys.push_back(key::kDown);
  for (char c : std::string("0050")) keys.push_back(static_cast<KeyCode>(c));
  keys.push_back(key::kEsc);
  keys.push_back(key::kF5);
  EXPECT_EQ(Run(keys), 0x400u);
  EXPECT_EQ(state.files.file.flags.write_state, WriteState::kOpen);  // made writable, not written
}

// Refer searches from the start of the load image: paragraphs 2 start it at
// 0x20, where a call to 0x100 stands; written as 4 they start it at 0x40,
// and the next call to 0x100, at 0x50, is the first found.
class HeaderInTheCodeView : public test::CodeFixture {};

TEST_F(HeaderInTheCodeView, AHeaderWrittenAtTheStartMovesWhereReferBegins) {
  ByteVector bytes = FileOf(0x400, 0, MzHeader(2, 0, 0));
  std::fill(bytes.begin() + 0x1C, bytes.end(), 0x90);
  const auto call = [&](std::size_t at, std::uint32_t target) {
    const std::uint32_t rel = target - static_cast<std::uint32_t>(at + 3);
    bytes[at] = 0xE8;
    bytes[at + 1] = static_cast<std::uint8_t>(rel);
    bytes[at + 2] = static_cast<std::uint8_t>(rel >> 8);
  };
  call(0x20, 0x100);
  call(0x50, 0x100);
  Open(bytes);
  ASSERT_EQ(state.files.file.header_paragraphs, 2);
  Place(0x100, 0x100);
  Run({key::kF6, kPause});
  EXPECT_EQ(cursor(), 0x20u);

  Place(0x100, 0x100);
  Run({key::kF8, key::kF3, key::kDown, key::kDown, key::kDown, key::kDown, '0', '0', '0', '4', key::kEnter, key::kF6,
       kPause});
  EXPECT_EQ(state.files.file.header_paragraphs, 4);
  EXPECT_EQ(test::TempDir::ReadBytes(state.files.file.name)[8], 4);
  EXPECT_EQ(cursor(), 0x50u);
}

TEST_F(HeaderInTheCodeView, EntryPutsTheFrameOnTheCursor) {
  Open(FileOf(0x2000, 0, MzHeader(0x20, 0x10, 0x100)));
  Place(0x40, 0x48);
  Run({key::kF8, key::kF5});
  EXPECT_EQ(cursor(), 0x400u);
  EXPECT_EQ(frame(), 0x400u);
}

}  // namespace
}  // namespace vorn

// The code editor as the user meets it, entered with F3 from the Code view:
// keys in, the file and the screen out.
#include "views/code_edit.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "dialogs/asm_window.h"
#include "dialogs/assemble_line.h"
#include "views/code_fixture.h"

namespace vorn {
namespace {

using Bytes = std::vector<std::uint8_t>;

class CodeEditKeys : public test::CodeFixture {
 protected:
  Bytes FileBytes() const {
    std::ifstream in(dir.Path("code.bin"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Keys that empty the assembler line and type text into it.
  static std::vector<KeyCode> Typed(std::string_view text) {
    std::vector<KeyCode> keys{key::kCtrlEnd};
    keys.insert(keys.end(), kAsmWindowWidth, key::kBackspace);
    for (char c : text) keys.push_back(static_cast<unsigned char>(c));
    keys.push_back(key::kEnter);
    return keys;
  }
  static std::vector<KeyCode> Then(std::vector<KeyCode> keys, const std::vector<KeyCode>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
  }
  std::string FieldAt(const testing::Snapshot& shot, int count) const {
    return shot.RowText(console.CenterRow(1), console.CenterColumn(kAsmWindowWidth), count);
  }
  // Whether a screen shown at a key had the assembler window with line.
  bool OfferedLine(const std::string& line) const {
    for (const testing::Snapshot& shot : terminal.at_take) {
      if (FieldAt(shot, static_cast<int>(line.size()) + 1) == line + "\xB0") return true;
    }
    return false;
  }
  std::string DefaultText(const Bytes& bytes, std::uint32_t address) const {
    return DecodeDefaultLine(state.decoder, bytes, address, 0).text;
  }
};

// The view marks the jmps; the editor's page of the same bytes does not.
TEST_F(CodeEditKeys, TheEditorsPageHasNoMarkers) {
  Open({0xEB, 0x02, 0x90, 0x90, 0x90, 0x90});
  Run({key::kF3, key::kEsc});
  EXPECT_EQ(terminal.at_take.at(0).RowText(1, 58, 14), "---------- (1)");
  EXPECT_EQ(terminal.at_take.at(1).RowText(1, 41, 31), test::Padded("jmps   00000004", 31));
}

TEST_F(CodeEditKeys, DigitsChangeTheCopyOnlyUntilUpdate) {
  Open({0x90, 0x90, 0x90});
  Run({key::kF3, '4', '1', key::kEsc});
  EXPECT_EQ(FileBytes(), (Bytes{0x90, 0x90, 0x90}));
  // Before Esc: the first byte shows 41 in the changed colour, the cursor on
  // the high digit of the next byte, which is now decoded as the next line.
  const testing::Snapshot& editing = terminal.at_take.at(3);
  EXPECT_EQ(editing.RowText(1, 12, 2), "41");
  EXPECT_EQ(editing.At(1, 12).attr, console.Color(kColorChanged));
  EXPECT_EQ(editing.At(1, 13).attr, console.Color(kColorChanged));
  EXPECT_EQ(editing.RowText(2, 12, 2), "90");
  EXPECT_EQ(editing.At(2, 12).attr, console.Color(kColorNormal));
  EXPECT_EQ(editing.RowText(1, 41, 3), "inc");
  EXPECT_EQ(editing.cursor_row, 2);
  EXPECT_EQ(editing.cursor_col, 12);
  EXPECT_EQ(editing.RowText(24, 2, 6), "Info  ");

  Place(0, 0);
  Run({key::kF3, key::kRight, key::kRight, '4', '1', key::kF9});  // Right: low digit, then the next byte
  EXPECT_EQ(FileBytes(), (Bytes{0x90, 0x41, 0x90}));
}

TEST_F(CodeEditKeys, AppendingBehindTheLastByteAndTakingItBack) {
  Open({0x90, 0x90});
  Run({key::kF3, key::kCtrlEnd, 'c', 'c', key::kBackspace, key::kCtrlEnd, '4', '0', key::kF9});
  EXPECT_EQ(FileBytes(), (Bytes{0x90, 0x90, 0x40}));
  // Undo on a changed byte takes the file's value and moves on; on the
  // appended last byte it removes it.
  Run({key::kF3, 'c', 'c', key::kLeft, key::kLeft, key::kF3, key::kRight, key::kF3, key::kF9});
  EXPECT_EQ(FileBytes(), (Bytes{0x90, 0x90, 0x40}));
  Run({key::kF3, key::kCtrlEnd, 'c', 'c', 'd', 'd', key::kLeft, key::kLeft, key::kLeft, key::kF3, key::kF9});
  // Undo on an appended byte that is not the last does nothing.
  EXPECT_EQ(FileBytes(), (Bytes{0x90, 0x90, 0x40, 0xCC, 0xDD}));
}

TEST_F(CodeEditKeys, AShorterInstructionLeavesTheRestAndTheWindowReopens) {
  Open({0xB8, 0x34, 0x12, 0x90, 0x90});
  Place(0, 1);  // inside mov ax,01234
  Run(Then(Then({key::kF3, key::kF2}, Typed("nop")), {key::kEsc, key::kF9}));
  EXPECT_EQ(FileBytes(), (Bytes{0x90, 0x34, 0x12, 0x90, 0x90}));
  // First the instruction under the cursor, then the one the old bytes now
  // make behind the new one.
  EXPECT_TRUE(OfferedLine(DefaultText({0xB8, 0x34, 0x12}, 0)));
  EXPECT_TRUE(OfferedLine(DefaultText({0x34, 0x12}, 1)));
}

TEST_F(CodeEditKeys, ALongerInstructionOverwritesTheFollowingOnes) {
  Open({0x90, 0x90, 0x90, 0x90});
  Run(Then(Then({key::kF3, key::kEnter}, Typed("mov ax,1234")), {key::kEsc, key::kF9}));
  EXPECT_EQ(FileBytes(), (Bytes{0xB8, 0x34, 0x12, 0x90}));
}

TEST_F(CodeEditKeys, AnErrorStaysInTheWindowAndEscWritesNothing) {
  Open({0x90, 0x90});
  Run(Then({key::kF3, key::kTab}, Then(Typed("mov ax,ffff"), {key::kEsc, key::kEsc, key::kEsc})));
  EXPECT_TRUE(Showed("Invalid operand"));
  EXPECT_TRUE(OfferedLine("mov ax,ffff"));  // back in the window after the message
  EXPECT_EQ(FileBytes(), (Bytes{0x90, 0x90}));
}

TEST_F(CodeEditKeys, EnterOnUnchangedDefaultLinesKeepsTheBytes) {
  const Bytes code{0x83, 0x00, 0xFF, 0x6A, 0x80, 0x68, 0x7F, 0x00, 0x90};
  Open(code);
  Run({key::kF3, key::kF2, key::kEnter, key::kEnter, key::kEnter, key::kEsc, key::kF9});
  EXPECT_EQ(FileBytes(), code);
  EXPECT_TRUE(OfferedLine(DefaultText({0x68, 0x7F, 0x00}, 5)));
}

TEST_F(CodeEditKeys, ThirtyTwoBitJccAbove64K) {
  Bytes code(0x10010, 0x90);
  Open(code);
  disasm::SelectDefaultSize(state.decoder, 32);
  Place(0x10000, 0x10000);
  Run(Then(Then({key::kF3, key::kF2}, Typed("jz 10100")), {key::kEsc, key::kF9}));
  const Bytes bytes = FileBytes();
  EXPECT_EQ(Bytes(bytes.begin() + 0x10000, bytes.begin() + 0x10007), (Bytes{0x0F, 0x84, 0xFA, 0x00, 0x00, 0x00, 0x90}));
}

// In 64-bit code the line is assembled as 64-bit code at its offset: REX,
// and a target relative to the next instruction as the view shows it. The
// default line it offers is the decoder's; unchanged it keeps the bytes.
TEST_F(CodeEditKeys, SixtyFourBitCodeAtTheCursorsOffset) {
  Bytes code(0x40, 0x90);
  Open(code);
  disasm::SelectDefaultSize(state.decoder, 64);
  Place(0x10, 0x10);
  Run(Then(Then({key::kF3, key::kF2}, Typed("mov r9,[rip=30]")),
           Then(Typed("push r12"), {key::kEnter, key::kEsc, key::kF9})));
  const Bytes bytes = FileBytes();
  EXPECT_EQ(Bytes(bytes.begin() + 0x10, bytes.begin() + 0x1A),
            (Bytes{0x4C, 0x8B, 0x0D, 0x19, 0x00, 0x00, 0x00, 0x41, 0x54, 0x90}));
  EXPECT_TRUE(OfferedLine("nop"));
  EXPECT_EQ(terminal.at_take.back().RowText(1, 41, 24), "mov    r9,[rip=00000030]");
  EXPECT_EQ(terminal.at_take.back().RowText(2, 41, 10), "push   r12");
}

TEST_F(CodeEditKeys, OnTheLastRowTheCursorStaysOnTheNewInstruction) {
  Open(Bytes(100, 0x90));
  const std::uint32_t last_row = static_cast<std::uint32_t>(console.content_rows() - 1);
  Place(0, last_row);
  // No F2 pushed: the Esc after Enter reaches the editor, the F9 after it the view.
  Run(Then(Then({key::kF3, key::kF2}, Typed("inc ax")), {key::kF9}));
  Bytes want(100, 0x90);
  want[last_row] = 0x40;
  EXPECT_EQ(FileBytes(), want);
  EXPECT_EQ(cursor(), last_row);
}

// A longer instruction on the last row shows whole there. Undo of its first
// byte makes the row the old, shorter instruction again; the bytes of the
// new one behind it, which no row shows, are taken back with it.
TEST_F(CodeEditKeys, UndoOnTheLastRowTakesBackTheBytesNoRowShows) {
  const std::uint32_t last_row = static_cast<std::uint32_t>(console.content_rows() - 1);
  Bytes code(100, 0x90);
  code[last_row] = 0x57;  // push di
  Open(code);
  Place(0, last_row);
  Run(Then(Then({key::kF3, key::kF2}, Typed("jmp 100")), {key::kF3, key::kF3, key::kF3, key::kF9}));
  EXPECT_EQ(FileBytes(), code);
  // Before Undo the jump was on the last row, all three bytes in the changed colour.
  const std::size_t undo_key = 2 + Typed("jmp 100").size();
  const testing::Snapshot& assembled = terminal.at_take.at(undo_key);
  const int row = static_cast<int>(last_row) + 1;
  EXPECT_EQ(assembled.RowText(row, 12, 6), "E9E700");
  for (int col = 12; col < 18; ++col) EXPECT_EQ(assembled.At(row, col).attr, console.Color(kColorChanged)) << col;
  EXPECT_EQ(assembled.RowText(row, 41, 3), "jmp");
}

// Typing on the last row that would make its instruction shorter than a
// changed byte behind it is refused: the change would leave the page.
TEST_F(CodeEditKeys, AnEditThatWouldHideAChangeBehindTheLastRowIsRefused) {
  const std::uint32_t last_row = static_cast<std::uint32_t>(console.content_rows() - 1);
  Bytes code(100, 0x90);
  code[last_row] = 0xB8;  // mov ax,1234
  code[last_row + 1] = 0x34;
  code[last_row + 2] = 0x12;
  Open(code);
  Place(0, last_row);
  // 35 over 34, then back to the high digit of B8: 9 would make it cbw.
  Run({key::kF3, key::kRight, key::kRight, '3', '5', key::kLeft, key::kLeft, key::kLeft, key::kLeft, '9', key::kF9});
  Bytes want = code;
  want[last_row + 1] = 0x35;
  EXPECT_EQ(FileBytes(), want);
  EXPECT_EQ(terminal.beeps(), 1);
}

// An instruction that would pass offset FFFFFFFE is refused whole, with a
// message; nothing of it reaches the copy or the file.
TEST_F(CodeEditKeys, AnInstructionPastTheLastOffsetIsRefusedWhole) {
  const std::string name = dir.Path("largest.bin");
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_EQ(ftruncate(fd, 0xFFFFFFFF), 0) << "sparse files needed";
  close(fd);
  OpenPath(name);
  Place(0xFFFFFFF1, 0xFFFFFFFD);  // rows of add [bx+si],al from FFFFFFF1 on: one at FFFFFFFD
  Run(Then(Then({key::kF3, key::kF2}, Typed("mov ax,1234")), {key::kEsc, key::kF9}));
  EXPECT_TRUE(Showed("Instruction would pass offset FFFFFFFE"));
  std::uint8_t tail[2] = {0xAA, 0xAA};
  const int in = open(name.c_str(), O_RDONLY);
  ASSERT_EQ(pread(in, tail, 2, 0xFFFFFFFD), 2);
  close(in);
  EXPECT_EQ(tail[0], 0);
  EXPECT_EQ(tail[1], 0);
  struct stat info {};
  ASSERT_EQ(stat(name.c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 0xFFFFFFFF);
}

}  // namespace
}  // namespace vorn

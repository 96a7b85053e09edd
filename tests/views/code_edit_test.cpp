// The code editor as the user meets it, entered with F3 from the Code view:
// keys in, the file and the screen out.
#include "views/code_edit.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(Bytes(bytes.begin() + 0x10000, bytes.begin() + 0x10007),
            (Bytes{0x0F, 0x84, 0xFA, 0x00, 0x00, 0x00, 0x90}));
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

}  // namespace
}  // namespace vorn

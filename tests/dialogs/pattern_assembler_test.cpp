// The pattern entry's F7 "Asm" key with the real assembler window: the
// typed instructions go into the pattern at the cursor, encoded at the
// pattern index with the decoder's code size; the default line is the
// instruction the pattern holds there; errors are shown.
#include "dialogs/pattern_assembler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_fixture.h"
#include "console/keys.h"
#include "dialogs/asm_window.h"
#include "dialogs/assemble_line.h"

namespace vorn {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace key;

class PatternAsm : public ::testing::Test {
 protected:
  PatternAsm() { disasm::SelectDefaultSize(decoder_, 16); }

  void SetPattern(const Bytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), search_.pattern.begin());
    search_.pattern_length = static_cast<std::int16_t>(bytes.size());
  }
  Bytes Pattern() const { return {search_.pattern.begin(), search_.pattern.begin() + search_.pattern_length}; }
  int Enter() {
    PatternAssemblerWindow assembler(decoder_, search_, false);
    return EnterSearchPattern(console_, search_, &assembler);
  }
  // The assembler window's line on a screen shown when a key was taken.
  std::string AsmField(const testing::Snapshot& shot, int count) const {
    return shot.RowText(console_.CenterRow(1) + 4, console_.CenterColumn(kAsmWindowWidth), count);
  }
  bool Showed(std::string_view text) const {
    for (const testing::Snapshot& shot : terminal_.at_take) {
      for (int row = 0; row < 25; ++row) {
        if (shot.RowText(row, 0, 80).find(text) != std::string::npos) return true;
      }
    }
    return false;
  }

  testing::RecordingTerminal terminal_{25, 80};
  Console console_{terminal_};
  disasm::DecoderState decoder_;
  SearchState search_;
};

TEST_F(PatternAsm, TypedInstructionsGoInOneAfterAnother) {
  terminal_.PushKey(kF7);
  terminal_.PushText("nop");
  terminal_.PushKey(kEnter);
  terminal_.PushText("int 21");
  terminal_.PushKey(kEnter);
  terminal_.PushKey(kEnter);  // the empty line accepts the pattern
  EXPECT_EQ(Enter(), 3);
  EXPECT_EQ(Pattern(), (Bytes{0x90, 0xCD, 0x21}));
  EXPECT_TRUE(search_.exact_match);  // the Hex field became active
  EXPECT_EQ(console_.keys_stacked(), 0);
  EXPECT_EQ(console_.windows_open(), 0);
}

// The address is the pattern index, and the code size the decoder's.
TEST_F(PatternAsm, EncodesAtThePatternIndexWithTheCodeSize) {
  struct Case {
    int line;
    std::uint16_t size;
    Bytes before;
    std::string typed;
    Bytes after;
  };
  const Case cases[] = {
      {__LINE__, 16, {0x90, 0x90}, "jmp 0", {0x90, 0x90, 0xE9, 0xFB, 0xFF}},  // back to the pattern's start
      {__LINE__, 16, {}, "inc ax", {0x40}},
      {__LINE__, 32, {}, "inc ax", {0x66, 0x40}},
      {__LINE__, 32, {}, "inc eax", {0x40}},
      // 64-bit code: REX, and memory relative to the instruction at its index.
      {__LINE__, 64, {}, "inc rax", {0x48, 0xFF, 0xC0}},
      {__LINE__, 64, {0x90}, "lea rax,[rip=0]", {0x90, 0x48, 0x8D, 0x05, 0xF8, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << __FILE__ << ":" << c.line);
    disasm::SelectDefaultSize(decoder_, c.size);
    SetPattern(c.before);
    terminal_.PushKeys({kEnd, kF7});
    terminal_.PushText(c.typed);
    terminal_.PushKeys({kEnter, kEsc, kEnter});
    EXPECT_EQ(Enter(), static_cast<int>(c.after.size()));
    EXPECT_EQ(Pattern(), c.after);
  }
}

TEST_F(PatternAsm, AnErrorIsShownAndNothingGoesIn) {
  SetPattern({0x41});
  terminal_.PushKeys({kEnd, kF7});
  terminal_.PushText("mov ax,ffff");
  terminal_.PushKeys({kEnter, kEsc, kEsc, kEnter});  // the line, the message, the window, the entry
  EXPECT_EQ(Enter(), 1);
  EXPECT_TRUE(Showed("Invalid operand"));
  EXPECT_EQ(Pattern(), Bytes{0x41});
  EXPECT_EQ(console_.windows_open(), 0);
}

// The default line is the instruction at the cursor, decoded from the
// pattern's own bytes only: a byte left in the buffer past the length is
// not read. Entered unchanged it keeps the bytes (overwrite mode).
TEST_F(PatternAsm, DefaultLineComesFromThePatternAtTheCursor) {
  SetPattern({0x41, 0x90, 0xB8, 0x34});
  search_.pattern[4] = 0x12;  // past the length
  const std::string cut = DecodeDefaultLine(decoder_, Bytes{0xB8, 0x34, 0x00}, 2, 0).text;
  ASSERT_NE(cut, DecodeDefaultLine(decoder_, Bytes{0xB8, 0x34, 0x12}, 2, 0).text);
  terminal_.PushKeys({kRight, kF7, kEsc, kRight, kF7, kEsc, kEsc});
  EXPECT_EQ(Enter(), 0);
  std::vector<std::string> lines;
  for (const testing::Snapshot& shot : terminal_.at_take) lines.push_back(AsmField(shot, 12));
  // The keys are taken with the window open at the first and second Esc.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[2], "nop" + std::string(9, '\xB0'));
  EXPECT_EQ(lines[5].substr(0, cut.size()), cut);

  // Enter on the unchanged line writes the same instruction back over itself.
  terminal_.at_take.clear();
  terminal_.PushKeys({kRight, kF7, kEnter, kEsc, kEnter});
  EXPECT_EQ(Enter(), 4);
  EXPECT_EQ(Pattern(), (Bytes{0x41, 0x90, 0xB8, 0x34}));
}

}  // namespace
}  // namespace vorn

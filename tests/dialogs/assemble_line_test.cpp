// The assembler line: the default line decoded from the caller's bytes, what
// Enter on it unchanged keeps, the "?" and empty lines handed back through
// the key stack, and the error loop in the window.
#include "dialogs/assemble_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm/assemble_text.h"
#include "console/console.h"
#include "console/console_fixture.h"
#include "dialogs/asm_window.h"
#include "state/code_view_state.h"

namespace vorn {
namespace {

using Bytes = std::vector<std::uint8_t>;

disasm::DecoderState DecoderOf(std::uint16_t size) {
  disasm::DecoderState decoder;
  disasm::SelectDefaultSize(decoder, size);
  return decoder;
}

Bytes Output(const std::array<std::uint8_t, kMaxAsmBytes>& out, int count) {
  return {out.begin(), out.begin() + std::max(count, 0)};
}

struct Stepped {
  AsmLineStep step;
  Bytes bytes;
};

// The line as the window gives it back, against the default line of offered.
Stepped Step(std::string& text, std::uint16_t size, std::uint32_t address, const Bytes& offered,
             bool text_search_allowed, SearchState& search) {
  const disasm::DecoderState decoder = DecoderOf(size);
  const DefaultAsmLine original = DecodeDefaultLine(decoder, offered, address, 0);
  const AsmLineInput input{{size, address, 0}, offered, offered.empty() ? nullptr : &original, text_search_allowed};
  std::array<std::uint8_t, kMaxAsmBytes> out{};
  const AsmLineStep step = StepAsmLine(text, input, search, out);
  return {step, Output(out, step.outcome == AsmLineOutcome::kAssembled ? step.count : 0)};
}

// Encodings whose decoded text assembles to other bytes: entered unchanged,
// the line keeps the instruction as it was; the offered bytes run on past it.
TEST(AssembleLineStep, UnchangedDefaultLineKeepsTheOriginalBytes) {
  struct Case {
    Bytes offered;
    int length;
  };
  const Case cases[] = {
      {{0x83, 0x00, 0xFF, 0x90}, 3},  // add w,[bx][si] with a sign-extended byte
      {{0x6A, 0x80, 0x90}, 2},        // push of a sign-extended byte
      {{0x68, 0x7F, 0x00, 0x40}, 3},  // word push of a small value
  };
  for (const Case& c : cases) {
    SearchState search;
    std::string text = DecodeDefaultLine(DecoderOf(16), c.offered, 0x100, 0).text;
    const Stepped got = Step(text, 16, 0x100, c.offered, false, search);
    ASSERT_EQ(got.step.outcome, AsmLineOutcome::kAssembled) << text;
    EXPECT_EQ(got.bytes, Bytes(c.offered.begin(), c.offered.begin() + c.length)) << text;
  }
}

TEST(AssembleLineStep, AChangedLineOrOneCutShortIsAssembled) {
  SearchState search;
  // Typed in capitals: no longer the default line; parsed, and left lower case.
  std::string text = "MOV AX,BX";
  Stepped got = Step(text, 16, 0, {0x90}, false, search);
  EXPECT_EQ(got.step.outcome, AsmLineOutcome::kAssembled);
  const assembler::AsmResult typed = assembler::AssembleText("mov ax,bx", 16, 0);
  ASSERT_TRUE(typed.ok());
  EXPECT_EQ(got.bytes, Bytes(typed.code().begin(), typed.code().end()));
  EXPECT_EQ(text, "mov ax,bx");
  // A push whose last byte is not offered (the end of the file or of the
  // pattern): the decoder read a zero there; the bytes come from the text,
  // never from behind the offered ones.
  const Bytes cut{0x68, 0x7F};
  text = DecodeDefaultLine(DecoderOf(16), cut, 0, 0).text;
  got = Step(text, 16, 0, cut, false, search);
  EXPECT_EQ(got.step.outcome, AsmLineOutcome::kAssembled);
  const assembler::AsmResult again = assembler::AssembleText(text, 16, 0);
  EXPECT_EQ(got.bytes, Bytes(again.code().begin(), again.code().end()));
}

TEST(AssembleLineStep, DefaultLineHasNoMarkerAndCountsJumpsFromTheAddress) {
  // A short jump at 100h to 112h: its text assembles back to the same bytes.
  const DefaultAsmLine line = DecodeDefaultLine(DecoderOf(16), Bytes{0xEB, 0x10}, 0x100, 0);
  EXPECT_EQ(line.length, 2);
  const assembler::AsmResult back = assembler::AssembleText(line.text, 16, 0x100);
  EXPECT_EQ(Bytes(back.code().begin(), back.code().end()), (Bytes{0xEB, 0x10})) << line.text;
  // One offered byte of a three-byte instruction: the rest reads as zeros.
  EXPECT_EQ(DecodeDefaultLine(DecoderOf(16), Bytes{0xB8}, 0, 0).text,
            DecodeDefaultLine(DecoderOf(16), Bytes{0xB8, 0, 0}, 0, 0).text);
  EXPECT_EQ(DecodeDefaultLine(DecoderOf(16), Bytes{0x90}, 0, 0).text, "nop");
}

TEST(AssembleLineStep, ThirtyTwoBitJccAbove64KUsesTheFullDisplacement) {
  SearchState search;
  std::string text = "jz 10100";
  const Stepped got = Step(text, 32, 0x10000, {}, false, search);
  ASSERT_EQ(got.step.outcome, AsmLineOutcome::kAssembled);
  // 0F 84 and a 32-bit displacement from the end of the 6-byte instruction;
  // no 66 prefix, which would cut EIP to 16 bits.
  EXPECT_EQ(got.bytes, (Bytes{0x0F, 0x84, 0xFA, 0x00, 0x00, 0x00}));
}

TEST(AssembleLineStep, QuestionMarkEmptyLineAndErrors) {
  SearchState search;
  std::string text = "MOV ?,AX";
  Stepped got = Step(text, 16, 0, {}, true, search);
  EXPECT_EQ(got.step.outcome, AsmLineOutcome::kTextSearch);
  EXPECT_STREQ(search.text_pattern.data(), "mov ?,ax");
  // From an editor the "?" is no operand.
  text = "mov ?,ax";
  got = Step(text, 16, 0, {}, false, search);
  EXPECT_EQ(got.step.outcome, AsmLineOutcome::kError);
  EXPECT_EQ(got.step.message, "Invalid operand");
  text.clear();
  EXPECT_EQ(Step(text, 16, 0, {0x90}, true, search).step.outcome, AsmLineOutcome::kEmpty);
  text = " ";
  got = Step(text, 16, 0, {}, false, search);
  EXPECT_EQ(got.step.message, "Illegal instruction");
  // A pattern longer than the search record holds is cut, terminated.
  text = std::string(70, '?');
  Step(text, 16, 0, {}, true, search);
  EXPECT_EQ(std::string(search.text_pattern.data()), std::string(kTextPatternBufferSize - 1, '?'));
}

class AssembleLineWindow : public ::testing::Test {
 protected:
  int Run(const Bytes& offered, std::uint32_t address = 0) {
    const AsmLineParts parts{decoder_, search_, 0, in_code_view_, assembled_};
    return AssembleLine(console_, parts, offered, address, 0, out_);
  }
  std::string FieldText(const testing::Snapshot& shot, int count) const {
    return shot.RowText(console_.CenterRow(1), console_.CenterColumn(kAsmWindowWidth), count);
  }
  bool ShowsText(const testing::Snapshot& shot, std::string_view text) const {
    for (int row = 0; row < 25; ++row) {
      if (shot.RowText(row, 0, 80).find(text) != std::string::npos) return true;
    }
    return false;
  }

  testing::RecordingTerminal terminal_{25, 80};
  Console console_{terminal_};
  disasm::DecoderState decoder_ = DecoderOf(16);
  SearchState search_;
  bool in_code_view_ = false;
  bool assembled_ = false;
  std::array<std::uint8_t, kMaxAsmBytes> out_{};
};

TEST_F(AssembleLineWindow, OffersTheInstructionAndAssemblesTheEditedLine) {
  out_.fill(0xEE);
  terminal_.PushKeys({key::kCtrlEnd, key::kBackspace, key::kBackspace, key::kBackspace});
  terminal_.PushText("inc ax");
  terminal_.PushKey(key::kEnter);
  EXPECT_EQ(Run({0x90, 0x90}), 1);
  EXPECT_EQ(out_[0], 0x40);
  EXPECT_EQ(out_[1], 0x00);  // the first four bytes are cleared
  EXPECT_EQ(out_[4], 0xEE);
  EXPECT_EQ(FieldText(terminal_.at_take.front(), 4), "nop\xB0");
  EXPECT_EQ(terminal_.at_take.front().RowText(console_.CenterRow(1) - 1, console_.CenterColumn(kAsmWindowWidth), 14),
            " Assembler386 ");
}

TEST_F(AssembleLineWindow, AnErrorIsShownAndTheLineStaysOpenLowerCased) {
  terminal_.PushText("MOV AX,FFFF");
  terminal_.PushKeys({key::kEnter, key::kEsc});       // the line, then the message's key
  terminal_.PushKeys({key::kEnd, 'h', key::kEnter});  // still "ffff": not a number
  terminal_.PushKeys({key::kEsc});                    // the second message
  terminal_.PushKeys({key::kHome});
  terminal_.PushText("0");  // "0mov": an unknown mnemonic
  terminal_.PushKeys({key::kDel, key::kEnter, key::kEsc, key::kEsc});
  EXPECT_EQ(Run({}), 0);
  // The message box over the window, then the window again with the line
  // as the parser left it.
  const std::vector<testing::Snapshot>& shots = terminal_.at_take;
  ASSERT_GE(shots.size(), 14u);
  EXPECT_TRUE(ShowsText(shots[12], "Invalid operand"));
  EXPECT_EQ(FieldText(shots[13], 12), "mov ax,ffff\xB0");
  EXPECT_EQ(console_.keys_stacked(), 0);
  EXPECT_EQ(console_.windows_open(), 0);
}

TEST_F(AssembleLineWindow, CorrectingTheLineAfterAnErrorAssemblesIt) {
  terminal_.PushText("mov ax,ffff");
  terminal_.PushKeys(
      {key::kEnter, key::kEsc, key::kEnd, key::kBackspace, key::kBackspace, key::kBackspace, key::kBackspace});
  terminal_.PushText("0ffffh");
  terminal_.PushKey(key::kEnter);
  EXPECT_EQ(Run({}), 3);
  EXPECT_EQ(Output(out_, 3), (Bytes{0xB8, 0xFF, 0xFF}));
}

// Alt-H in the line shows the help of the assembler's language, not that of
// the line editor.
TEST_F(AssembleLineWindow, AltHAsksForTheAssemblerSection) {
  testing::SeenHelp help;
  console_.SetHelpHandler(&help);
  terminal_.PushKeys({key::kAltH, key::kEsc});
  EXPECT_EQ(Run({0x90}), 0);
  EXPECT_EQ(help.section, "[Assembler]");
}

TEST_F(AssembleLineWindow, EmptyLinePushesEnter) {
  terminal_.PushKeys({key::kCtrlEnd, key::kBackspace, key::kBackspace, key::kBackspace, key::kEnter});
  EXPECT_EQ(Run({0x90}), 0);
  ASSERT_EQ(console_.keys_stacked(), 1);
  EXPECT_EQ(console_.ReadKey(), key::kEnter);
}

TEST_F(AssembleLineWindow, QuestionLineInTheCodeViewStartsTheTextSearch) {
  in_code_view_ = true;
  terminal_.PushText("Push ?");
  terminal_.PushKey(key::kEnter);
  EXPECT_EQ(Run({}), 0);
  EXPECT_STREQ(search_.text_pattern.data(), "push ?");
  ASSERT_EQ(console_.keys_stacked(), 2);
  EXPECT_EQ(console_.ReadKey(), key::kEsc);  // the caller ends first
  EXPECT_EQ(console_.ReadKey(), kTextSearchKey);
}

TEST_F(AssembleLineWindow, WithNothingOfferedTheCodeViewStartsFromTheLastPattern) {
  const std::string last = "inc ?";
  std::copy(last.begin(), last.end(), search_.text_pattern.begin());
  in_code_view_ = true;
  terminal_.PushKey(key::kEsc);
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(FieldText(terminal_.at_take.front(), 6), "inc ?\xB0");
  // Once instructions went into the search pattern, or outside the Code
  // view, the line starts empty.
  for (const auto& [code_view, assembled] : {std::pair{true, true}, std::pair{false, false}}) {
    in_code_view_ = code_view;
    assembled_ = assembled;
    terminal_.at_take.clear();
    terminal_.PushKey(key::kEsc);
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(FieldText(terminal_.at_take.front(), 2), "\xB0\xB0");
  }
}

}  // namespace
}  // namespace vorn

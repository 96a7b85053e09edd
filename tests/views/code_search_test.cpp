// Search and replace from the Code view: the cursor on the match with half a
// page of instructions above it, and the question kept clear of its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/key_bar.h"
#include "views/code_fixture.h"

namespace vorn {
namespace {

constexpr std::uint8_t kCurrent = 0x71;

class CodeSearch : public test::CodeFixture {
 protected:
  // 4096 nops with int3 int3 at 0x200 and at 0x300.
  void OpenNops() {
    std::vector<std::uint8_t> bytes(4096, 0x90);
    for (std::uint32_t at : {0x200u, 0x300u}) bytes[at] = bytes[at + 1] = 0xCC;
    Open(bytes);
  }
  std::vector<std::uint8_t> FileBytes() const { return test::TempDir::ReadBytes(state.files.file.name); }
};

TEST_F(CodeSearch, F7PutsTheCursorOnTheMatchHalfAPageDown) {
  OpenNops();
  Run({key::kF7, 'c', 'c', 'c', 'c', key::kEnter});
  EXPECT_EQ(cursor(), 0x200u);
  EXPECT_EQ(frame(), 0x200u - 11);  // eleven one-byte instructions above it
  EXPECT_EQ(Row(12).substr(0, 13), " 00000200: CC");
  EXPECT_EQ(Attr(12, 12), kCurrent);  // the byte at the cursor
  EXPECT_EQ(terminal.RowText(0, 29, 8), "00000200");
  EXPECT_FALSE(state.code.text_search_active);

  Run({key::kCtrlEnter});
  EXPECT_EQ(cursor(), 0x300u);
  EXPECT_EQ(frame(), 0x300u - 11);
}

TEST_F(CodeSearch, ReplaceAsksBelowTheMatchAndWritesIt) {
  OpenNops();
  terminal.PushKeys({key::kCtrlF3, 'c', 'c', 'c', 'c', key::kEnter, '9', '0', '9', '0', key::kEnter});
  // Each answer only when the question is up: a Replace looks for Esc among
  // the keys typed ahead.
  Run({kPause, 'Y', kPause, key::kEsc, kPause, key::kEnter});
  const std::vector<std::uint8_t> bytes = FileBytes();
  EXPECT_EQ(bytes[0x200], 0x90);
  EXPECT_EQ(bytes[0x201], 0x90);
  EXPECT_EQ(bytes[0x300], 0xCC);  // the second question was answered Esc
  EXPECT_TRUE(Showed("Total replaces: 1"));
  // The first question: the match on screen row 12, the question moved three
  // rows down so that its window and shadow leave that row free.
  const auto question = std::find_if(terminal.at_take.begin(), terminal.at_take.end(), [](const auto& shot) {
    return shot.RowText(15, 0, 80).find("(Y)es, (N)o, (A)ll ?") != std::string::npos;
  });
  ASSERT_NE(question, terminal.at_take.end());
  EXPECT_EQ(question->RowText(12, 1, 13), " 00000200: CC");
  EXPECT_NE(question->RowText(14, 0, 80).find(" Replace "), std::string::npos);  // its title
  // The view ends on the last match offered.
  EXPECT_EQ(cursor(), 0x300u);
  EXPECT_EQ(frame(), 0x300u - 11);
}

// While the question is up, both bytes of the match (int3 int3, on two
// lines) take the cursor's colour, and the key bar is blank: the question
// takes no function key.
TEST_F(CodeSearch, ReplaceQuestionShowsTheWholeMatchOverABlankBar) {
  OpenNops();
  terminal.PushKeys({key::kCtrlF3, 'c', 'c', 'c', 'c', key::kEnter, '9', '0', key::kEnter});
  Run({kPause, 'N', kPause, key::kEsc, kPause, key::kEnter});
  const auto question = std::find_if(terminal.at_take.begin(), terminal.at_take.end(), [](const auto& shot) {
    return shot.RowText(15, 0, 80).find("(Y)es, (N)o, (A)ll ?") != std::string::npos;
  });
  ASSERT_NE(question, terminal.at_take.end());
  EXPECT_EQ(question->RowText(12, 1, 13), " 00000200: CC");
  EXPECT_EQ(question->RowText(13, 1, 13), " 00000201: CC");
  for (const int row : {12, 13}) {
    EXPECT_EQ(question->At(row, 12).attr, kCurrent) << row;
    EXPECT_EQ(question->At(row, 13).attr, kCurrent) << row;
  }
  EXPECT_NE(question->At(11, 12).attr, kCurrent);  // the nops around it
  EXPECT_NE(question->At(14, 12).attr, kCurrent);
  EXPECT_EQ(question->RowText(24, 1, 79), std::string(kKeyNumberLine.substr(1, 79)));
  // Once the question is answered the cursor is one byte again.
  EXPECT_EQ(state.code.cursor_length, 1u);
}

// From the Code view, a "?" line typed into the pattern entry's assembler
// window ends the entry and starts the instruction-text search.
TEST_F(CodeSearch, QuestionLineFromThePatternEntryStartsTheTextSearch) {
  Open(test::Code({{0x90}, {0x31, 0xC0}, {0x90}}));
  std::vector<KeyCode> keys{key::kF7, key::kF7};
  for (const char c : std::string("XOR ?")) keys.push_back(static_cast<KeyCode>(c));
  keys.insert(keys.end(), {key::kEnter, kPause});
  Run(keys);
  EXPECT_STREQ(state.search.text_pattern.data(), "xor ?");
  EXPECT_TRUE(state.code.text_search_active);
  EXPECT_EQ(cursor(), 1u);                    // on the xor
  EXPECT_EQ(state.search.pattern_length, 0);  // nothing went into the byte pattern
}

}  // namespace
}  // namespace vorn

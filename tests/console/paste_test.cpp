// Pasted text: characters for the loops that take text, nothing but one
// beep for the loops that take commands.
#include <string>
#include <vector>

#include "console/key_bar.h"
#include "console/messages.h"
#include "console/pick_list.h"
#include "console/string_edit.h"
#include "console_fixture.h"
#include "support/case_table.h"

namespace vorn {
namespace {

constexpr std::string_view kLabels = "Info  Help  Edit  Mode  SearchGoto  Block ReReadNxtFilQuit  ";
static_assert(kLabels.size() == 60);

// Each key is taken ten seconds after the one before, so the beep's
// ten-second rule hides nothing: every beep asked for sounds.
class SlowClockTerminal : public FakeTerminal {
 public:
  using FakeTerminal::FakeTerminal;
  KeyCode TakeKey() override {
    SetClock(NowSeconds() + 10);
    return FakeTerminal::TakeKey();
  }
};

TEST(Paste, ACommandLoopDropsItWithOneBeepPerPaste) {
  SlowClockTerminal term;
  Console console(term);
  term.PushPaste("abc");
  term.PushKey('x');
  term.PushPaste("de");
  term.PushPaste("");  // an empty paste brings no key at all
  term.PushKey(key::kF3);
  EXPECT_EQ(console.ReadKey(), 'x');
  EXPECT_FALSE(console.LastKeyPasted());
  EXPECT_EQ(term.beeps(), 1);
  EXPECT_EQ(ReadKeyWithBar(console, {kLabels}, {kBlankLabels}), key::kF3);
  EXPECT_EQ(term.beeps(), 2) << "one beep for each paste, not for each character";
  EXPECT_EQ(term.KeysLeft(), 0u);
}

TEST(Paste, ATextLoopTakesItAsTypedCharacters) {
  FakeTerminal term;
  Console console(term);
  // clang-format off
  term.PushPaste("A\t\x1b" "b\xE9");  // controls never arrive; code page 437 letters do
  // clang-format on
  term.PushKey('c');
  std::string got;
  std::vector<bool> pasted;
  for (int i = 0; i < 4; ++i) {
    got.push_back(static_cast<char>(ReadKeyWithBar(console, {kLabels}, {kBlankLabels}, KeyInput::kText)));
    pasted.push_back(console.LastKeyPasted());
  }
  // clang-format off
  EXPECT_EQ(got, "Ab\xE9" "c");
  // clang-format on
  EXPECT_EQ(pasted, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(term.beeps(), 0);
}

TEST(Paste, AKeyTakenToSeeWhetherItWasPastedKeepsItsPlace) {
  FakeTerminal term;
  Console console(term);
  term.PushKey(key::kEsc);
  ASSERT_TRUE(console.KeyWaiting());  // sees the Esc, which stays waiting
  EXPECT_EQ(term.KeysLeft(), 1u) << "seen, not taken";
  console.PushKey('s');
  EXPECT_EQ(console.ReadKey(), 's') << "the key stack still comes first";
  EXPECT_EQ(console.ReadKey(), key::kEsc);

  term.PushKey(key::kEsc);
  term.PushKey('q');
  ASSERT_TRUE(console.KeyWaiting());
  EXPECT_TRUE(console.EscPending()) << "the abort test sees the key held";
  EXPECT_EQ(console.ReadKey(), 'q');
  EXPECT_EQ(term.KeysLeft(), 0u);
}

TEST(Paste, NeitherAnswersAQuestionNorPicksAnItem) {
  FakeTerminal term;
  Console console(term);
  term.PushPaste("Y");
  term.PushKey('n');
  EXPECT_EQ(AskYesNo(console, "Write changes ?"), 'N');

  const std::string_view items[] = {"one", "two", "three"};
  int current = 1;
  // clang-format off
  term.PushPaste("\r" "3");
  // clang-format on
  term.PushKey(key::kEsc);
  EXPECT_EQ(SimplePickList(console, items, current, " List ", {}), -1);
  EXPECT_EQ(current, 1);
  EXPECT_EQ(term.beeps(), 1) << "two pastes within ten seconds sound once";
  EXPECT_EQ(term.KeysLeft(), 0u);
}

TEST(Paste, ReachesTheLineEditorWhole) {
  struct Case {
    int line;
    const char* text;
    int max;
    std::string_view filter;
    const char* paste;
    const char* want;
  };
  const Case cases[] = {
      {__LINE__, "1234", 8, kHexFilter, "DEADBEEF", "DEADBEEF"},  // replaces, as a first typed key does
      {__LINE__, "", 8, kHexFilter, "DEADBEEF12", "DEADBEEF"},    // the field is full after 8
      {__LINE__, "", 8, kHexFilter, "de ad-BE", "deadBE"},        // the filter still holds
      {__LINE__, "", 62, {}, "x.bin", "x.bin"},
  };
  test::ForEachRow(__FILE__, cases, [](const Case& c) {
    FakeTerminal term;
    Console console(term);
    std::string text = c.text;
    term.PushPaste(c.paste);
    term.PushKey(key::kEnter);
    EXPECT_EQ(StringEdit(console, 5, 10, text, c.max, c.filter, 0x1E, 0x70), 1);
    EXPECT_EQ(text, c.want);
    EXPECT_EQ(term.beeps(), 0);
    EXPECT_EQ(term.KeysLeft(), 0u);
  });
}

}  // namespace
}  // namespace vorn

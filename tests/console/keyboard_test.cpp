// Key reading: the key stack, the key bar's Ctrl set, the Esc test, the
// beep, and the signals that end the program.
#include <csignal>

#include "console/key_bar.h"
#include "console/messages.h"
#include "console_fixture.h"

namespace vorn {
namespace {

using testing::CatchExit;
using testing::RecordingTerminal;
using testing::Snapshot;

// Ten labels of exactly six characters, F1 to F10, packed without separators, so label i starts at
// offset 6 * i. Short names are padded ("Info  ") and full ones touch the next ("SearchGoto  ").
constexpr std::string_view kNormal = "Info  Help  Edit  Mode  SearchGoto  Block ReReadNxtFilQuit  ";
constexpr std::string_view kCtrl = "CInfo CHelp CEdit CMode CSrch CGoto CBlk  CRead CNext CQuit ";
// One space too few or too many would shift all the labels after it, so the total length is
// checked at compile time.
static_assert(kNormal.size() == 60 && kCtrl.size() == 60);
// The label text each F key shows: six cells from column 2 + 8i ("L" setting).
std::string LabelAt(const Snapshot& s, int row, int i) { return s.RowText(row, 2 + 8 * i, 6); }
// The same cells read from the live terminal, for checks made after a call has returned; the
// overload above reads a recorded picture. For i = 9 both read columns 74 to 79.
std::string LabelAt(const FakeTerminal& t, int row, int i) { return t.RowText(row, 2 + 8 * i, 6); }

TEST(KeyStack, ReturnsPushedKeysLastFirstAndDropsThe65th) {
  FakeTerminal term;
  Console console(term);
  console.PushKey('A');
  console.PushKey('B');
  EXPECT_EQ(console.ReadKey(), 'B');
  EXPECT_EQ(console.ReadKey(), 'A');

  // Codes 0x100 to 0x13F fill all 64 places, so the order in which they come back shows whether
  // the extra push disturbed them.
  for (int i = 0; i < 64; ++i) console.PushKey(static_cast<KeyCode>(0x100 + i));
  console.PushKey(key::kF1);  // the 65th: lost
  EXPECT_EQ(console.keys_stacked(), 64);
  // The first read must give 0x13F. Had the 65th key been stacked, it would come out here instead.
  for (int i = 63; i >= 0; --i) EXPECT_EQ(console.ReadKey(), 0x100 + i);
  term.PushKey('z');
  EXPECT_EQ(console.ReadKey(), 'z') << "an empty stack reads the keyboard";
}

TEST(KeyStack, KeyWaitingSeesStackAndKeyboard) {
  FakeTerminal term;
  Console console(term);
  EXPECT_FALSE(console.KeyWaiting());
  console.PushKey('q');
  EXPECT_TRUE(console.KeyWaiting());
  EXPECT_EQ(console.ReadKey(), 'q');
  // The stack was emptied by the read above, so this check rests on the keyboard alone.
  term.TypeAhead('t');
  EXPECT_TRUE(console.KeyWaiting());
}

TEST(ReadKey, FlushesThePictureWhenTheKeyWasAlreadyWaiting) {
  FakeTerminal term;
  Console console(term);
  term.TypeAhead('k');
  console.PutCells(3, 3, "x", 1, 0x1F);
  // Counted after PutCells, so a rise can only come from ReadKey itself.
  const int before = term.flushes();
  EXPECT_EQ(console.ReadKey(), 'k');
  EXPECT_GT(term.flushes(), before);

  // A new cell is drawn first so that there is something to flush again; an unchanged picture need
  // not cause a flush.
  console.PutCells(3, 4, "y", 1, 0x1F);
  console.PushKey('s');
  const int before_stack = term.flushes();
  EXPECT_EQ(console.ReadKey(), 's');
  EXPECT_GT(term.flushes(), before_stack) << "a key from the stack also sees a fresh picture";
}

TEST(ReadKeyWithBar, DiscardsTypeAheadButNotTheKeyStack) {
  FakeTerminal term;
  Console console(term);
  term.TypeAhead('x');
  term.PushKey('y');
  EXPECT_EQ(ReadKeyWithBar(console, {kNormal}, {kCtrl}), 'y');

  term.TypeAhead('x');
  // A stacked key is returned at once, yet the call must still throw away the 'x' typed before it,
  // which the KeysLeft check proves.
  console.PushKey('p');
  EXPECT_EQ(ReadKeyWithBar(console, {kNormal}, {kCtrl}), 'p');
  EXPECT_EQ(term.KeysLeft(), 0u) << "the typed-ahead key was discarded";
}

TEST(ReadKeyWithBar, ShowsTheCtrlSetWhileCtrlIsHeldAndRestoresIt) {
  RecordingTerminal term;
  Console console(term);
  term.PushCtrl(true);
  term.PushCtrl(false);
  term.PushKey('k');
  EXPECT_EQ(ReadKeyWithBar(console, {kNormal}, {kCtrl}), 'k');
  // The recorder captures before it passes the wait on, so picture 0 predates the Ctrl press and
  // picture 1 predates the release. The 'k' is then taken without a third wait.
  ASSERT_EQ(term.at_wait.size(), 2u);
  EXPECT_EQ(LabelAt(term.at_wait[0], 24, 0), "Info  ") << "before Ctrl went down";
  EXPECT_EQ(LabelAt(term.at_wait[1], 24, 0), "CInfo ") << "while Ctrl is held";
  EXPECT_EQ(LabelAt(term.at_wait[1], 24, 9), "CQuit ");
  EXPECT_EQ(LabelAt(term, 24, 0), "Info  ") << "after Ctrl was released";
  // "Search" fills all six of its cells, so any remnant of "CSrch " would show.
  EXPECT_EQ(LabelAt(term, 24, 4), "Search");
}

TEST(ReadKeyWithBar, KeyPressedWhileCtrlHeldKeepsTheCtrlSet) {
  FakeTerminal term;
  Console console(term);
  term.PushCtrl(true);
  term.PushKey(key::kCtrlF3);
  EXPECT_EQ(ReadKeyWithBar(console, {kNormal}, {kCtrl}), key::kCtrlF3);
  // No release was scripted, so the call returns with the Ctrl set still on screen.
  EXPECT_EQ(LabelAt(term, 24, 2), "CEdit ");

  // The next call starts again from the normal set.
  term.PushKey('n');
  // The stacked 'm' must win over the 'n' on the keyboard, and the bar must be redrawn with the
  // normal labels although Ctrl was never let go.
  console.PushKey('m');
  EXPECT_EQ(ReadKeyWithBar(console, {kNormal}, {kCtrl}), 'm');
  EXPECT_EQ(LabelAt(term, 24, 2), "Edit  ");
}

TEST(ReadKeyWithBar, PushedKeyReturnsAtOnceWithoutTheCtrlSet) {
  RecordingTerminal term;
  Console console(term);
  term.PushCtrl(true);
  term.PushKey('a');
  EXPECT_EQ(ReadKeyWithBar(console, {kNormal}, {kCtrl}), 'a');
  // The rest of the test means something only if Ctrl is still down when the second call starts.
  ASSERT_TRUE(term.CtrlHeld());

  // Drops the pictures from the first call, which did wait, so that the emptiness check below
  // covers the second call alone.
  term.at_wait.clear();
  console.PushKey('b');
  EXPECT_EQ(ReadKeyWithBar(console, {kNormal}, {kCtrl}), 'b');
  EXPECT_TRUE(term.at_wait.empty()) << "no wait for a pushed key";
  EXPECT_EQ(LabelAt(term, 24, 0), "Info  ") << "Ctrl is held, but the Ctrl set was never drawn";
}

// The tenth label, at offset 54, belongs to Alt-0; the six labels between "AThree" and "AZero "
// are blank.
constexpr std::string_view kAlt = "AOne  ATwo  AThree                                    AZero ";
static_assert(kAlt.size() == 60);

// The layer key, in a terminal that reports no lone Ctrl: the Ctrl set,
// then the Alt set, then the normal one again, and the key after it read
// with the modifier of the layer shown.
struct LayerCase {
  // The layers go round in threes: 3 presses are back at the normal set, and 4 give the Ctrl set
  // again, as 1 does.
  int presses;  // of the layer key before the key
  KeyCode key;
  KeyCode returned;
  std::string_view label;  // of F1 when the key was taken
};
// Letters in the Ctrl layer become their control codes: 'f' is the sixth letter, so it returns 6.
// Keys in the normal layer come back unchanged.
constexpr LayerCase kLayerCases[] = {
    // clang-format off
    {0, key::kF5, key::kF5, "Info  "},
    {1, key::kF5, key::kCtrlF5, "CInfo "},
    {1, key::kEnd, key::kCtrlEnd, "CInfo "},
    {1, 'f', 6, "CInfo "},
    {2, '1', key::kAlt1, "AOne  "},
    {2, '0', key::kAlt0, "AOne  "},
    {2, 'h', key::kAltH, "AOne  "},
    {2, '-', key::kAltMinus, "AOne  "},
    {3, key::kF5, key::kF5, "Info  "},
    {4, key::kF2, key::kCtrlF2, "CInfo "},
    // clang-format on
};

TEST(ReadKeyWithBar, TheLayerKeyGivesTheCtrlAndAltForms) {
  for (const LayerCase& c : kLayerCases) {
    // A new terminal and console for each row, so that no layer or beep count carries over from
    // the row before.
    RecordingTerminal term;
    Console console(term);
    for (int i = 0; i < c.presses; ++i) term.PushKey(key::kLayerKey);
    term.PushKey(c.key);
    EXPECT_EQ(ReadKeyWithBar(console, {kNormal}, {kCtrl}, KeyInput::kCommands, {kAlt}), c.returned)
        << c.presses << " presses, key " << c.key;
    // Each layer press is a taken key too and leaves its own picture; the last one shows the bar
    // at the moment the row's key was pressed.
    EXPECT_EQ(LabelAt(term.at_take.back(), 24, 0), c.label) << c.presses << " presses, key " << c.key;
    EXPECT_EQ(term.beeps(), 0);
  }
}

TEST(ReadKeyWithBar, AKeyWithoutTheLayersFormBeepsAndTheNormalSetReturns) {
  RecordingTerminal term;
  Console console(term);
  // Two presses reach the Alt layer, where Ctrl-F5 has no form. It is dropped with a beep and the
  // loop goes on; 'q' then comes back plain, which shows that the layer was left as well.
  term.PushKeys({key::kLayerKey, key::kLayerKey, key::kCtrlF5, 'q'});  // Alt-Ctrl-F5: none
  EXPECT_EQ(ReadKeyWithBar(console, {kNormal}, {kCtrl}, KeyInput::kCommands, {kAlt}), 'q');
  EXPECT_EQ(term.beeps(), 1);
  EXPECT_EQ(LabelAt(term.at_take.back(), 24, 0), "Info  ");
}

TEST(KeyBar, FlagsChooseActiveOrInactiveAttribute) {
  FakeTerminal term;
  Console console(term);
  DrawKeyBar(console, {kNormal});
  for (int i = 0; i < 10; ++i) {
    for (int k = 0; k < 6; ++k) EXPECT_EQ(term.At(24, 2 + 8 * i + k).attr, 0x37) << i << "," << k;
  }
  // The 7 for F10 shows that any nonzero flag means active, not just 1.
  const std::uint8_t flags[10] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 7};
  DrawKeyBar(console, {kNormal, flags});
  for (int i = 0; i < 10; ++i) {
    // Both attributes share the background nibble 3; only the foreground tells active from
    // inactive.
    const std::uint8_t want = flags[i] != 0 ? 0x30 : 0x37;
    for (int k = 0; k < 6; ++k) EXPECT_EQ(term.At(24, 2 + 8 * i + k).attr, want) << i << "," << k;
  }
}

// A table of rows gives the sixty label cells and ten flags: rows in any
// order, short labels padded, a label active when all its conditions hold,
// the keys without a row blank and as active as the bar's blanks say.
TEST(KeyBar, RowsGiveTheLabelsAndTheirFlags) {
  // Conditions are single bits, so a row can ask for several at once with |.
  constexpr KeyWhen kFirst = 1, kSecond = 2;
  // clang-format off
  constexpr KeyBarRow kRows[] = {
      {10, "Quit", kKeyAlways}, {1, "Info", kKeyAlways}, {2, "PutBlk", kFirst},
      {3, "Both", kFirst | kSecond}, {4, "Never", kKeyNever},
  };
  // clang-format on
  static_assert(ValidKeyBarRows(kRows));
  // clang-format off
  constexpr std::string_view kText = "Info  " "PutBlk" "Both  " "Never " "      " "      " "      " "      " "      " "Quit  ";
  // clang-format on
  static_assert(kText.size() == 60);
  struct Case {
    KeyWhen holding;
    BlankKeys blanks;
    std::string_view flags;  // F1..F10
  };
  // F3 needs both bits, so kFirst alone leaves it 0. In the last case the keys without a row, F5
  // to F9, turn active, while F4 stays 0 because its row says never.
  constexpr Case kCases[] = {
      {kKeyAlways, BlankKeys::kInactive, "1000000001"},
      {kFirst, BlankKeys::kInactive, "1100000001"},
      {kFirst | kSecond, BlankKeys::kInactive, "1110000001"},
      {kFirst | kSecond, BlankKeys::kActive, "1110111111"},
  };
  for (const Case& c : kCases) {
    const KeyBarImage bar(kRows, c.holding, c.blanks);
    // The text is the same in every case: conditions change the flags only, and an inactive key
    // keeps its label.
    EXPECT_EQ(std::string_view(bar.text.data(), bar.text.size()), kText);
    std::string flags;
    for (std::uint8_t f : bar.flags) flags.push_back(f != 0 ? '1' : '0');
    EXPECT_EQ(flags, c.flags) << int{c.holding};
  }
}

TEST(KeyBar, RowsOutsideTheTenKeysOrTooLongAreRefused) {
  // The two rows differ in label but name the same key, which is enough to be refused.
  constexpr KeyBarRow kTwice[] = {{1, "Info", kKeyAlways}, {1, "Help", kKeyAlways}};
  constexpr KeyBarRow kEleven[] = {{11, "Info", kKeyAlways}};
  constexpr KeyBarRow kZero[] = {{0, "Info", kKeyAlways}};
  constexpr KeyBarRow kLong[] = {{1, "Seven7", kKeyAlways}, {2, "Seven77", kKeyAlways}};
  static_assert(!ValidKeyBarRows(kTwice) && !ValidKeyBarRows(kEleven) && !ValidKeyBarRows(kZero));
  // The first row, exactly six characters long, is valid on its own, so it is the seven-character
  // label that gets the table refused.
  static_assert(!ValidKeyBarRows(kLong) && ValidKeyBarRows(std::span(kLong).first(1)));
}

TEST(KeyBar, LabelsFollowTheirNumbersAndLeaveTheGapsAlone) {
  FakeTerminal term;
  Console console(term);
  DrawKeyNumbers(console);
  DrawKeyBar(console, {kNormal});
  // Each key takes eight cells, two for the number and six for the label. "10" fills both number
  // cells, so it follows "NxtFil" with no space.
  const std::string want = " 1Info   2Help   3Edit   4Mode   5Search 6Goto   7Block  8ReRead 9NxtFil10Quit  ";
  EXPECT_EQ(term.RowText(24), want.substr(0, 80));
  for (int c = 0; c < 80; ++c) {
    // Column 8 gives 6 and column 9 gives 7, the gap; column 10 gives 0, the next label. The c >=
    // 2 test is needed because -2 % 8 is -2 in C++, which would count column 0 as a label.
    const bool label = c >= 2 && (c - 2) % 8 < 6;
    EXPECT_EQ(term.At(24, c).attr, label ? 0x37 : 0x07) << "column " << c;
  }
}

TEST(KeyBar, OtherIndicatorSettingsShiftLabelsAndNumbersLeft) {
  for (char setting : {'P', 'R'}) {
    SCOPED_TRACE(setting);
    FakeTerminal term;
    Console console(term);
    console.SetIndicator(setting);
    DrawKeyNumbers(console);
    DrawKeyBar(console, {kNormal});
    // Everything sits one column further left: label i starts at 1 + 8i, the tenth ends at column
    // 78, and column 79 is blank. LabelAt does not fit these settings.
    EXPECT_EQ(term.RowText(24), "1Info   2Help   3Edit   4Mode   5Search 6Goto   7Block  8ReRead 9NxtFil10Quit   ");
  }
}

TEST(KeyNumbers, CoverTheStartOfAWideRowAndLeaveTheShadeBehind) {
  struct Case {
    char setting;
    std::string_view shown;
  };
  // With 'R' the row starts at the second character of the number line, the same shift of one
  // column that the labels make.
  for (const Case& c : {Case{'L', kKeyNumberLine}, Case{'R', kKeyNumberLine.substr(1)}}) {
    SCOPED_TRACE(c.setting);
    FakeTerminal term(50, 132);
    Console console(term);
    console.SetIndicator(c.setting);
    DrawKeyNumbers(console);
    const int n = static_cast<int>(c.shown.size());
    EXPECT_EQ(term.RowText(49, 0, n), c.shown);
    // 0xB1 is the medium shade of code page 437; it must fill the row from the end of the numbers
    // to column 131.
    EXPECT_EQ(term.RowText(49, n, 132 - n), testing::Repeat(132 - n, '\xB1'));
    for (int col = 0; col < 132; ++col) EXPECT_EQ(term.At(49, col).attr, 0x07) << col;
    EXPECT_EQ(term.At(48, 0).ch, ' ') << "nothing above the last row";
  }
}

TEST(KeyNumbers, StopAtTheEndOfAnEightyColumnRow) {
  FakeTerminal term;
  Console console(term);
  DrawKeyNumbers(console);
  EXPECT_EQ(term.RowText(24), kKeyNumberLine.substr(0, 80));
}

// The keys typed before the test, the answer expected, and the keys that must still be waiting
// afterwards.
struct EscCase {
  const char* name;
  std::vector<KeyCode> waiting;
  bool pending;
  std::vector<KeyCode> left;
};

TEST(EscPending, ConsumesKeysUpToTheFirstEsc) {
  // In the first row 'a' is thrown away, the Esc is used up and 'b' stays. Without an Esc all the
  // waiting keys are consumed, so a long operation that polls this loses its type-ahead.
  const EscCase cases[] = {
      {"a Esc b", {'a', key::kEsc, 'b'}, true, {'b'}},
      {"a only", {'a'}, false, {}},
      {"nothing", {}, false, {}},
      {"extended keys are no Esc", {key::kF1, key::kUp}, false, {}},
      {"Esc first", {key::kEsc, key::kEsc}, true, {key::kEsc}},
  };
  for (const EscCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTerminal term;
    Console console(term);
    for (KeyCode k : c.waiting) term.TypeAhead(k);
    EXPECT_EQ(console.EscPending(), c.pending);
    // Drained from the terminal directly, since reading through the console would mix in its own
    // handling of keys.
    std::vector<KeyCode> left;
    while (term.KeyWaiting()) left.push_back(term.TakeKey());
    EXPECT_EQ(left, c.left);
  }
}

TEST(EscPending, DoesNotConsultTheKeyStack) {
  FakeTerminal term;
  Console console(term);
  console.PushKey(key::kEsc);
  EXPECT_FALSE(console.EscPending());
  // The stacked Esc is neither reported nor removed.
  EXPECT_EQ(console.keys_stacked(), 1);
}

TEST(EscPending, FlushesWhatALongOperationDrew) {
  FakeTerminal term;
  Console console(term);
  console.PutCells(1, 1, "42", 2, 0x1B);
  const int before = term.flushes();
  EXPECT_FALSE(console.EscPending());
  // Exactly one flush for the cells drawn. The second call, with nothing drawn in between, must
  // add none.
  EXPECT_EQ(term.flushes(), before + 1);
  EXPECT_FALSE(console.EscPending());
  EXPECT_EQ(term.flushes(), before + 1) << "nothing new to flush";
}

TEST(Beep, SoundsAtMostOncePerTenSeconds) {
  struct Step {
    std::int64_t clock;
    int beeps_after;
  };
  // The steps share one console, as each depends on the last beep that sounded. The quiet try at
  // 1009 does not restart the interval, or 1010 would be quiet too. The beep at 1005 becomes the
  // new reference, so 1006 is quiet.
  const Step steps[] = {
      {1000, 1},             // the first beep of a run always sounds
      {1000, 1}, {1009, 1},  // within nine seconds: quiet
      {1010, 2},             // ten seconds later
      {1005, 3},             // the clock went backwards
      {1006, 3},
  };
  FakeTerminal term;
  Console console(term);
  for (const Step& s : steps) {
    term.SetClock(s.clock);
    console.Beep();
    EXPECT_EQ(term.beeps(), s.beeps_after) << "at " << s.clock;
  }
}

TEST(Beep, FirstBeepSoundsWhateverTheClockSays) {
  FakeTerminal term;
  // A clock below ten would silence the first beep if "never beeped" were stored as a beep at time
  // 0.
  term.SetClock(3);
  Console console(term);
  console.Beep();
  EXPECT_EQ(term.beeps(), 1);
}

TEST(Beep, DisabledBeepNeverSounds) {
  FakeTerminal term;
  Console console(term);
  console.SetBeepEnabled(false);
  console.Beep();
  // Far beyond ten seconds, so the interval rule cannot be what keeps this beep quiet.
  term.SetClock(2'000'000);
  console.Beep();
  term.PushKey(key::kEsc);
  ShowError(console, "Total replaces: 3");  // ShowError beeps too
  EXPECT_EQ(term.beeps(), 0);
}

TEST(Help, CallsTheHandlerOrBeeps) {
  FakeTerminal term;
  Console console(term);
  console.Help("[HexEdit]");
  EXPECT_EQ(term.beeps(), 1);
  testing::SeenHelp seen;
  console.SetHelpHandler(&seen);
  console.Help("[CodeEdit]");
  EXPECT_EQ(seen.section, "[CodeEdit]");
  EXPECT_EQ(term.beeps(), 1);
}

struct SignalCase {
  int signo;
  const char* message;
  int code;
};
// Codes follow the shell convention of 128 plus the signal number: SIGINT is 2, hence 130. Only
// SIGINT carries a message; the others end the program silently.
constexpr SignalCase kSignalCases[] = {
    {SIGINT, "Ctrl-Break pressed", 130},
    {SIGTERM, "", 128 + SIGTERM},
    {SIGHUP, "", 128 + SIGHUP},
    {SIGQUIT, "", 128 + SIGQUIT},
};

// Holds no state; it only carries the parameter, so each TEST_P below runs once for each row of
// kSignalCases.
class Signals : public ::testing::TestWithParam<SignalCase> {};

TEST_P(Signals, EndTheWaitOfReadKey) {
  FakeTerminal term;
  Console console(term);
  term.PushSignal(GetParam().signo);
  // Scripted after the signal: if ReadKey ignored the signal it would return this key, and
  // CatchExit would report the missing exit.
  term.PushKey('x');
  const ProgramExit exit = CatchExit([&] { console.ReadKey(); });
  EXPECT_EQ(exit.message, GetParam().message);
  EXPECT_EQ(exit.code, GetParam().code);
}

TEST_P(Signals, EndTheKeyBarLoop) {
  FakeTerminal term;
  Console console(term);
  // Ctrl goes down first, so the signal arrives in the middle of the bar's loop and not at its
  // first wait.
  term.PushCtrl(true);
  term.PushSignal(GetParam().signo);
  const ProgramExit exit = CatchExit([&] { ReadKeyWithBar(console, {kNormal}, {kCtrl}); });
  EXPECT_EQ(exit.message, GetParam().message);
  EXPECT_EQ(exit.code, GetParam().code);
}

TEST_P(Signals, EndALongOperationAtItsEscTest) {
  FakeTerminal term;
  Console console(term);
  term.PushSignal(GetParam().signo);
  // Called on the terminal and not through the console, so the signal has been delivered before
  // the console looks for it.
  term.Wait(0);  // the signal arrives while the operation runs
  // A waiting key that is no Esc: the call must end in the exit and not in a plain false.
  term.TypeAhead('a');
  const ProgramExit exit = CatchExit([&] { console.EscPending(); });
  EXPECT_EQ(exit.message, GetParam().message);
  EXPECT_EQ(exit.code, GetParam().code);
}

TEST_P(Signals, EndTheProgramEvenWithKeysStacked) {
  FakeTerminal term;
  Console console(term);
  term.PushSignal(GetParam().signo);
  term.Wait(0);
  console.PushKey('x');
  // With 'x' stacked ReadKey has no need to wait, so this passes only if the signal is looked at
  // before the stack.
  const ProgramExit exit = CatchExit([&] { console.ReadKey(); });
  EXPECT_EQ(exit.code, GetParam().code);
}

// Test names end in the signal number, such as /2 for SIGINT. GoogleTest needs these suffixes to
// be unique and alphanumeric, so a second row for the same signal would need another naming
// scheme.
INSTANTIATE_TEST_SUITE_P(Console, Signals, ::testing::ValuesIn(kSignalCases),
                         [](const auto& param_info) { return std::to_string(param_info.param.signo); });

}  // namespace
}  // namespace vorn

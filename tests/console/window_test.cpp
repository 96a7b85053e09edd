// Framed windows: the image, the shadow, restoring what they covered, the
// window stack, message boxes and the busy notice.
#include <array>

#include "console/frame.h"
#include "console/messages.h"
#include "console_fixture.h"

namespace vorn {
namespace {

using testing::PaintScreen;
using testing::RecordingTerminal;
using testing::Repeat;
using testing::Shown;
using testing::Snapshot;

// Where a window of content h x w lands on the screen.
struct Placement {
  // W and H are the outer size with frame and blank margin, not the size of the content.
  int top, left, W, H;
};

// Works out where a window should be from its content size. Each side adds two blank columns, the
// frame and one blank column, and above and below there are a blank row and the frame, hence w + 8
// and h + 4. The content starts at top + 2, left + 4. Content of 1 x 40 gives 48 x 5 at row 10,
// column 16. A positive row_offset moves the window down.
Placement Place(const Console& console, int h, int w, int row_offset) {
  return {console.CenterRow(h + 4) + row_offset, console.CenterColumn(w + 8), w + 8, h + 4};
}

bool InWindow(const Placement& p, int r, int c) {
  return r >= p.top && r < p.top + p.H && c >= p.left && c < p.left + p.W;
}

// Two columns on the right from the second row down to one row below, and
// the row below from the third column on.
bool InShadow(const Placement& p, int r, int c) {
  // For the window at 10,16 of 48 x 5 this is columns 64 and 65 in rows 11 to 15, and below it row
  // 15 from column 18 to 63. The corner belongs to the right part, so the two do not overlap.
  // Columns beyond the screen match no cell.
  const bool right = r >= p.top + 1 && r <= p.top + p.H && (c == p.left + p.W || c == p.left + p.W + 1);
  const bool below = r == p.top + p.H && c >= p.left + 2 && c < p.left + p.W;
  return right || below;
}

// Checks every cell outside the window: shadowed cells keep their character
// and lose intensity and background, all others are as before.
void ExpectShadowAndRest(const std::vector<Cell>& before, const Snapshot& now, const Placement& p, int cols) {
  // The cells lie row by row, so cols must be the width of the terminal that before was taken
  // from.
  for (size_t i = 0; i < before.size(); ++i) {
    const int r = static_cast<int>(i) / cols, c = static_cast<int>(i) % cols;
    if (InWindow(p, r, c)) continue;
    Cell want = before[i];
    // The mask clears bits 3 to 6, intensity and background, and keeps the colour of the character
    // and the top bit: 0x1E becomes 0x06.
    if (InShadow(p, r, c)) want.attr = static_cast<std::uint8_t>(want.attr & 0x87);
    // Stops at the first wrong cell, since one misplaced window would otherwise report a great
    // many.
    ASSERT_EQ(now.At(r, c), want) << "cell " << r << "," << c;
  }
}

TEST(BuildFrame, DrawsTheFrameAndPlacesTexts) {
  FakeTerminal term;
  Console console(term);
  const std::array<std::string_view, 2> lines{"one", "three"};
  // Content of 2 x 6 makes an image of 6 x 14. Centring is over the whole image, so T stands at
  // column (14 - 1) / 2 = 6. Left and right alignment keep to the content columns 4 to 9, which is
  // why BOT ends at column 9.
  const FrameImage image = BuildFrame(2, 6, "T", Align::kCenter, "BOT", Align::kRight, lines, Align::kLeft);
  ASSERT_EQ(image.width, 14);
  ASSERT_EQ(image.height, 6);
  // BOT is a literal of its own because B is a hex digit: joined to the \xCD before it, it would
  // be read as part of that escape.
  const std::string want =
      "              "
      "  \xC9\xCD\xCD\xCDT\xCD\xCD\xCD\xCD\xBB  "
      "  \xBA one    \xBA  "
      "  \xBA three  \xBA  "
      // clang-format off
      "  \xC8\xCD\xCD\xCD\xCD" "BOT" "\xCD\xBC  "
      // clang-format on
      "              ";
  const std::string got(image.chars.begin(), image.chars.end());
  // The sizes must agree before the rows are cut out, because substr throws when its start lies
  // past the end.
  ASSERT_EQ(got.size(), want.size());
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(got.substr(static_cast<size_t>(r * 14), 14), want.substr(static_cast<size_t>(r * 14), 14))
        << "image row " << r;
  }
}

// With 12 content columns the image is 20 wide. Four characters start at (20 - 4) / 2 = 8 when
// centred, at 4 on the left and at 16 - 4 = 12 on the right. kEdge starts at column 0 and so
// writes over the margin and the frame.
TEST(BuildFrame, Alignments) {
  struct Case {
    Align align;
    int start;
  };
  for (const Case& c :
       {Case{Align::kCenter, 8}, Case{Align::kLeft, 4}, Case{Align::kRight, 12}, Case{Align::kEdge, 0}}) {
    const std::array<std::string_view, 1> lines{"abcd"};
    const FrameImage image = BuildFrame(1, 12, {}, Align::kCenter, {}, Align::kCenter, lines, c.align);
    // Image row 2 is the first content row, after the blank row and the top frame.
    const std::string row(image.chars.begin() + 2 * 20, image.chars.begin() + 3 * 20);
    EXPECT_EQ(row.find("abcd"), static_cast<size_t>(c.start)) << static_cast<int>(c.align);
  }
}

TEST(MessageBox, TenCharacterMessageOpensACentredWindowWithShadow) {
  RecordingTerminal term;
  Console console(term);
  PaintScreen(console);
  const std::vector<Cell> before = Shown(term);
  term.PushKey('x');
  // The key that closes the box is also the result, with a small letter turned into a capital.
  EXPECT_EQ(ShowError(console, "0123456789"), 'X');
  EXPECT_EQ(term.beeps(), 1);

  ASSERT_EQ(term.at_take.size(), 1u);
  const Snapshot& open = term.at_take[0];
  // Written out as numbers instead of calling Place, so that the placement is also checked without
  // the console's own centring. Ten characters still get 40 content columns, and 40 + 8 = 48.
  const Placement p{10, 16, 48, 5};
  const std::string rows[5] = {
      Repeat(48, ' '),
      "  \xC9" + Repeat(18, '\xCD') + "\xFAVorn\xFA" + Repeat(18, '\xCD') + "\xBB  ",
      "  \xBA" + Repeat(16, ' ') + "0123456789" + Repeat(16, ' ') + "\xBA  ",
      "  \xC8" + Repeat(42, '\xCD') + "\xBC  ",
      Repeat(48, ' '),
  };
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(open.RowText(10 + r, 16, 48), rows[r]) << "window row " << r;
    // The blank margin and the frame have the same attribute as the text.
    for (int c = 0; c < 48; ++c) EXPECT_EQ(open.At(10 + r, 16 + c).attr, 0x4E) << r << "," << c;
  }
  ExpectShadowAndRest(before, open, p, 80);
  EXPECT_EQ(Shown(term), before) << "closing restores every cell";
}

TEST(MessageBox, LongTextWidensTheWindowAndBottomTextSitsOnTheFrame) {
  RecordingTerminal term;
  Console console(term);
  const std::string text = Repeat(50, 'm');
  term.PushKey('c');
  EXPECT_EQ(MessageBox(console, text, {}, " Press 'C' for create ", 2), 'C');
  const Snapshot& open = term.at_take.at(0);
  // Fifty characters exceed the 40 columns of a short message, so the content takes the width of
  // the text. The 2 matches the row offset passed to MessageBox.
  const Placement p = Place(console, 1, 50, 2);
  EXPECT_EQ(p.W, 58);
  EXPECT_EQ(open.RowText(p.top + 2, p.left + 4, 50), text);
  // The bottom text replaces part of the lower frame line, centred over the full 58 columns.
  EXPECT_EQ(open.RowText(p.top + 3, p.left + (58 - 22) / 2, 22), " Press 'C' for create ");
  EXPECT_EQ(term.beeps(), 0) << "a plain message box does not beep";
}

TEST(MessageBox, WindowAtTheRightEdgeRestoresEveryCell) {
  // 72 characters make the window as wide as the screen; its right shadow
  // falls off the screen and must not darken the start of the next rows.
  RecordingTerminal term;
  Console console(term);
  PaintScreen(console);
  const std::vector<Cell> before = Shown(term);
  term.PushKey(key::kEsc);
  ShowError(console, Repeat(72, 'e'));
  const Placement p = Place(console, 1, 72, 0);
  // Confirms the setup: 72 + 8 = 80 columns fill the screen. If the window were narrower, the test
  // would no longer reach the edge.
  ASSERT_EQ(p.left, 0);
  ExpectShadowAndRest(before, term.at_take.at(0), p, 80);
  EXPECT_EQ(Shown(term), before);
}

TEST(ShowError, ShowsTheTextInABoxAndBeeps) {
  RecordingTerminal term;
  Console console(term);
  term.PushKey('x');
  ShowError(console, "Section not found: [Foo]");
  const Placement p = Place(console, 1, 40, 0);
  // The message has 24 characters, so (40 - 24) / 2 = 8 blanks come before it in the content.
  EXPECT_EQ(term.at_take.at(0).RowText(p.top + 2, p.left + 4 + 8, 24), "Section not found: [Foo]");
  EXPECT_EQ(term.beeps(), 1);
}

TEST(ShowError, ADetailGoesOnASecondLineUnderTheText) {
  RecordingTerminal term;
  Console console(term);
  PaintScreen(console);
  const std::vector<Cell> before = Shown(term);
  term.PushKey('x');
  ShowError(console, "Can't open file", "/tmp/data: Is a directory");
  // The second line makes the content two rows high, which also moves the centred window: the top
  // row is (25 - 6) / 2 = 9.
  const Placement p = Place(console, 2, 40, 0);
  EXPECT_EQ(p.H, 6);
  const Snapshot& open = term.at_take.at(0);
  EXPECT_EQ(open.RowText(p.top + 1, p.left + 2, 44),
            "\xC9" + Repeat(18, '\xCD') + "\xFAVorn\xFA" + Repeat(18, '\xCD') + "\xBB");
  // Text and detail are centred separately, at 16 and 11 columns from the left edge of the window.
  EXPECT_EQ(open.RowText(p.top + 2, p.left + (48 - 15) / 2, 15), "Can't open file");
  EXPECT_EQ(open.RowText(p.top + 3, p.left + (48 - 25) / 2, 25), "/tmp/data: Is a directory");
  EXPECT_EQ(open.RowText(p.top + 4, p.left + 2, 44), "\xC8" + Repeat(42, '\xCD') + "\xBC");
  ExpectShadowAndRest(before, open, p, 80);
  EXPECT_EQ(Shown(term), before);
}

TEST(ShowError, ADetailTooLongForTheScreenKeepsItsEnd) {
  RecordingTerminal term;
  Console console(term);
  term.PushKey('x');
  // 129 characters, with the file name and the reason at the end, the part a reader needs most.
  const std::string detail = "/" + Repeat(100, 'd') + "/leaf.bin: Permission denied";
  ShowError(console, "Can't create file", detail);
  const Placement p = Place(console, 2, 72, 0);
  ASSERT_EQ(p.left, 0);
  // Of the 72 columns three go to the dots, which leaves the last 69 characters of the detail.
  EXPECT_EQ(term.at_take.at(0).RowText(p.top + 3, 4, 72), "..." + detail.substr(detail.size() - 69));
}

TEST(AskYesNo, FoldsTheKeyWithoutBeeping) {
  struct Case {
    // The pairs give the key pressed and the answer wanted. '9' and '{' must come back as they
    // are: clearing the case bit without checking for a letter would turn '{' (0x7B) into '['
    // (0x5B).
    KeyCode key;
    KeyCode result;
  };
  // Extended keys answer like Esc, also those whose scan code would mask to
  // a letter: F9 (0x43 "C") and Shift-F6 (0x59 "Y"). Only the letters
  // themselves fold: the code page 437 characters 0xF9, 0xEE and 0xE1 would
  // mask to Y, N and A, and 0x9B to Esc.
  for (const Case& c : {Case{'y', 89}, Case{'Y', 89}, Case{'n', 'N'}, Case{key::kF1, 27}, Case{key::kEsc, 27},
                        Case{key::kEnter, 13}, Case{key::kF9, 27}, Case{0xFF59, 27}, Case{0xF9, 0xF9}, Case{0xEE, 0xEE},
                        Case{0xE1, 0xE1}, Case{0x9B, 0x9B}, Case{'9', '9'}, Case{'{', '{'}}) {
    RecordingTerminal term;
    Console console(term);
    term.PushKey(c.key);
    EXPECT_EQ(AskYesNo(console, "Overwrite?"), c.result) << "key " << c.key;
    EXPECT_EQ(term.beeps(), 0);
    const Placement p = Place(console, 1, 40, 0);
    // The question is content; the list of answers sits in the bottom frame line, at (48 - 17) / 2
    // = 15.
    EXPECT_EQ(term.at_take.at(0).RowText(p.top + 3, p.left + (48 - 17) / 2, 17), " (Y)es or (N)o ? ");
  }
}

TEST(Windows, NestedWindowsCloseInReverseOrder) {
  FakeTerminal term;
  Console console(term);
  PaintScreen(console);
  const std::vector<Cell> start = Shown(term);
  console.OpenWindow(3, 20, BuildFrame(3, 20, "A", Align::kCenter, {}, Align::kCenter, {}, Align::kCenter), 0x70, 0);
  // With A open. Closing B has to bring back this picture, including the part of A that B covered.
  const std::vector<Cell> after_first = Shown(term);
  console.OpenWindow(1, 30, BuildFrame(1, 30, "B", Align::kCenter, {}, Align::kCenter, {}, Align::kCenter), 0x30, 2);
  EXPECT_EQ(console.windows_open(), 2);
  // Makes sure that B changed the screen at all; otherwise the comparison after closing it would
  // prove nothing.
  EXPECT_NE(Shown(term), after_first);
  console.CloseWindow();
  EXPECT_EQ(Shown(term), after_first);
  // Each window gives back what was on the screen when it opened, so the order matters: closing A
  // before B would put back cells that B still covers.
  console.CloseWindow();
  EXPECT_EQ(Shown(term), start);
  EXPECT_EQ(console.windows_open(), 0);
}

TEST(Windows, FifthWindowIsNotDrawnAndTheNextCloseClosesTheFourth) {
  FakeTerminal term;
  Console console(term);
  PaintScreen(console);
  // screens[n] is the screen with n windows open, starting with none.
  std::vector<std::vector<Cell>> screens{Shown(term)};
  for (int i = 0; i < 4; ++i) {
    // The windows differ in width (10, 16, 22, 28), background and row, so no two of the saved
    // screens look alike and a wrong restore shows.
    const int w = 10 + 6 * i;
    console.OpenWindow(1, w, BuildFrame(1, w, {}, Align::kCenter, {}, Align::kCenter, {}, Align::kCenter),
                       static_cast<std::uint8_t>(0x10 * (i + 1)), 2 * i - 3);
    screens.push_back(Shown(term));
  }
  // Four windows are open, so this one is neither drawn nor counted. Nothing remembers it, so a
  // caller that closes what it believes is the fifth takes down the fourth.
  console.OpenWindow(2, 40, BuildFrame(2, 40, "5th", Align::kCenter, {}, Align::kCenter, {}, Align::kCenter), 0x4E, 0);
  EXPECT_EQ(console.windows_open(), 4);
  EXPECT_EQ(Shown(term), screens[4]);
  for (int i = 3; i >= 0; --i) {
    console.CloseWindow();
    // Closing the fourth window, i = 3, must give the screen with three open.
    EXPECT_EQ(Shown(term), screens[static_cast<size_t>(i)]) << "after closing window " << i + 1;
  }
}

TEST(Windows, CloseAndDropOnAnEmptyStackDoNothing) {
  FakeTerminal term;
  Console console(term);
  PaintScreen(console);
  const std::vector<Cell> start = Shown(term);
  // Closing with nothing open is allowed: there are no saved cells to put back, and the count
  // stays at 0 instead of going negative.
  console.CloseWindow();
  console.DropWindow();
  EXPECT_EQ(Shown(term), start);
  EXPECT_EQ(console.windows_open(), 0);
}

TEST(Windows, DropForgetsTheTopWindowWithoutTouchingTheScreen) {
  FakeTerminal term;
  Console console(term);
  PaintScreen(console);
  const std::vector<Cell> start = Shown(term);
  // The offsets -4 and 4 keep the windows apart: the first covers rows 6 to 10 with its shadow on
  // row 11, the second starts at row 14. Restoring the first therefore cannot touch the second.
  console.OpenWindow(1, 12, BuildFrame(1, 12, {}, Align::kCenter, {}, Align::kCenter, {}, Align::kCenter), 0x70, -4);
  console.OpenWindow(1, 20, BuildFrame(1, 20, {}, Align::kCenter, {}, Align::kCenter, {}, Align::kCenter), 0x30, 4);
  const std::vector<Cell> both = Shown(term);
  console.DropWindow();
  // Dropping gives up the saved cells but not the picture, so the window stays visible with no way
  // to restore what was under it.
  EXPECT_EQ(Shown(term), both);
  EXPECT_EQ(console.windows_open(), 1);
  console.CloseWindow();  // restores what the first window covered, nothing more
  const std::vector<Cell> now = Shown(term);
  const Placement second = Place(console, 1, 20, 4);
  for (size_t i = 0; i < now.size(); ++i) {
    const int r = static_cast<int>(i) / 80, c = static_cast<int>(i) % 80;
    // The dropped window's shadow stays along with it, so both areas keep their cells from before
    // the drop.
    const bool second_area = InWindow(second, r, c) || InShadow(second, r, c);
    EXPECT_EQ(now[i], second_area ? both[i] : start[i]) << r << "," << c;
  }
}

TEST(ShowBusy, StaysOpenAndFlushedUntilHidden) {
  FakeTerminal term;
  Console console(term);
  PaintScreen(console);
  const std::vector<Cell> start = Shown(term);
  // Counted after painting, so that the flush checked below comes from ShowBusy. No key is read
  // while the notice is up, so nothing else would bring it to the screen.
  const int flushes = term.flushes();
  ShowBusy(console);
  EXPECT_GT(term.flushes(), flushes) << "visible without a key read";
  // The content is the text plus four columns on each side, 13 + 8 = 21, and sits three rows above
  // the centre.
  const Placement p = Place(console, 1, 21, -3);
  EXPECT_EQ(p.top, 7);
  EXPECT_EQ(term.RowText(p.top + 2, p.left, 29), "  \xBA     Processing...     \xBA  ");
  EXPECT_EQ(term.At(p.top + 2, p.left + 10).attr, 0x2E);
  HideBusy(console);
  EXPECT_EQ(Shown(term), start);

  ShowBusy(console, "Writing");
  // A shorter text makes a narrower window, 7 + 8 + 8 = 23 columns, so the left edge is worked out
  // again; the height and with it the row stay the same.
  EXPECT_EQ(term.RowText(p.top + 2, console.CenterColumn(23), 23), "  \xBA     Writing     \xBA  ");
  HideBusy(console);
}

TEST(FatalError, ShowsTheMessageThenExitsAsAFailure) {
  RecordingTerminal term;
  Console console(term);
  // The box waits for a key before the program ends, so one has to be queued before the call.
  term.PushKey(' ');
  // FatalError does not return to its caller. It leaves with a ProgramExit, which CatchExit hands
  // back for checking.
  const ProgramExit exit = testing::CatchExit([&] { FatalError(console, "Read error"); });
  EXPECT_EQ(exit.code, kExitFailure);
  EXPECT_EQ(exit.message, "Read error");  // printed again once the screen is back
  EXPECT_EQ(term.beeps(), 1);
  const Placement p = Place(console, 1, 40, 0);
  EXPECT_EQ(term.at_take.at(0).RowText(p.top + 2, p.left + 19, 10), "Read error");

  // The box shows the message alone; the printed line names the file.
  term.at_take.clear();
  // The earlier snapshots were cleared, so the two Showed checks below look at this box alone.
  term.PushKey(' ');
  const ProgramExit named = testing::CatchExit([&] { FatalError(console, "Can't open file", "dir/a.bin"); });
  EXPECT_EQ(named.message, "Can't open file: dir/a.bin");
  EXPECT_EQ(named.code, kExitFailure);
  EXPECT_TRUE(term.Showed("Can't open file"));
  EXPECT_FALSE(term.Showed("a.bin"));

  // With a detail, the box says which file and why on its second line.
  term.at_take.clear();
  term.PushKey(' ');
  const ProgramExit detailed =
      testing::CatchExit([&] { FatalError(console, "Can't open file", "dir/a.bin", "dir/a.bin: Permission denied"); });
  // The detail is for the box: the printed message is the same as without it.
  EXPECT_EQ(detailed.message, "Can't open file: dir/a.bin");
  const Placement q = Place(console, 2, 40, 0);
  // The detail has 28 characters, so it starts (48 - 28) / 2 = 10 columns into the window, on the
  // row below the text.
  EXPECT_EQ(term.at_take.at(0).RowText(q.top + 3, q.left + (48 - 28) / 2, 28), "dir/a.bin: Permission denied");
}

}  // namespace
}  // namespace vorn

// The renderer, tested by effect: its bytes are fed to a small terminal model
// and the model's cells, cursor and modes are compared with the frame.
#include "term/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "term/cp437.h"
#include "term/escapes.h"
#include "vt_model.h"

namespace vorn {
namespace {

using test::ModelCell;
using test::VtModel;

// What a PC cell looks like on a terminal: the code page 437 glyph of its
// byte, colours in ANSI order (CGA blue 1 is ANSI blue 4, CGA red 4 is ANSI
// red 1, brown 6 is yellow 3, cyan 3 is 6), bright foregrounds 8..15, bit 7
// blinking.
ModelCell Expected(const Cell& cell, bool linux_console = false) {
  static constexpr int kAnsiOfCga[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const int fg = cell.attr & 0x0F;
  ModelCell m;
  m.cp = kCp437[cell.ch];
  if (linux_console && (cell.ch == 0x0B || cell.ch == 0x0C)) m.cp = 0xF000 + cell.ch;
  m.fg = fg < 8 ? kAnsiOfCga[fg] : 8 + kAnsiOfCga[fg - 8];
  m.bg = kAnsiOfCga[(cell.attr >> 4) & 7];
  m.blink = (cell.attr & 0x80) != 0;
  return m;
}

std::string Describe(const ModelCell& c) {
  return "U+" + std::to_string(static_cast<unsigned>(c.cp)) + " fg " + std::to_string(c.fg) + " bg " +
         std::to_string(c.bg) + (c.blink ? " blink" : "");
}

// What a user sees alike: a blank shows only its background (and blink).
bool LooksAlike(const ModelCell& shown, const ModelCell& want) {
  if (shown.cp == U' ' && want.cp == U' ') return shown.bg == want.bg && shown.blink == want.blink;
  return shown == want;
}

// Compares the frame's cells within rows x cols with the model.
void ExpectShows(const VtModel& model, const Frame& frame, int rows, int cols, bool linux_console = false) {
  int mismatches = 0;
  for (int r = 0; r < rows && mismatches < 5; ++r) {
    for (int c = 0; c < cols && mismatches < 5; ++c) {
      const ModelCell want = Expected(frame.at(r, c), linux_console);
      if (LooksAlike(model.at(r, c), want)) continue;
      ++mismatches;
      ADD_FAILURE() << "cell " << r << "," << c << ": shows " << Describe(model.at(r, c)) << ", want "
                    << Describe(want);
    }
  }
}

// A scroll region may stay set between frames, but only the one the
// renderer counts on (the tty's restore resets it at exit).
void ExpectNoErrors(const VtModel& model, const PenState& pen) {
  for (const std::string& e : model.errors()) ADD_FAILURE() << e;
  EXPECT_EQ(model.scrolls(), 0) << "the screen scrolled";
  if (model.scroll_region_set() || pen.margins.known()) {
    EXPECT_EQ(model.scroll_top(), pen.margins.top) << "the scroll region is not the one counted on";
    EXPECT_EQ(model.scroll_bottom(), pen.margins.bottom) << "the scroll region is not the one counted on";
  }
}

// How the terminal families the renderer must be exact on differ.
struct Family {
  const char* name;
  test::VtBehaviour behaviour;
  bool linux_console;
  bool erase_keeps_background;
};
constexpr Family kXterm{"XtermVteTmux", {true, true, false}, false, true};
constexpr Family kFamilies[] = {
    kXterm,
    {"GnuScreen", {true, false, false}, false, false},
    {"LinuxConsole", {true, true, true}, true, true},
    {"AutowrapIgnored", {true, true, false}, false, true},
    {"AutowrapOff", {false, true, false}, false, true},
};

// A terminal with what it shows, as the tty terminal keeps it.
struct Screen {
  Screen(int rows, int cols, bool autowrap = true)
      : Screen(rows, cols, Family{"", {autowrap, true, false}, false, true}) {}
  Screen(int rows, int cols, const Family& family) : shown(rows, cols), model(rows, cols, family.behaviour) {
    options.visible_rows = rows;
    options.visible_cols = cols;
    options.linux_console = family.linux_console;
    options.erase_keeps_background = family.erase_keeps_background;
  }
  std::string Render(const Frame& target, RepaintMode mode = RepaintMode::kChanges) {
    std::string out;
    RenderFrame(target, shown, mode, options, out);
    model.Feed(out);
    return out;
  }
  Frame shown;
  VtModel model;
  RenderOptions options;
};

Frame RandomFrame(std::mt19937& random, int rows, int cols) {
  Frame f(rows, cols);
  for (Cell& c : f.cells) c = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())};
  return f;
}

Frame PlainFrame(int rows, int cols, std::uint8_t ch = ' ', std::uint8_t attr = 0x1B) {
  Frame f(rows, cols);
  for (Cell& c : f.cells) c = {ch, attr};
  return f;
}

size_t Count(const std::string& haystack, std::string_view needle) {
  size_t n = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
  return n;
}

// --- whole frames and random edits ---------------------------------------------------------

// A few runs of cells, often ending in the last column or on the last row,
// in the page's attribute or any other.
void RandomRunEdits(std::mt19937& random, Frame& target) {
  for (int e = static_cast<int>(random() % 12); e > 0; --e) {
    const int row =
        random() % 3 == 0 ? target.rows - 1 : static_cast<int>(random() % static_cast<unsigned>(target.rows));
    const int length = 1 + static_cast<int>(random() % 6);
    const int col = random() % 3 == 0 ? target.cols - length
                                      : static_cast<int>(random() % static_cast<unsigned>(target.cols + 1 - length));
    const std::uint8_t attr = random() % 2 ? 0x1B : static_cast<std::uint8_t>(random());
    for (int c = col; c < col + length; ++c) target.at(row, c) = {static_cast<std::uint8_t>(random()), attr};
  }
}

class RendererWrap : public ::testing::TestWithParam<bool> {};  // the model's autowrap

TEST_P(RendererWrap, FullRepaintDrawsEveryCell) {
  std::mt19937 random(7);
  Screen s(25, 80, GetParam());
  const Frame target = RandomFrame(random, 25, 80);
  s.Render(target, RepaintMode::kFull);
  ExpectShows(s.model, target, 25, 80);
  ExpectNoErrors(s.model, s.shown.pen);
  EXPECT_FALSE(s.model.cursor_visible());
}

INSTANTIATE_TEST_SUITE_P(Autowrap, RendererWrap, ::testing::Bool(),
                         [](const auto& param_info) { return param_info.param ? "On" : "Off"; });

// --- only what changed ---------------------------------------------------------------------

TEST(RendererDiff, NothingChangedSendsNothing) {
  Screen s(25, 80);
  const Frame target = PlainFrame(25, 80);
  s.Render(target, RepaintMode::kFull);
  EXPECT_EQ(s.Render(target), "");
}

TEST(RendererDiff, OneChangedCellCostsAMoveARenditionAndAGlyph) {
  Screen s(25, 80);
  Frame target = PlainFrame(25, 80);
  s.Render(target, RepaintMode::kFull);
  target.at(12, 40) = {0xB1, 0x8F};  // a three-byte glyph, the longest rendition
  const std::string out = s.Render(target);
  // "ESC[13;41H" 10 + "ESC[0;97;40;5m" 14 + 3 bytes of UTF-8
  EXPECT_LE(out.size(), 27u) << out;
  ExpectShows(s.model, target, 25, 80);
  ExpectNoErrors(s.model, s.shown.pen);
}

TEST(RendererDiff, ChangingOnlyTheCharacterSendsNoRendition) {
  Screen s(25, 80);
  Frame target = PlainFrame(25, 80);
  s.Render(target, RepaintMode::kFull);
  target.at(3, 3).ch = 'x';
  std::string out = s.Render(target);
  // The terminal still writes in the frame's one attribute from before.
  EXPECT_EQ(out, "\x1b[4;4Hx");
  target.at(9, 9).attr = 0x4E;
  target.at(9, 10).attr = 0x4E;
  out = s.Render(target);
  EXPECT_EQ(Count(out, "m"), 1u) << out;
  target.at(0, 0).attr = 0x4E;  // the pen kept 0x4E from the last flush
  EXPECT_EQ(s.Render(target), "\x1b[H ");
  ExpectShows(s.model, target, 25, 80);
  ExpectNoErrors(s.model, s.shown.pen);
}

TEST(RendererDiff, AnUnknownPenAttributeIsSetBeforeTheFirstCell) {
  Screen s(25, 80);
  Frame target = PlainFrame(25, 80);
  s.Render(target, RepaintMode::kFull);
  s.shown.pen = {};  // after something else wrote to the terminal
  target.at(3, 3).ch = 'x';
  EXPECT_EQ(Count(s.Render(target), "m"), 1u);
  ExpectShows(s.model, target, 25, 80);
}

TEST(RendererDiff, AdjacentAndNearbyChangesShareOneMove) {
  Screen s(25, 80);
  Frame target = PlainFrame(25, 80);
  s.Render(target, RepaintMode::kFull);
  target.at(5, 10).ch = 'a';
  target.at(5, 11).ch = 'b';
  target.at(5, 13).ch = 'c';  // one unchanged cell between: rewritten, cheaper than a move
  const std::string out = s.Render(target);
  EXPECT_EQ(Count(out, "H"), 1u) << out;
  ExpectShows(s.model, target, 25, 80);
  ExpectNoErrors(s.model, s.shown.pen);
}

TEST(RendererDiff, DistantChangesAreReachedByMoves) {
  Screen s(25, 80);
  Frame target = PlainFrame(25, 80);
  s.Render(target, RepaintMode::kFull);
  target.at(5, 10).ch = 'a';
  target.at(5, 70).ch = 'b';
  target.at(20, 0).ch = 'c';
  const std::string out = s.Render(target);
  // The full repaint erased the blank rows and left the pen at the start of
  // the last: nearest first, each by its shortest move.
  EXPECT_EQ(out, "\x1b[4Ac\x1b[6;11Ha\x1b[71Gb");
  ExpectShows(s.model, target, 25, 80);
  ExpectNoErrors(s.model, s.shown.pen);
}

// --- the buffer's bytes never reach the terminal raw -----------------------------------------

TEST(RendererSafety, ControlBytesInCellsAreSentAsGlyphs) {
  std::string dangerous;
  for (int b = 0; b < 0x20; ++b) dangerous.push_back(static_cast<char>(b));
  dangerous += "\x7f\x9b\x90\x9d\x9c\x8d\xff";
  Frame target(25, 80);
  for (size_t i = 0; i < target.cells.size(); ++i) {
    target.cells[i] = {static_cast<std::uint8_t>(dangerous[i % dangerous.size()]), 0x07};
  }
  Screen s(25, 80);
  const std::string out = s.Render(target, RepaintMode::kFull);
  for (size_t i = 0; i < out.size(); ++i) {
    const auto b = static_cast<unsigned char>(out[i]);
    if (b == 0x1B) {
      ASSERT_LT(i + 1, out.size());
      EXPECT_EQ(out[i + 1], '[') << "at " << i;
    } else {
      EXPECT_GE(b, 0x20) << "raw control byte at " << i;
      EXPECT_NE(b, 0x7F) << "raw DEL at " << i;
    }
  }
  ExpectShows(s.model, target, 25, 80);
  ExpectNoErrors(s.model, s.shown.pen);  // the model also rejects C1 and bidi code points
  EXPECT_EQ(s.model.at(0, 0).cp, U' ') << "a zero byte shows as a blank";
  EXPECT_EQ(s.model.at(0, 27).cp, U'\u2190');
}

// --- the edges of the screen --------------------------------------------------------------

TEST(RendererEdges, WritingTheBottomRightCellNeverScrolls) {
  Screen s(25, 80, /*autowrap=*/true);  // even where "autowrap off" is ignored
  Frame target = PlainFrame(25, 80);
  s.Render(target, RepaintMode::kFull);
  for (int c = 0; c < 80; ++c) target.at(24, c) = {static_cast<std::uint8_t>('A' + c % 26), 0x30};
  target.at(0, 0).ch = '*';
  target.cursor = {10, 10, true, CursorShape::kInsert};
  s.Render(target);
  ExpectShows(s.model, target, 25, 80);
  ExpectNoErrors(s.model, s.shown.pen);
  EXPECT_EQ(s.model.cursor_row(), 10);
  EXPECT_EQ(s.model.cursor_col(), 10);
}

TEST(RendererEdges, ARowEndAndTheNextRowStartAreNotJoinedByWrapping) {
  Screen s(25, 80, /*autowrap=*/false);  // as we run it: a wrap would not happen
  Frame target = PlainFrame(25, 80);
  s.Render(target, RepaintMode::kFull);
  target.at(7, 79).ch = 'x';
  target.at(8, 0).ch = 'y';
  s.Render(target);
  ExpectShows(s.model, target, 25, 80);
  ExpectNoErrors(s.model, s.shown.pen);
}

TEST(RendererEdges, NothingIsDrawnBeyondASmallerTerminal) {
  Screen s(20, 70);  // the terminal shrank below the frame
  std::mt19937 random(3);
  const Frame target = RandomFrame(random, 25, 80);
  s.shown = Frame(25, 80);
  s.Render(target, RepaintMode::kFull);
  ExpectShows(s.model, target, 20, 70);
  ExpectNoErrors(s.model, s.shown.pen);  // includes "CUP outside the screen"
}

TEST(RendererEdges, ALargerTerminalIsClearedOutsideTheFrame) {
  Screen s(30, 90);
  s.model.FillAll({U'X', 1, 2, true});  // stale picture from before the resize
  std::mt19937 random(5);
  const Frame target = RandomFrame(random, 25, 80);
  s.shown = Frame(25, 80);
  s.Render(target, RepaintMode::kFull);
  ExpectShows(s.model, target, 25, 80);
  ExpectNoErrors(s.model, s.shown.pen);
  for (int r = 0; r < 30; ++r) {
    for (int c = 0; c < 90; ++c) {
      if (r < 25 && c < 80) continue;
      ASSERT_EQ(s.model.at(r, c), ModelCell{}) << r << "," << c;
    }
  }
}

// --- cursor -------------------------------------------------------------------------------

TEST(RendererCursor, PositionVisibilityAndShape) {
  Screen s(25, 80);
  Frame target = PlainFrame(25, 80);
  s.Render(target, RepaintMode::kFull);
  EXPECT_FALSE(s.model.cursor_visible());

  target.cursor = {3, 4, true, CursorShape::kInsert};
  s.Render(target);
  EXPECT_TRUE(s.model.cursor_visible());
  EXPECT_EQ(s.model.cursor_row(), 3);
  EXPECT_EQ(s.model.cursor_col(), 4);
  EXPECT_EQ(s.model.cursor_style(), 2) << "insert: steady block";

  target.cursor.shape = CursorShape::kOverwrite;
  target.cursor.col = 5;
  s.Render(target);
  EXPECT_EQ(s.model.cursor_style(), 4) << "overwrite: steady underline";
  EXPECT_EQ(s.model.cursor_col(), 5);

  target.cursor.visible = false;
  const std::string out = s.Render(target);
  EXPECT_FALSE(s.model.cursor_visible());
  EXPECT_EQ(out, "\x1b[?25l");
  ExpectNoErrors(s.model, s.shown.pen);
}

TEST(RendererCursor, DrawingLeavesAVisibleCursorWhereItBelongs) {
  Screen s(25, 80);
  Frame target = PlainFrame(25, 80);
  target.cursor = {2, 2, true, CursorShape::kOverwrite};
  s.Render(target, RepaintMode::kFull);
  target.at(20, 50).ch = 'z';
  s.Render(target);
  EXPECT_EQ(s.model.cursor_row(), 2);
  EXPECT_EQ(s.model.cursor_col(), 2);
  EXPECT_TRUE(s.model.cursor_visible());
  ExpectNoErrors(s.model, s.shown.pen);
}

TEST(RendererCursor, TypingMovesNoFurtherThanTheCursor) {
  // The line editor's case: a character at the cursor, the cursor one on.
  Screen s(25, 80);
  Frame target = PlainFrame(25, 80);
  target.cursor = {1, 10, true, CursorShape::kInsert};
  s.Render(target, RepaintMode::kFull);
  target.at(1, 10).ch = 'k';
  target.cursor.col = 11;
  const std::string out = s.Render(target);
  EXPECT_EQ(Count(out, "H"), 0u) << "the cursor is already there: " << out;
  EXPECT_EQ(s.model.cursor_col(), 11);
  ExpectShows(s.model, target, 25, 80);
}

TEST(RendererCursor, LinuxConsoleUsesItsOwnCursorSizes) {
  Screen s(25, 80);
  s.options.linux_console = true;
  Frame target = PlainFrame(25, 80);
  target.cursor = {0, 0, true, CursorShape::kInsert};
  s.Render(target, RepaintMode::kFull);
  EXPECT_EQ(s.model.linux_cursor_size(), 6);
  target.cursor.shape = CursorShape::kOverwrite;
  s.Render(target);
  EXPECT_EQ(s.model.linux_cursor_size(), 2);
  EXPECT_EQ(s.model.cursor_style(), -1) << "no DECSCUSR for the console";
  ExpectNoErrors(s.model, s.shown.pen);
}

TEST(RendererCursor, LinuxConsoleGetsTheZeroWidthGlyphsFromItsFont) {
  Screen s(25, 80);
  s.options.linux_console = true;
  Frame target = PlainFrame(25, 80);
  for (int c = 0; c < 10; ++c) target.at(4, c).ch = static_cast<std::uint8_t>(c % 2 ? 0x0B : 0x0C);
  s.Render(target, RepaintMode::kFull);
  ExpectShows(s.model, target, 25, 80, /*linux_console=*/true);
  ExpectNoErrors(s.model, s.shown.pen);
}

// --- synchronized output -------------------------------------------------------------------

TEST(RendererSync, UpdatesInSeveralPlacesAreOneSynchronizedBlock) {
  Screen s(25, 80);
  s.options.synchronized_output = true;
  Frame target = PlainFrame(25, 80);
  std::string out = s.Render(target, RepaintMode::kFull);
  EXPECT_EQ(out.rfind("\x1b[?2026h", 0), 0u) << "a full repaint is synchronized";
  EXPECT_EQ(s.model.sync_blocks(), 1);

  target.at(2, 2).ch = 'a';
  target.at(10, 60).ch = 'b';
  target.cursor = {5, 5, true, CursorShape::kInsert};
  out = s.Render(target);
  EXPECT_EQ(out.rfind("\x1b[?2026h", 0), 0u) << out;
  EXPECT_EQ(out.substr(out.size() - 8), "\x1b[?2026l") << "closed after the cursor";
  EXPECT_EQ(s.model.sync_blocks(), 2);
  EXPECT_EQ(s.model.sync_depth(), 0);
  ExpectShows(s.model, target, 25, 80);
  ExpectNoErrors(s.model, s.shown.pen);
}

TEST(RendererSync, OneRunOrACursorMoveIsNotWrapped) {
  Screen s(25, 80);
  s.options.synchronized_output = true;
  Frame target = PlainFrame(25, 80);
  s.Render(target, RepaintMode::kFull);
  target.at(2, 2).ch = 'a';
  target.at(2, 3).ch = 'b';
  EXPECT_EQ(s.Render(target).find("2026"), std::string::npos);
  target.cursor = {9, 9, true, CursorShape::kInsert};
  EXPECT_EQ(s.Render(target).find("2026"), std::string::npos);
  EXPECT_EQ(s.Render(target), "");
}

TEST(RendererSync, WithoutSupportNothingIsWrapped) {
  Screen s(25, 80);
  std::mt19937 random(1);
  EXPECT_EQ(s.Render(RandomFrame(random, 25, 80), RepaintMode::kFull).find("2026"), std::string::npos);
}

// --- attributes -----------------------------------------------------------------------------

TEST(RendererAttributes, EveryAttributeShowsItsColoursAndBlink) {
  Frame target(16, 80);
  for (int a = 0; a < 256; ++a) target.at(a / 16, (a % 16) * 2) = {'#', static_cast<std::uint8_t>(a)};
  Screen s(16, 80);
  s.Render(target, RepaintMode::kFull);
  ExpectShows(s.model, target, 16, 80);
  ExpectNoErrors(s.model, s.shown.pen);
  EXPECT_EQ(s.model.at(0x1B / 16, (0x1B % 16) * 2), (ModelCell{U'#', 14, 4, false}));  // bright cyan on blue
  EXPECT_EQ(s.model.at(0xF1 / 16, (0xF1 % 16) * 2), (ModelCell{U'#', 4, 7, true}));    // blue on grey, blinking
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// --- moving rows ----------------------------------------------------------------------------

// A page as the Hex view draws it: a status row, content rows with an
// indicator in column 0 and a highlighted field, and the key bar.
Frame HexLikePage(std::mt19937& random, int rows, int cols) {
  Frame f(rows, cols);
  for (int c = 0; c < cols; ++c) {
    f.at(0, c) = {static_cast<std::uint8_t>(c < 40 ? 'a' + c % 26 : 0xB1), 0x70};
    f.at(rows - 1, c) = {static_cast<std::uint8_t>('0' + c % 10), 0x30};
  }
  for (int r = 1; r < rows - 1; ++r) {
    f.at(r, 0) = {0xB0, 0x02};
    for (int c = 1; c < cols; ++c) {
      f.at(r, c) = {static_cast<std::uint8_t>(c < 78 ? random() : ' '), 0x1B};
    }
  }
  return f;
}

// The content rows moved up (shift > 0) or down within [top, bottom], the
// rows that come free filled anew.
void ShiftRows(std::mt19937& random, Frame& f, int top, int bottom, int shift) {
  const Frame old = f;
  for (int r = top; r <= bottom; ++r) {
    const int from = r + shift;
    for (int c = 0; c < f.cols; ++c) {
      f.at(r, c) = from >= top && from <= bottom ? old.at(from, c) : Cell{static_cast<std::uint8_t>(random()), 0x1B};
    }
  }
}

class RendererFamily : public ::testing::TestWithParam<Family> {};

TEST_P(RendererFamily, ALineScrollMovesTheRowsAndSendsLittleMore) {
  for (const auto& [rows, cols] : {std::pair{25, 80}, std::pair{43, 132}}) {
    for (const int shift : {1, -1, 3}) {
      std::mt19937 random(static_cast<unsigned>(rows + shift));
      Screen s(rows, cols, GetParam());
      Frame target = HexLikePage(random, rows, cols);
      s.Render(target, RepaintMode::kFull);
      ShiftRows(random, target, 1, rows - 2, shift);
      target.at(5, 0) = {0xDB, 0x02};  // the indicator moved on
      target.at(0, 7).ch = 'X';        // and the status line changed
      const std::string out = s.Render(target);
      ExpectShows(s.model, target, rows, cols, GetParam().linux_console);
      ExpectNoErrors(s.model, s.shown.pen);
      EXPECT_EQ(s.model.lines_moved(), std::abs(shift)) << rows << " rows, shift " << shift;
      // The new rows, and a few bytes for the move, the indicator and the status.
      EXPECT_LT(out.size(), static_cast<size_t>(std::abs(shift) * cols * 3 + 80))
          << rows << " rows, shift " << shift << ": " << out.size() << " bytes";
      if (HasFailure()) return;
    }
  }
}

// Also the plain random edits: half the rounds move no rows.
TEST_P(RendererFamily, RandomShiftsAndEditsKeepTheTerminalInStep) {
  std::mt19937 random(23);
  Screen s(25, 80, GetParam());
  Frame target = HexLikePage(random, 25, 80);
  s.Render(target, RepaintMode::kFull);
  for (int round = 0; round < 300; ++round) {
    const int top = static_cast<int>(random() % 20);
    const int bottom = top + 1 + static_cast<int>(random() % static_cast<unsigned>(24 - top));
    const int span = bottom - top;
    const int shift = (1 + static_cast<int>(random() % static_cast<unsigned>(span))) * (random() % 2 ? 1 : -1);
    if (random() % 2 != 0) ShiftRows(random, target, top, bottom, shift);
    RandomRunEdits(random, target);
    if (random() % 4 == 0) {
      target.cursor = {static_cast<int>(random() % 25), static_cast<int>(random() % 80), random() % 2 == 0,
                       random() % 2 ? CursorShape::kInsert : CursorShape::kOverwrite};
    }
    s.Render(target);
    ExpectShows(s.model, target, 25, 80, GetParam().linux_console);
    ExpectNoErrors(s.model, s.shown.pen);
    ASSERT_EQ(s.model.cursor_visible(), target.cursor.visible) << "round " << round;
    if (target.cursor.visible) {
      ASSERT_EQ(s.model.cursor_row(), target.cursor.row) << "round " << round;
      ASSERT_EQ(s.model.cursor_col(), target.cursor.col) << "round " << round;
    }
    if (HasFailure()) {
      ADD_FAILURE() << "round " << round << " band " << top << ".." << bottom << " shift " << shift;
      break;
    }
  }
}

TEST_P(RendererFamily, BlankRowEndsAreErasedWhereErasingKeepsTheColour) {
  Screen s(25, 132, GetParam());
  Frame target = PlainFrame(25, 132, ' ', 0x1B);
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 20; ++c) target.at(r, c) = {static_cast<std::uint8_t>('A' + r), 0x4E};
  }
  const std::string out = s.Render(target, RepaintMode::kFull);
  ExpectShows(s.model, target, 25, 132, GetParam().linux_console);
  ExpectNoErrors(s.model, s.shown.pen);
  EXPECT_EQ(Count(out, "\x1b[K") > 0, GetParam().erase_keeps_background) << out.size() << " bytes";
}

// The region set for one line scroll stays for the next, and the rows freed
// come blank in the row's own background where erasing keeps it, so their
// blank tails are not sent.
TEST_P(RendererFamily, ARegionKeptServesTheNextScrollToo) {
  for (const int shift : {1, -1}) {
    std::mt19937 random(31);
    Screen s(25, 80, GetParam());
    Frame target = HexLikePage(random, 25, 80);
    s.Render(target, RepaintMode::kFull);
    std::string out;
    for (int step = 0; step < 3; ++step) {
      ShiftRows(random, target, 1, 23, shift);
      const int fresh = shift > 0 ? 23 : 1;
      for (int c = 60; c < 80; ++c) target.at(fresh, c) = {' ', 0x1B};
      target.at(fresh, 0) = {0xB0, 0x02};
      out = s.Render(target);
      ExpectShows(s.model, target, 25, 80, GetParam().linux_console);
      ExpectNoErrors(s.model, s.shown.pen);
      if (HasFailure()) return;
      EXPECT_EQ(s.model.scroll_top(), 1);
      EXPECT_EQ(s.model.scroll_bottom(), 23);
    }
    EXPECT_EQ(s.model.lines_moved(), 3);
    EXPECT_EQ(Count(out, "\x1b[2;24r"), 0u) << "no new region for the same rows";
    // The twenty blanks at the end are sent only where a freed row is not
    // known to come in the row's background.
    EXPECT_EQ(Count(out, "    ") > 0, !GetParam().erase_keeps_background) << test::Escape(out);
  }
}

// A highlighted field amid plain text: sent one rendition after another,
// each rendition change is sent once.
TEST_P(RendererFamily, AHighlightAmidPlainTextCostsOneChangeEach) {
  Screen s(25, 80, GetParam());
  Frame target = PlainFrame(25, 80, 'x', 0x1B);
  s.Render(target, RepaintMode::kFull);
  for (int c = 0; c < 80; ++c) target.at(7, c).ch = static_cast<std::uint8_t>('A' + c % 10);
  for (const int c : {13, 14, 62}) target.at(7, c).attr = 0x71;
  const std::string out = s.Render(target);
  ExpectShows(s.model, target, 25, 80, GetParam().linux_console);
  ExpectNoErrors(s.model, s.shown.pen);
  EXPECT_EQ(Count(out, "m"), 1u) << test::Escape(out);
}

INSTANTIATE_TEST_SUITE_P(Terminals, RendererFamily, ::testing::ValuesIn(kFamilies),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(RendererRows, AShiftOfTheWholeScreenNeedsNoScrollRegion) {
  std::mt19937 random(4);
  Screen s(25, 80);
  Frame target = RandomFrame(random, 25, 80);
  s.Render(target, RepaintMode::kFull);
  ShiftRows(random, target, 0, 24, 2);
  const std::string out = s.Render(target);
  ExpectShows(s.model, target, 25, 80);
  ExpectNoErrors(s.model, s.shown.pen);
  EXPECT_EQ(out.find('r'), std::string::npos) << "no DECSTBM";
  EXPECT_EQ(s.model.lines_moved(), 2);
}

TEST(RendererRows, UnrelatedPagesAreNotMoved) {
  std::mt19937 random(8);
  Screen s(25, 80);
  s.Render(HexLikePage(random, 25, 80), RepaintMode::kFull);
  s.Render(HexLikePage(random, 25, 80));
  EXPECT_EQ(s.model.lines_moved(), 0);
  ExpectNoErrors(s.model, s.shown.pen);
}

TEST(RendererRows, NoRowsAreMovedWhileTheTerminalIsWiderThanTheFrame) {
  // Moved lines would take colours into the cleared area beside the frame.
  std::mt19937 random(9);
  Screen s(25, 90);
  Frame target = HexLikePage(random, 25, 80);
  s.shown = Frame(25, 80);
  s.Render(target, RepaintMode::kFull);
  ShiftRows(random, target, 1, 23, 1);
  s.Render(target);
  EXPECT_EQ(s.model.lines_moved(), 0);
  ExpectShows(s.model, target, 25, 80);
  for (int r = 0; r < 25; ++r) EXPECT_EQ(s.model.at(r, 85), ModelCell{}) << r;
}

}  // namespace
}  // namespace vorn

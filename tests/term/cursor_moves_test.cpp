// The shortest cursor moves, by their bytes and by their effect on a model
// terminal.
#include "term/cursor_moves.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "term/escapes.h"
#include "vt_model.h"

namespace vorn {
namespace {

TEST(CursorMove, TheShortestFormForEachKindOfStep) {
  const struct {
    int from_row, from_col, row, col;
    const char* bytes;
  } cases[] = {
      {kPositionUnknown, kPositionUnknown, 0, 0, "\x1b[H"},
      {kPositionUnknown, kPositionUnknown, 0, 35, "\x1b[;36H"},
      {kPositionUnknown, kPositionUnknown, 9, 0, "\x1b[10H"},
      {kPositionUnknown, kPositionUnknown, 9, 9, "\x1b[10;10H"},
      {5, 5, 5, 5, ""},
      {5, 40, 5, 0, "\r"},
      {5, 40, 5, 38, "\b\b"},
      {5, 40, 5, 35, "\x1b[5D"},
      {5, 40, 5, 41, "\x1b[C"},
      {5, 40, 5, 70, "\x1b[71G"},
      {5, 40, 6, 40, "\x1b[B"},
      {5, 40, 4, 40, "\x1b[A"},
      {5, 40, 6, 13, "\n\x1b[14G"},  // LF, then an absolute column
      {5, 40, 6, 0, "\n\r"},
      {5, 64, 4, 62, "\x1b[A\b\b"},
      {20, 5, 0, 35, "\x1b[;36H"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(test::Escape(CursorMove(c.from_row, c.from_col, c.row, c.col, 24).view()), test::Escape(c.bytes))
        << c.from_row << "," << c.from_col << " -> " << c.row << "," << c.col;
  }
}

// From anywhere to anywhere, the cursor lands where asked, nothing scrolls,
// and no move is longer than the absolute one.
TEST(CursorMove, EveryMoveLandsAndNeverScrolls) {
  std::mt19937 random(2);
  for (int i = 0; i < 20000; ++i) {
    const int rows = 21 + static_cast<int>(random() % 56), cols = 80 + static_cast<int>(random() % 53);
    const int fr = static_cast<int>(random() % rows), fc = static_cast<int>(random() % cols);
    const int r = random() % 4 ? static_cast<int>(random() % rows) : rows - 1;
    const int c = static_cast<int>(random() % cols);
    test::VtModel model(rows, cols, false);
    const ShortSequence start = CursorMove(kPositionUnknown, kPositionUnknown, fr, fc, rows - 1);
    const ShortSequence move = CursorMove(fr, fc, r, c, rows - 1);
    model.Feed(std::string(start.view()) + std::string(move.view()));
    ASSERT_EQ(model.cursor_row(), r) << test::Escape(move.view());
    ASSERT_EQ(model.cursor_col(), c) << test::Escape(move.view());
    ASSERT_EQ(model.scrolls(), 0);
    ASSERT_TRUE(model.errors().empty()) << model.errors().front();
    ASSERT_LE(move.length, CursorMove(kPositionUnknown, kPositionUnknown, r, c, rows - 1).length);
  }
}

// With a scroll region set, no relative move up or down crosses a margin
// (CUD and LF stop or scroll there); with it unknown, rows change only by
// absolute moves.
TEST(CursorMove, MarginsAreNeverCrossedByRelativeMoves) {
  const struct {
    int from_row, from_col, row, col, top, bottom;
    const char* bytes;
  } cases[] = {
      {21, 0, 22, 0, 1, 22, "\n\r"},      // down onto the bottom margin
      {22, 0, 23, 0, 1, 22, "\x1b[24H"},  // off it: a line feed would scroll
      {22, 5, 23, 5, 1, 22, "\x1b[24d"},
      {2, 5, 1, 5, 1, 22, "\x1b[A"},    // up onto the top margin
      {1, 5, 0, 5, 1, 22, "\x1b[d"},    // over it
      {0, 5, 2, 5, 1, 22, "\x1b[2B"},   // into the region from above
      {23, 5, 24, 5, 1, 22, "\x1b[B"},  // below the region
      {5, 5, 6, 5, kPositionUnknown, kPositionUnknown, "\x1b[7d"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(test::Escape(CursorMove(c.from_row, c.from_col, c.row, c.col, ScrollMargins{c.top, c.bottom}).view()),
              test::Escape(c.bytes))
        << c.from_row << "," << c.from_col << " -> " << c.row << "," << c.col << " in " << c.top << ".." << c.bottom;
  }
}

// Inside any region, from anywhere to anywhere: the cursor lands, and no
// line of the region moves.
TEST(CursorMove, EveryMoveLandsWithARegionSet) {
  std::mt19937 random(3);
  for (int i = 0; i < 20000; ++i) {
    const int rows = 21 + static_cast<int>(random() % 56), cols = 80;
    const int top = static_cast<int>(random() % static_cast<unsigned>(rows - 1));
    const int bottom = top + 1 + static_cast<int>(random() % static_cast<unsigned>(rows - 1 - top));
    const int fr = static_cast<int>(random() % rows), fc = static_cast<int>(random() % cols);
    const int r = random() % 3 ? static_cast<int>(random() % rows) : (random() % 2 ? bottom : top);
    const int c = static_cast<int>(random() % cols);
    test::VtModel model(rows, cols, false);
    std::string region = "\x1b[" + std::to_string(top + 1) + ";" + std::to_string(bottom + 1) + "r";
    const ShortSequence start = CursorMove(kPositionUnknown, kPositionUnknown, fr, fc, ScrollMargins{top, bottom});
    const ShortSequence move = CursorMove(fr, fc, r, c, ScrollMargins{top, bottom});
    model.Feed(region + std::string(start.view()) + std::string(move.view()));
    ASSERT_EQ(model.cursor_row(), r) << test::Escape(move.view()) << " in " << top << ".." << bottom;
    ASSERT_EQ(model.cursor_col(), c) << test::Escape(move.view());
    ASSERT_EQ(model.lines_moved(), 0) << test::Escape(move.view());
    ASSERT_TRUE(model.errors().empty()) << model.errors().front();
  }
}

}  // namespace
}  // namespace vorn

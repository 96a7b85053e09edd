// The small text and buffer helpers.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/strings.h"

namespace vorn {
namespace {

// Checks the text and buffer helpers on small inputs, with empty text, blanks only and counts of
// zero or less among the edge cases. SqueezeBlanks and SwapBytes work in place, so their tests
// look at the arguments afterwards; the other helpers are judged by what they return.
TEST(TrimLine, RemovesLineEndAndSurroundingWhiteSpace) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"  abc  \n", "abc"},
      {"\n", ""},
      {"", ""},
      {"   ", ""},
      {"\t key = 1 \r\n", "key = 1"},
      {"a\n\n", "a"},  // one line feed, then white space including the other
      {"x\n y", "x\n y"},
      {"\v\fword\t", "word"},
  };
  for (const Case& c : cases) EXPECT_EQ(TrimLine(c.in), c.out) << '"' << c.in << '"';
}

// Only spaces are squeezed: a run at either end shrinks to one but is not removed, and two tabs
// stay two.
TEST(SqueezeBlanks, LeavesOneBlankPerRun) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      // clang-format off
      {"mov  ax,   bx", "mov ax, bx"},
      {"  lead and trail   ", " lead and trail "},
      {"none", "none"},
      {"", ""},
      // clang-format on
      {"tab\t\tstays", "tab\t\tstays"},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    EXPECT_EQ(&SqueezeBlanks(text), &text) << "in place";
    EXPECT_EQ(text, c.out) << '"' << c.in << '"';
  }
}

// Unlike SqueezeBlanks, this counts tabs and line ends as blanks too.
TEST(SkipBlanks, StopsAtTheFirstNonWhiteSpace) {
  EXPECT_EQ(SkipBlanks(" \t\r\n\v\fx y"), "x y");
  EXPECT_EQ(SkipBlanks("   "), "");
  EXPECT_EQ(SkipBlanks("z"), "z");
}

TEST(MaxLength, OfAListOfTexts) {
  const std::array<std::string_view, 3> texts = {"F1: Text", "F2: Hex", "F3: Decode"};
  EXPECT_EQ(MaxLength(texts), 10u);
  EXPECT_EQ(MaxLength({}), 0u);
}

TEST(SwapBytes, ExchangesCountBytes) {
  std::uint8_t a[4] = {1, 2, 3, 4}, b[4] = {9, 8, 7, 6};
  SwapBytes(a, b, 3);
  // With a count of 3 the fourth bytes, 4 and 6, stay where they were.
  EXPECT_EQ((std::array<int, 4>{a[0], a[1], a[2], a[3]}), (std::array<int, 4>{9, 8, 7, 4}));
  EXPECT_EQ((std::array<int, 4>{b[0], b[1], b[2], b[3]}), (std::array<int, 4>{1, 2, 3, 6}));
  // A zero or negative count exchanges nothing, so a[0] is still 9.
  SwapBytes(a, b, 0);
  SwapBytes(a, b, -5);
  EXPECT_EQ(a[0], 9);
}

}  // namespace
}  // namespace vorn

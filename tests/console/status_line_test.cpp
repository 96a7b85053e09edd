// The status line's state field and the position indicator.
#include "console/status_line.h"
#include "console_fixture.h"

namespace vorn {
namespace {

using testing::Repeat;

struct IndicatorCase {
  int line;
  char setting;
  int rows;
  std::uint32_t offset, length;
  int dark_rows;        // bar settings: rows 0 .. dark_rows - 1 dark
  const char* percent;  // "P": the first four cells of the status line
};

// setting, rows, offset, length | dark rows or percent text
constexpr IndicatorCase kIndicators[] = {
    {__LINE__, 'L', 25, 499, 1000, 12, nullptr},  // 50 %
    {__LINE__, 'R', 25, 499, 1000, 12, nullptr},
    {__LINE__, 'L', 25, 999, 1000, 25, nullptr},         // the last byte: all dark
    {__LINE__, 'L', 25, 5000, 1000, 25, nullptr},        // beyond the end
    {__LINE__, 'L', 25, 0xFFFFFFFF, 1000, 25, nullptr},  // "end of file"
    {__LINE__, 'L', 25, 0, 1000, 0, nullptr},            // 0 %: rows * 0 / 100
    {__LINE__, 'L', 25, 0, 0, 0, nullptr},               // empty file: all light
    {__LINE__, 'L', 25, 123, 0, 0, nullptr},
    {__LINE__, 'L', 50, 2'000'000'000, 4'000'000'000, 25, nullptr},  // no 32-bit overflow
    {__LINE__, 'L', 21, 99, 1000, 2, nullptr},                       // 10 % of 21 rows
    {__LINE__, 'P', 25, 499, 1000, 0, " 50%"},
    {__LINE__, 'P', 25, 0, 0, 0, "  0%"},
    {__LINE__, 'P', 25, 999, 1000, 0, "100%"},
    {__LINE__, 'P', 25, 0xFFFFFFFF, 0xFFFFFFFF, 0, "100%"},
    {__LINE__, 'P', 25, 0x7FFFFFFF, 0xFFFFFFFF, 0, " 50%"},
};

class Indicator : public ::testing::TestWithParam<IndicatorCase> {};

TEST_P(Indicator, DrawsTheBarOrThePercentage) {
  const IndicatorCase& c = GetParam();
  SCOPED_TRACE(::testing::Message() << __FILE__ << ":" << c.line);
  FakeTerminal term(c.rows, 80);
  Console console(term);
  console.SetIndicator(c.setting);
  DrawIndicator(console, c.offset, c.length);
  if (c.percent != nullptr) {
    EXPECT_EQ(term.RowText(0, 0, 5), std::string(c.percent) + " ");
    for (int col = 0; col < 4; ++col) EXPECT_EQ(term.At(0, col).attr, 0x70);
    EXPECT_EQ(term.At(0, 4).attr, 0x07) << "only four cells";
    for (int r = 1; r < c.rows; ++r) {
      EXPECT_EQ(term.At(r, 0), (Cell{})) << "no bar, row " << r;
      EXPECT_EQ(term.At(r, 79), (Cell{})) << "no bar, row " << r;
    }
    return;
  }
  const int bar = c.setting == 'L' ? 0 : 79, other = c.setting == 'L' ? 79 : 0;
  for (int r = 0; r < c.rows; ++r) {
    const std::uint8_t want = r < c.dark_rows ? 0xB2 : 0xB0;
    EXPECT_EQ(term.At(r, bar), (Cell{want, 0x02})) << "row " << r;
    EXPECT_EQ(term.At(r, other), (Cell{})) << "row " << r;
  }
}

INSTANTIATE_TEST_SUITE_P(Console, Indicator, ::testing::ValuesIn(kIndicators));

TEST(DrawStatus, LaysOutTheStateField) {
  struct Case {
    StatusFields fields;
    std::string_view want;  // columns 19 .. 59
  };
  const Case cases[] = {
      {{'W', true, 0x1234ABCD, "12", "<Editor>", 123456}, "W        *1234ABCD  12 <Editor>   123456 "},
      {{'R', false, 0, "", "12345678", 0}, "R         00000000     12345678        0 "},
      {{'U', false, 0xFFFFFFFF, "999", "        ", 999999999u},  // nine digits fill cell 59
       "U         FFFFFFFF 999          999999999"},
      // Ten digits: a blank cell of the short text gives way, "*" and offset stay.
      {{'R', false, 0xFFFFFFFE, "", "--------", 4294967295u}, "R         FFFFFFFE    -------- 4294967295"},
      {{'W', true, 0x10, "16", "<Editor>", 1000000000u}, "W        *00000010 16 <Editor> 1000000000"},
      // No blank in it: it keeps the blanks around it, and the last blank
      // behind the state letter gives way.
      {{'U', true, 0, "123", "--------", 1000000000u}, "U       *00000000 123 -------- 1000000000"},
      {{'R', false, 0x3FFFE567, "217", "--------", 4294967295u}, "R        3FFFE567 217 -------- 4294967295"},
  };
  for (const Case& c : cases) {
    FakeTerminal term;
    Console console(term);
    console.FillCells(0, 0, 80, '#', 0x07);
    DrawStatus(console, c.fields);
    EXPECT_EQ(term.RowText(0, 18, 43), "#" + std::string(c.want) + "#");
    for (int col = 19; col < 60; ++col) EXPECT_EQ(term.At(0, col).attr, 0x70) << col;
    EXPECT_EQ(term.At(0, 18).attr, 0x07);
    EXPECT_EQ(term.At(0, 60).attr, 0x07);
  }
}

TEST(PutStatus, ClearsTheFieldToItsWidth) {
  FakeTerminal term;
  Console console(term);
  console.FillCells(0, 0, 80, '#', 0x07);
  PutStatus(console, 5, 13, "HELLO.EXE");
  EXPECT_EQ(term.RowText(0, 4, 15), "#HELLO.EXE    #");
  PutStatus(console, 5, 4, "LONGER");
  EXPECT_EQ(term.RowText(0, 4, 15), "#LONGO.EXE    #") << "cut at the width, the rest kept";
  EXPECT_EQ(term.At(0, 5).attr, 0x70);
}

}  // namespace
}  // namespace vorn

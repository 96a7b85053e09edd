// Cutting the file into the Text view's lines, and stepping back through them.
#include "views/text_format.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_table.h"
#include "views/file_window.h"
#include "views/text_defaults.h"
#include "views/text_scan.h"

namespace vorn {
namespace {

using namespace std::string_literals;

constexpr int kRows = 23;          // a 25-row screen
constexpr int kContentWidth = 79;  // 80 columns, indicator on the left

TextSettings Settings(LineFeedKind kind, bool wrap = false, bool tabs = false) {
  TextSettings s;
  s.line_feed = kind;
  s.wrap = wrap;
  s.tabs = tabs;
  s.line_width = wrap ? kContentWidth : kUnwrappedLineWidth;
  return s;
}

// Row r of the page without its trailing blanks.
std::string RowText(const TextPage& page, int r) {
  const auto row = page.Row(r);
  std::string text(row.begin(), row.end());
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

struct PageCase {
  int line;
  LineFeedKind kind;
  bool wrap, tabs;
  std::string bytes;
  std::vector<std::string> rows;  // the first rows; the rest are blank
  std::uint32_t second_line, page_end;
};

const std::string k79(79, 'w'), k80(80, 'w');

const PageCase kPageCases[] = {
    // A lone CR and a lone LF are ordinary characters with CR/LF.
    {__LINE__, LineFeedKind::kCrLf, false, false, "ab\r\ncd\re\nf", {"ab", "cd\re\nf"}, 4, 10},
    // With LF the CR of each pair shows at the end of its line.
    {__LINE__, LineFeedKind::kLf, false, false, "ab\r\ncd\r\n", {"ab\r", "cd\r", ""}, 4, 8},
    {__LINE__, LineFeedKind::kCr, false, false, "ab\rcd\r\nef", {"ab", "cd", "\nef"}, 3, 9},
    {__LINE__, LineFeedKind::kNull, false, false, "one\0two\0three"s, {"one", "two", "three"}, 4, 13},
    // A CR as the last byte starts no CR/LF: its LF would lie past the end.
    {__LINE__, LineFeedKind::kCrLf, false, false, "ab\r", {"ab\r"}, 3, 3},
    // Tabs on: the next character goes to the next multiple of 8.
    {__LINE__, LineFeedKind::kCrLf, false, true, "a\tb", {"a       b"}, 3, 3},
    {__LINE__, LineFeedKind::kCrLf, false, true, "abcdefg\tb", {"abcdefg b"}, 9, 9},
    {__LINE__, LineFeedKind::kCrLf, false, true, "abcdefgh\tb", {"abcdefgh        b"}, 10, 10},
    // Tabs off: the tab is a character like any other.
    {__LINE__, LineFeedKind::kCrLf, false, false, "a\tb", {"a\tb"}, 3, 3},
    // Wrapping at 79: a line of exactly 79 takes its line end with it; one of
    // 80 leaves one character and the line end for the next row.
    {__LINE__, LineFeedKind::kCrLf, true, false, k79 + "\r\nz", {k79, "z"}, 81, 82},
    {__LINE__, LineFeedKind::kCrLf, true, false, k80 + "\r\nz", {k79, "w", "z"}, 79, 83},
};

TEST(FormatPage, LineEndsTabsAndWrapping) {
  test::ForEachRow(__FILE__, kPageCases, [](const PageCase& c) {
    const FileBuffer buffer = test::WindowOf(c.bytes);
    const TextSettings settings = Settings(c.kind, c.wrap, c.tabs);
    TextPage page(kRows);
    FoundPlace found;
    FormatPage({buffer, settings}, 0, page, found);
    for (int r = 0; r < kRows; ++r) {
      EXPECT_EQ(RowText(page, r), r < static_cast<int>(c.rows.size()) ? c.rows[static_cast<size_t>(r)] : "")
          << "row " << r;
    }
    EXPECT_EQ(page.second_line, c.second_line);
    EXPECT_EQ(page.page_end, c.page_end);
  });
}

TEST(FormatPage, LongLinesWrapOrContinueAtTheCut) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes.push_back(static_cast<char>('a' + i % 26));
  const FileBuffer buffer = test::WindowOf(bytes);
  TextPage page(kRows);
  FoundPlace found;

  const TextSettings wrapped = Settings(LineFeedKind::kCrLf, true);
  FormatPage({buffer, wrapped}, 0, page, found);
  for (int r = 0; r <= 12; ++r) EXPECT_EQ(RowText(page, r), bytes.substr(static_cast<size_t>(r) * 79, 79)) << r;
  EXPECT_EQ(page.second_line, 79u);
  EXPECT_EQ(page.page_end, 1000u);

  // Unwrapped, a line keeps 296 characters and goes on with the 297th.
  const FileBuffer long_line = test::WindowOf(bytes.substr(0, 400));
  const TextSettings unwrapped = Settings(LineFeedKind::kCrLf);
  FormatPage({long_line, unwrapped}, 0, page, found);
  EXPECT_EQ(RowText(page, 0), bytes.substr(0, 296));
  EXPECT_EQ(RowText(page, 1), bytes.substr(296, 104));
  EXPECT_EQ(page.second_line, 296u);
}

TEST(FormatPage, RecordsWhereTheFoundOffsetLands) {
  const FileBuffer buffer = test::WindowOf("abc\r\n\tdef");
  const TextSettings settings = Settings(LineFeedKind::kCrLf, false, true);
  TextPage page(kRows);
  FoundPlace found{.offset = 6};  // the d after the tab
  FormatPage({buffer, settings}, 0, page, found);
  EXPECT_EQ(found.row, 1);
  EXPECT_EQ(found.column, 8);
  // A found line end is never shown, but its place behind the line is.
  for (std::uint32_t offset : {3u, 4u}) {
    found.offset = offset;
    FormatPage({buffer, settings}, 0, page, found);
    EXPECT_EQ(found.row, 0);
    EXPECT_EQ(found.column, 3);
  }
  found.offset = 5;
  FormatPage({buffer, settings}, 0, page, found);
  EXPECT_EQ(found.row, 1);
  EXPECT_EQ(found.column, 0);
}

TEST(RightmostColumn, BringsTheLongestLineToTheEdge) {
  struct Case {
    int line;
    int longest;
    bool wrap;
    int want;
  };
  const Case cases[] = {
      // clang-format off
      {__LINE__, 79, false, 0},  {__LINE__, 80, false, 1}, {__LINE__, 120, false, 41},
      // clang-format on
      {__LINE__, 296, false, 217},
      {__LINE__, 120, true, 0},
  };
  test::ForEachRow(__FILE__, cases, [](const Case& c) {
    const std::string bytes = std::string(50, 's') + "\r\n" + std::string(static_cast<size_t>(c.longest), 'l');
    const FileBuffer buffer = test::WindowOf(bytes);
    const TextSettings settings = Settings(LineFeedKind::kCrLf, c.wrap);
    TextPage page(kRows);
    FoundPlace found;
    FormatPage({buffer, settings}, 0, page, found);
    EXPECT_EQ(RightmostColumn(page, settings, kContentWidth), c.want);
  });
}

// "abc\r\ndefgh\r\nij": lines start at 0, 5 and 12.
TEST(TextScan, LineStartsAndPreviousLines) {
  const FileBuffer buffer = test::WindowOf("abc\r\ndefgh\r\nij");
  const TextSettings settings = Settings(LineFeedKind::kCrLf);
  const TextSource source{buffer, settings};
  struct Case {
    int line;
    std::uint32_t (*step)(const TextSource&, std::uint32_t);
    std::uint32_t from, want;
  };
  const Case cases[] = {
      {__LINE__, LineStart, 7, 5},
      {__LINE__, LineStart, 5, 5},
      {__LINE__, LineStart, 2, 0},  // the window's top is a line start
      {__LINE__, LineStart, 13, 12},
      // A line end belongs to the line it ends, both of its bytes.
      {__LINE__, LineStart, 3, 0},
      {__LINE__, LineStart, 4, 0},
      {__LINE__, LineStart, 10, 5},
      {__LINE__, LineStart, 11, 5},
      {__LINE__, PrevLine, 12, 5},
      {__LINE__, PrevLine, 5, 0},
      {__LINE__, PrevLine, 0, 0},
      {__LINE__, PrevLine, 14, 12},  // from behind the last byte
  };
  test::ForEachRow(__FILE__, cases, [&](const Case& c) { EXPECT_EQ(c.step(source, c.from), c.want); });
}

TEST(TextScan, LongLinesStepBackByTheLineWidth) {
  const FileBuffer buffer = test::WindowOf(std::string(1000, 'x'));
  const TextSettings wrapped = Settings(LineFeedKind::kCrLf, true);
  EXPECT_EQ(PrevLine({buffer, wrapped}, 158), 79u);
  EXPECT_EQ(PrevLine({buffer, wrapped}, 79), 0u);
  EXPECT_EQ(PrevPage({buffer, wrapped}, 948, kRows), 0u);
  // A line start further back than the line width is not looked for: the page starts at o.
  const TextSettings unwrapped = Settings(LineFeedKind::kCrLf);
  EXPECT_EQ(LineStart({buffer, unwrapped}, 350), 350u);
  EXPECT_EQ(LineStart({buffer, unwrapped}, 295), 0u);  // the top is within reach
}

TEST(TextScan, BytesOutsideTheWindowStartNoLineEnd) {
  // A window from offset 4 of "ab\r\ncd": the pair before it is out of sight.
  FileBuffer buffer = test::WindowOf("cd");
  buffer.top = 4;
  buffer.bottom = buffer.length = 6;
  const TextSettings settings = Settings(LineFeedKind::kCrLf);
  const TextSource source{buffer, settings};
  EXPECT_FALSE(IsLineEnd(source, 2));
  EXPECT_EQ(PrevLine(source, 4), 4u);
}

TEST(ApplyTextDefaults, AutomaticByTheFirstBytesOrAsTheSettingsSay) {
  struct Case {
    int line;
    std::string bytes;
    char wrap_default, tab_default;
    bool want_wrap, want_tabs;
  };
  const std::string text(6000, 't');
  std::string control_in_sample = text, control_after_sample = text;
  control_in_sample[5119] = 7;
  control_after_sample[5120] = 7;
  const Case cases[] = {
      {__LINE__, text, 'A', 'A', false, true},
      // clang-format off
      {__LINE__, "ab\x07" "c", 'A', 'A', true, false},  // 7 is below 8
      {__LINE__, "ab\x08" "c", 'A', 'A', false, true},  // 8 is not
      // clang-format on
      {__LINE__, control_in_sample, 'A', 'A', true, false},
      {__LINE__, control_after_sample, 'A', 'A', false, true},
      {__LINE__, "", 'A', 'A', false, true},  // an empty file looks like text
      {__LINE__, text, 'Y', 'N', true, false},
      {__LINE__, "\x01", 'N', 'Y', false, true},
  };
  test::ForEachRow(__FILE__, cases, [](const Case& c) {
    const FileBuffer buffer = test::WindowOf(c.bytes);
    TextSettings settings;
    settings.wrap_default = c.wrap_default;
    settings.tab_default = c.tab_default;
    ApplyTextDefaults(settings, buffer, kContentWidth);
    EXPECT_EQ(settings.wrap, c.want_wrap);
    EXPECT_EQ(settings.tabs, c.want_tabs);
    EXPECT_EQ(settings.line_width, c.want_wrap ? kContentWidth : kUnwrappedLineWidth);
  });
}

TEST(ApplyTextDefaults, LineEndKindAsTheSettingsSayOrByTheFirstLineEnd) {
  struct Case {
    int line;
    std::string bytes;
    char line_end_default;
    LineFeedKind before, want;
  };
  using K = LineFeedKind;
  const std::string long_line = std::string(kBufferSize - 1, 'x') + "\r";  // the window ends on the CR
  const Case cases[] = {
      {__LINE__, "one\ntwo\r\n", 'A', K::kCrLf, K::kLf},
      {__LINE__, "one\r\ntwo\n", 'A', K::kLf, K::kCrLf},
      {__LINE__, "one\rtwo\r\n", 'A', K::kCrLf, K::kCr},
      {__LINE__, std::string("one\0two\n", 8), 'A', K::kCrLf, K::kNull},
      {__LINE__, "no line end at all", 'A', K::kLf, K::kCrLf},
      {__LINE__, "", 'A', K::kCr, K::kCrLf},
      {__LINE__, "one\r", 'A', K::kCrLf, K::kCr},  // a CR as the last byte
      {__LINE__, long_line, 'A', K::kCrLf, K::kCr},
      {__LINE__, "one\r\ntwo", '2', K::kCrLf, K::kLf},  // a fixed kind, whatever the file holds
      {__LINE__, "one\ntwo", '0', K::kNull, K::kCrLf},
      {__LINE__, "one\ntwo", '3', K::kCrLf, K::kNull},
      {__LINE__, "one\ntwo", 0, K::kCr, K::kCr},  // no default: the kind stays
      {__LINE__, "one\ntwo", 0, K::kCrLf, K::kCrLf},
  };
  test::ForEachRow(__FILE__, cases, [](const Case& c) {
    const FileBuffer buffer = test::WindowOf(c.bytes);
    TextSettings settings;
    settings.line_feed = c.before;
    settings.line_end_default = c.line_end_default;
    ApplyTextDefaults(settings, buffer, kContentWidth);
    EXPECT_EQ(settings.line_feed, c.want);
  });
}

}  // namespace
}  // namespace vorn

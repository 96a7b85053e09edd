// The Text view's lines on files larger than the window, against a plain
// model that cuts the whole file into lines: the line that holds an offset,
// the last page, a found line end and a file cut shorter.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <cstdio>
#include <string>
#include <vector>

#include "support/case_table.h"
#include "views/search_fixture.h"
#include "views/text_scan.h"
#include "views/text_view.h"

namespace vorn {
namespace {

using testing::Snapshot;

constexpr int kLeft = 1, kWidth = 79, kRows = 23;
constexpr std::uint8_t kCurrent = 0x71;

// The model: the offsets where lines start. A line runs from its start
// through the line end that closes it; behind a line end at the end of the
// file an empty line starts at the length.
std::vector<std::uint32_t> ModelLineStarts(const std::string& bytes, const std::string& line_end) {
  std::vector<std::uint32_t> starts{0};
  for (std::size_t at = bytes.find(line_end); at != std::string::npos; at = bytes.find(line_end, at)) {
    at += line_end.size();
    starts.push_back(static_cast<std::uint32_t>(at));
  }
  return starts;
}

std::uint32_t ModelLineStart(const std::vector<std::uint32_t>& starts, std::uint32_t o) {
  std::uint32_t start = 0;
  for (std::uint32_t s : starts) {
    if (s > o) break;
    start = s;
  }
  return start;
}

// Lines of 0 to 150 characters, each closed by line_end, to beyond 120,000
// bytes: the file spans the 48 KB window more than twice.
std::string ManyLines(const std::string& line_end, char fill) {
  std::string text;
  for (unsigned i = 0; text.size() < 120'000; ++i) text += std::string((i * 37) % 151, fill) + line_end;
  return text;
}

std::string Letters(int count, int from = 0) {
  std::string s;
  for (int i = from; i < from + count; ++i) s.push_back(static_cast<char>('a' + i % 26));
  return s;
}

class TextLines : public test::SearchFixture {
 protected:
  void Settings(bool wrap, LineFeedKind kind = LineFeedKind::kCrLf) {
    state.text.wrap = wrap;
    state.text.tabs = false;
    state.text.line_width = wrap ? kWidth : kUnwrappedLineWidth;
    state.text.line_feed = kind;
  }
  ViewMode Run(const std::vector<KeyCode>& keys) {
    terminal.PushKeys(keys);
    terminal.PushKey(key::kF10);
    const ViewMode next = TextView(console, ViewPartsOf(state));
    EXPECT_EQ(terminal.KeysLeft(), 0u) << "keys left unread";
    return next;
  }
  std::string Row(const Snapshot& s, int r) const { return s.RowText(r, kLeft, kWidth); }
};

// Every byte of every line end, and the bytes on either side of it, gives the
// start of the line the model puts it in, wherever the window lies.
TEST_F(TextLines, LineStartIsTheModelsLineOfEveryOffset) {
  struct Kind {
    LineFeedKind kind;
    std::string line_end;
    char fill;
  };
  const Kind kinds[] = {{LineFeedKind::kCrLf, "\r\n", 'c'},
                        {LineFeedKind::kLf, "\n", '\r'},
                        {LineFeedKind::kNull, std::string(1, '\0'), 'n'}};
  for (const Kind& k : kinds) {
    const std::string bytes = ManyLines(k.line_end, k.fill);
    OpenBytes(bytes);
    Settings(false, k.kind);
    const std::vector<std::uint32_t> starts = ModelLineStarts(bytes, k.line_end);
    const TextSource source{state.files.buffer, state.text};
    int checked = 0;
    for (std::size_t i = 1; i < starts.size(); ++i) {
      const std::uint32_t before = static_cast<std::uint32_t>(k.line_end.size()) + 1;
      for (std::uint32_t o = starts[i] > before ? starts[i] - before : 0; o <= starts[i]; ++o) {
        EnsureRangeOrExit(console, state.files, o, kUnwrappedLineWidth, o);
        ASSERT_EQ(LineStart(source, o), ModelLineStart(starts, o)) << "offset " << o << " kind " << int(k.kind);
        ++checked;
      }
    }
    EXPECT_GT(checked, 2000);
    EXPECT_GT(state.files.buffer.top, 0u);  // the window went past its first place
  }
}

// The Text view entered on a line end (Goto in the Hex view, then Enter)
// starts with the line that the line end closes.
TEST_F(TextLines, EnteredOnALineEndShowsTheLineItCloses) {
  const std::string bytes = ManyLines("\r\n", 'c');
  const std::vector<std::uint32_t> starts = ModelLineStarts(bytes, "\r\n");
  OpenBytes(bytes);
  Settings(false);
  const std::uint32_t line = starts[700], next = starts[701];
  ASSERT_GT(next, 49'152u);
  for (std::uint32_t o : {next - 2, next - 1}) {
    state.positions.current_offset = o;
    Run({});
    EXPECT_EQ(state.positions.frame, line) << o;
  }
}

// A match on the CR/LF: the page starts with the line it closes, and the
// match is coloured behind the line's last character.
TEST_F(TextLines, FoundLineEndIsShownBehindItsLine) {
  std::string bytes;
  while (bytes.size() < 60'000) bytes += std::string(40, '.') + " ";
  bytes += "the end\r\nafter";
  OpenBytes(bytes);
  Settings(true);
  state.positions.current_offset = 50'000;
  Run({key::kF7, key::kDown, '0', 'D', '0', 'A', key::kEnter});
  const std::uint32_t cr = static_cast<std::uint32_t>(bytes.find('\r'));
  EXPECT_EQ(state.positions.current_offset, cr);
  const Snapshot& s = Last();
  // The line is too long to find its start: the page starts at the line end,
  // its first row empty and the match coloured there.
  EXPECT_EQ(state.positions.frame, cr);
  EXPECT_EQ(Row(s, 1), std::string(kWidth, ' '));
  EXPECT_EQ(s.At(1, kLeft).attr, kCurrent);
  EXPECT_EQ(s.At(1, kLeft + 1).attr, kCurrent);
  EXPECT_NE(s.At(1, kLeft + 2).attr, kCurrent);
  EXPECT_EQ(Row(s, 2).substr(0, 5), "after");
}

TEST_F(TextLines, FoundLineEndOnAShortLine) {
  std::string bytes = ManyLines("\r\n", 'c');
  const std::vector<std::uint32_t> starts = ModelLineStarts(bytes, "\r\n");
  std::size_t i = 0;
  while (starts[i] < 60'000 || starts[i + 1] - starts[i] < 12 || starts[i + 1] - starts[i] > 70) ++i;
  bytes.replace(starts[i] + 2, 4, "wxyz");
  OpenBytes(bytes);
  Settings(false);
  Run({key::kF7, 'w', 'x', 'y', 'z', key::kEnter, key::kF7, key::kDown, '0', 'D', '0', 'A', key::kEnter});
  const std::uint32_t cr = starts[i + 1] - 2;
  EXPECT_EQ(state.positions.current_offset, cr);
  EXPECT_EQ(state.positions.frame, ModelLineStart(starts, cr));
  const Snapshot& s = Last();
  const int column = static_cast<int>(cr - state.positions.frame);
  ASSERT_LT(column + 1, kWidth);
  EXPECT_EQ(s.At(1, kLeft + column - 1).attr, 0x1B);
  EXPECT_EQ(s.At(1, kLeft + column).attr, kCurrent);
  EXPECT_EQ(s.At(1, kLeft + column + 1).attr, kCurrent);
}

// Ctrl-End on a last line longer than a page: the last row ends with the
// last byte, each row above it holds the width before it, and Down beeps.
TEST_F(TextLines, CtrlEndShowsTheLastByteOfALongLastLine) {
  struct Case {
    int line;
    std::string head;
    int last_line;
    bool wrap;
  };
  const std::string lines = ManyLines("\r\n", 'c');
  const Case cases[] = {
      {__LINE__, "", 2000, true},
      {__LINE__, lines, 2000, true},
      {__LINE__, lines, 7000, false},
  };
  test::ForEachRow(__FILE__, cases, [&](const Case& c) {
    const std::string bytes = c.head + Letters(c.last_line);
    OpenBytes(bytes);
    Settings(c.wrap);
    const int row_width = c.wrap ? kWidth : kUnwrappedLineWidth;
    terminal.at_take.clear();
    Run({key::kCtrlEnd, key::kEnd, key::kDown});
    EXPECT_EQ(state.positions.page_end, bytes.size());
    EXPECT_EQ(terminal.beeps(), 1) << "Down on the last page";
    const Snapshot& s = Last();
    const int shift = c.wrap ? 0 : kUnwrappedLineWidth - kWidth;  // End brings the row ends in
    for (int r = 1; r <= kRows; ++r) {
      const int row_end = c.last_line - (kRows - r) * row_width;
      EXPECT_EQ(Row(s, r), Letters(kWidth, row_end - row_width + shift)) << "row " << r;
    }
  });
}

// Tabs count less when stepping back than they take on the page: the last
// page still reaches the last byte.
TEST_F(TextLines, CtrlEndWithTabsReachesTheLastByte) {
  std::string bytes = ManyLines("\r\n", 'c');
  for (int i = 0; i < 1000; ++i) bytes += "\tx";
  OpenBytes(bytes);
  Settings(true);
  state.text.tabs = true;
  Run({key::kCtrlEnd, key::kDown});
  EXPECT_EQ(state.positions.page_end, bytes.size());
  EXPECT_EQ(terminal.beeps(), 1);
  EXPECT_NE(Row(Last(), kRows).find('x'), std::string::npos) << "the last row shows the end";
}

// The same on a 4 GiB - 1 file of zeros: one line without an end.
TEST_F(TextLines, CtrlEndOnTheLargestFile) {
  const std::string path = dir.Path("sparse.bin");
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, 0xFFFFFFFF), 0);
  ::close(fd);
  Open(path);
  Settings(true);
  Run({key::kCtrlEnd, key::kDown});
  EXPECT_EQ(state.positions.page_end, 0xFFFFFFFFu);
  EXPECT_EQ(state.positions.frame, 0xFFFFFFFFu - kRows * kWidth);
  EXPECT_EQ(terminal.beeps(), 1);
}

// A file cut shorter than the page: ReRead brings the page to the start of
// the line that holds the new frame, as the model has it.
TEST_F(TextLines, ReReadAfterTheFileShrankStartsOnALine) {
  const std::string bytes = ManyLines("\r\n", 'c');
  OpenBytes(bytes);
  Settings(false);
  const std::vector<std::uint32_t> starts = ModelLineStarts(bytes, "\r\n");
  state.positions.current_offset = starts[800];
  ASSERT_GT(starts[800], 60'000u);
  terminal.PushKey(key::kF10);
  TextView(console, ViewPartsOf(state));
  const std::uint32_t cut = 55'555;
  ASSERT_EQ(::truncate(state.files.file.name.c_str(), cut), 0);
  Run({key::kCtrlF4});
  const std::string shorter = bytes.substr(0, cut);
  const std::vector<std::uint32_t> now = ModelLineStarts(shorter, "\r\n");
  // The byte shown first before the line start is sought: the last 16-byte
  // row of the shorter file.
  const std::uint32_t row = (cut - 1) & ~15u;
  EXPECT_EQ(state.positions.frame, ModelLineStart(now, row));
  const std::size_t frame = state.positions.frame;
  std::string first_line = shorter.substr(frame, shorter.find("\r\n", frame) - frame);
  first_line.resize(kWidth, ' ');
  EXPECT_EQ(Row(Last(), 1), first_line);
}

}  // namespace
}  // namespace vorn

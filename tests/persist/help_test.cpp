// The help loader and the section search.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "persist/help.h"
#include "read_file.h"

namespace vorn {
namespace {

using S = HelpStatus;

// A file of exactly size bytes: the header, filler comment lines, the end mark.
std::string HelpOfSize(std::size_t size) {
  // The two opening lines take 22 bytes and the end mark 7, so size 32,767 gets 32,738 bytes of
  // filler; a size below 29 still gives 29 bytes.
  std::string text = "[VornHelp 5.01]\n[Hex]\n";
  // The leading line feed closes the last filler line, since an end mark counts only at the start
  // of a line.
  const std::string end = "\n[End]\n";
  while (text.size() + end.size() < size) text += text.size() % 60 == 0 ? '\n' : ';';
  return text + end;
}

// Each row's bytes go through LoadHelp alone, so a failing row does not stop the ones after it.
TEST(LoadHelp, TableOfFiles) {
  struct Case {
    // Holds the row's own __LINE__, so a failure can point at the row and not at the shared loop.
    int line;
    std::string_view name;
    std::string bytes;
    HelpStatus status;
    std::size_t lines;  // lines kept before the end mark
  };
  const std::string header = "[VornHelp 5.01]";
  // Kept lines include the header and whatever stands before it: " \r\n\t[VornHelp 5.01]
  // x\n[End]\n" gives 2, the blank line and the header line. The two sizes 32,767 and 32,768 pin
  // the length limit from both sides.
  const Case cases[] = {
      {__LINE__, "empty", "", S::kInvalid, 0},
      {__LINE__, "blank", "  \n\t\r\n  ", S::kInvalid, 0},
      {__LINE__, "shorter than the header", "[VornHelp 5.0", S::kInvalid, 0},
      {__LINE__, "white space, then a cut header", "\n\n [VornHelp", S::kInvalid, 0},
      {__LINE__, "not a help file", "Hello\n[VornHelp 5.01]\n[End]\n", S::kInvalid, 0},
      {__LINE__, "another version", "[VornHelp 5.00]\n[End]\n", S::kInvalid, 0},
      {__LINE__, "the header alone", header, S::kMissingEnd, 0},
      {__LINE__, "no end mark, ends in a line feed", header + "\n[Hex]\n text\n", S::kMissingEnd, 0},
      {__LINE__, "a cut end mark at the very end", header + "\n[Hex]\n[En", S::kMissingEnd, 0},
      {__LINE__, "end mark not at a line start", header + "\n x[End]\n", S::kMissingEnd, 0},
      {__LINE__, "end mark without a line feed", header + "\n[End]", S::kLoaded, 1},
      {__LINE__, "end mark in any case", header + "\n[Hex]\n[eNd] more", S::kLoaded, 2},
      {__LINE__, "header in lower case", "[vornhelp 5.01]\n[END]\n", S::kLoaded, 1},
      {__LINE__, "header after white space", " \r\n\t[VornHelp 5.01] x\n[End]\n", S::kLoaded, 2},
      {__LINE__, "only the first end mark counts", header + "\na\n[End]\nb\n[End]\n", S::kLoaded, 2},
      {__LINE__, "32,767 bytes", HelpOfSize(32767), S::kLoaded, 0},
      {__LINE__, "32,768 bytes", HelpOfSize(32768), S::kTooLong, 0},
      {__LINE__, "40,000 bytes", HelpOfSize(40000), S::kTooLong, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(__FILE__) + ":" + std::to_string(c.line) + ": " + std::string(c.name));
    const HelpText help = LoadHelp(c.bytes);
    EXPECT_EQ(static_cast<int>(help.status), static_cast<int>(c.status));
    // A count of 0 means not checked here: the 32,767-byte file loads with many lines. For failed
    // loads the check below demands that none are kept.
    if (c.lines != 0) {
      EXPECT_EQ(help.lines.size(), c.lines);
    }
    if (c.status != S::kLoaded) {
      EXPECT_TRUE(help.lines.empty());
    }
  }
}

// Success must give the empty message, the same rule the help fuzz target checks for any input.
TEST(HelpStatusMessage, OneMessagePerFailure) {
  EXPECT_EQ(HelpStatusMessage(S::kTooLong), "Too long helpfile");
  EXPECT_EQ(HelpStatusMessage(S::kNoMemory), "No free memory");
  EXPECT_EQ(HelpStatusMessage(S::kNotAvailable), "Helpfile is not available");
  EXPECT_EQ(HelpStatusMessage(S::kInvalid), "Invalid helpfile");
  EXPECT_EQ(HelpStatusMessage(S::kMissingEnd), "Missing \"[END]\"");
  EXPECT_EQ(HelpStatusMessage(S::kLoaded), "");
}

// A file that can't be read comes back empty, which would also load as kInvalid; the expectation
// inside ReadFile is what makes that case fail.
TEST(LoadHelp, FilesOnDisk) {
  EXPECT_EQ(LoadHelp(testing::TestFile("help_no_end.hlp")).status, S::kMissingEnd);
  EXPECT_EQ(LoadHelp(testing::TestFile("help_invalid.hlp")).status, S::kInvalid);
  EXPECT_EQ(LoadHelp(testing::TestFile("help_small.hlp")).status, S::kLoaded);
}

// Copies the lines into strings, so they compare with plain literals and outlive the section.
std::vector<std::string> Lines(const HelpSection& section) { return {section.lines.begin(), section.lines.end()}; }

// help_small.hlp has CR LF line ends, a lower-case header after blanks, a
// section header in capitals, a comment, an empty line, a line of control
// bytes and a section behind the end mark.
class HelpSectionTest : public ::testing::Test {
 protected:
  // Loaded anew for each test, because the framework builds a fresh fixture every time.
  HelpText help = LoadHelp(testing::TestFile("help_small.hlp"));
};

TEST_F(HelpSectionTest, FindsSectionsInAnyCase) {
  // A failed load keeps no lines, so going on would only bury the cause under failed searches.
  ASSERT_EQ(help.status, S::kLoaded);
  const HelpSection hex = FindHelpSection(help, "[Hex]");
  EXPECT_TRUE(hex.found);
  EXPECT_FALSE(hex.too_many_lines);
  // Leading blanks and empty lines stay, while the CR of each line end is gone.
  EXPECT_EQ(Lines(hex), (std::vector<std::string>{" line one", "", " line three"}));
  EXPECT_EQ(Lines(FindHelpSection(help, "[hex]")), Lines(hex));
  EXPECT_EQ(Lines(FindHelpSection(help, "[HexEdit]")), std::vector<std::string>{" edit line"});
}

// The "[" inside the escape sequence is not at the line's start and must not be taken for a new
// section.
TEST_F(HelpSectionTest, KeepsControlBytes) {
  EXPECT_EQ(Lines(FindHelpSection(help, "[Ctrl]")), std::vector<std::string>{"\x01\x02\x1b[31m\x7f"});
}

// An empty section and a missing one both have no lines; only found tells them apart.
TEST_F(HelpSectionTest, EmptyMissingAndBehindTheEnd) {
  const HelpSection text = FindHelpSection(help, "[Text]");
  EXPECT_TRUE(text.found);
  EXPECT_TRUE(text.lines.empty());
  EXPECT_FALSE(FindHelpSection(help, "[Base]").found);  // behind the end mark
  EXPECT_FALSE(FindHelpSection(help, "[Code]").found);
  EXPECT_FALSE(FindHelpSection(help, "[Hex] and more").found);  // longer than every line
  EXPECT_FALSE(FindHelpSection(LoadHelp(""), "[Hex]").found);
}

// Comment lines do not use up the limit: with a count of 63 the section spans 126 lines, yet all
// 63 text lines are kept and the flag stays clear. At 64 the flag is set and the first 63 remain.
TEST(FindHelpSection, KeepsAtMost63Lines) {
  for (const int count : {62, 63, 64, 70}) {
    std::string text = "[VornHelp 5.01]\n[Long]\n";
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n;comment\n";
    // The joined text is a temporary, gone after this statement, so the search below relies on
    // help not pointing into it.
    const HelpText help = LoadHelp(text + "[End]\n");
    const HelpSection section = FindHelpSection(help, "[Long]");
    const auto kept = static_cast<std::size_t>(std::min(count, 63));
    EXPECT_EQ(section.too_many_lines, count > 63) << count;
    // Must stop here on a mismatch, as front() and back() are undefined on an empty list.
    ASSERT_EQ(section.lines.size(), kept) << count;
    EXPECT_EQ(section.lines.front(), "line 1");
    EXPECT_EQ(section.lines.back(), "line " + std::to_string(kept));
  }
}

}  // namespace
}  // namespace vorn

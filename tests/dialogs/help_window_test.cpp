// The help window: loading once, the failure messages, and the window's size.
#include "dialogs/help_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/console.h"
#include "console/console_fixture.h"
#include "support/case_table.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

// Builds a section whose lines carry their own numbers, so a test can count the visible rows and
// tell which ones they are.
std::string Section(const std::string& name, int lines) {
  std::string text = name + "\n";
  for (int i = 1; i <= lines; ++i) text += "help line " + std::to_string(i) + "\n";
  return text;
}

// Keeps one HelpText across the calls of a test, which is what lets a test tell a remembered load
// from a new one.
struct HelpWindow : ::testing::Test {
  // The stream is a temporary, so the file is flushed and closed when the statement ends. An
  // existing file is replaced.
  void Write(const std::string& text) { std::ofstream(name, std::ios::binary) << text; }
  // Shows the section and dismisses whatever it opened with Esc keys.
  void Show(const std::string& section, int escapes = 1) {
    // One Esc for each box or window: a message followed by the help window needs two.
    for (int i = 0; i < escapes; ++i) terminal.PushKey(key::kEsc);
    ShowHelp(console, help, name, section);
  }
  // Screens are numbered by the keys taken since `at_take` was last cleared, across several Show
  // calls. A missing screen makes at() throw.
  bool Showed(size_t k, const std::string& text) const {
    const testing::Snapshot& screen = terminal.at_take.at(k);
    for (int row = 0; row < 25; ++row) {
      if (screen.RowText(row, 0, 80).find(text) != std::string::npos) return true;
    }
    return false;
  }
  // The rows of the window's content, counted on the screen at key k.
  int ContentRows(size_t k) const {
    int rows = 0;
    for (int row = 0; row < 25; ++row) {
      if (terminal.at_take.at(k).RowText(row, 0, 80).find("help line") != std::string::npos) ++rows;
    }
    return rows;
  }

  // Comes first because `name` is built from its path.
  test::TempDir temp;
  const std::string name = temp.path() + "/vorn.HLP";
  testing::RecordingTerminal terminal{25, 80};
  Console console{terminal};
  HelpText help;
};

TEST_F(HelpWindow, ShowsTheSectionScrolledInAWindow) {
  Write("[VornHelp 5.01]\n" + Section("[HEXEDIT]", 30) + "; a comment\n[End]\n");
  Show("[HexEdit]");  // found in any case
  EXPECT_TRUE(Showed(0, " Help "));
  EXPECT_EQ(ContentRows(0), 25 - 2 - 6);  // 30 lines, 17 at a time on a 25-row screen
  const int row = console.CenterRow(17), col = console.CenterColumn(64);
  EXPECT_EQ(terminal.at_take[0].RowText(row, col, 11), "help line 1");
  // The first line starts as the highlighted one, and the line below has the plain text colour.
  EXPECT_EQ(terminal.at_take[0].At(row, col).attr, console.Color(kColorHelpCurrent));
  EXPECT_EQ(terminal.at_take[0].At(row + 1, col).attr, console.Color(kColorHelpText));
  EXPECT_EQ(console.windows_open(), 0);
}

TEST_F(HelpWindow, TooManyLinesAndMissingSections) {
  Write("[VornHelp 5.01]\n" + Section("[Text]", 70) + Section("[Hex]", 2) + "[End]\n");
  // The message takes the first Esc. The section is then shown all the same, 17 rows of it, and
  // takes the second.
  Show("[Text]", 2);
  EXPECT_TRUE(Showed(0, "Too many lines in help section"));
  EXPECT_TRUE(Showed(1, "help line 17"));
  EXPECT_FALSE(Showed(1, "help line 18"));
  Show("[Hex]");
  // A short section shows just its own two lines.
  EXPECT_EQ(ContentRows(2), 2);
  Show("[Base]");
  EXPECT_TRUE(Showed(3, "Section not found: [Base]"));
}

TEST_F(HelpWindow, AFailedLoadIsShownAgainWithoutReadingTheFile) {
  struct Case {
    int line;
    std::string text;  // empty: no file at all
    const char* message;
  };
  const Case cases[] = {
      {__LINE__, "", "Helpfile is not available"},
      {__LINE__, "[VornHelp 5.01]\n[Hex]\nno end mark\n", "Missing \"[END]\""},
      {__LINE__, "not a help file\n[End]\n", "Invalid helpfile"},
      {__LINE__, "[VornHelp 5.01]\n" + std::string(40000, 'x') + "\n[End]\n", "Too long helpfile"},
  };
  test::ForEachRow(__FILE__, cases, [&](const Case& c) {
    // Clears away the good file that the row before wrote, and leaves the empty case with no file.
    std::filesystem::remove(name);
    if (!c.text.empty()) Write(c.text);
    // A failure is remembered in this object, so each row needs a new one.
    help = HelpText{};
    terminal.at_take.clear();
    Show("[Hex]");
    EXPECT_TRUE(Showed(0, c.message));
    Write("[VornHelp 5.01]\n" + Section("[Hex]", 2) + "[End]\n");  // a good file now
    Show("[Hex]");
    // The good file is on disk by now, so seeing the old message again means that it wasn't read.
    EXPECT_TRUE(Showed(1, c.message));
  });
}

}  // namespace
}  // namespace vorn

// The Info screen's lines and window.
#include "dialogs/info_screen.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "base/version.h"
#include "console/console.h"
#include "console/console_fixture.h"

namespace vorn {
namespace {

// Fifteen blanks, the build target, ", built " and a date YYYY-MM-DD, then blanks.
bool IsBuildLine(const std::string& text) {
  if (text.size() < 16 || text.compare(0, 15, std::string(15, ' ')) != 0 || text[15] == ' ') return false;
  const size_t at = text.find(", built ");
  if (at == std::string::npos || text.size() < at + 18) return false;
  const std::string date = text.substr(at + 8, 10);
  for (size_t i = 0; i < date.size(); ++i) {
    const bool dash = i == 4 || i == 7;
    if (dash ? date[i] != '-' : !std::isdigit(static_cast<unsigned char>(date[i]))) return false;
  }
  // Then blanks, and the layer key's hint at the right end.
  const std::string hint = "F12: Ctrl, Alt keys";
  return text.size() == 68 && text.compare(68 - hint.size(), hint.size(), hint) == 0 &&
         text.find_first_not_of(' ', at + 18) == 68 - hint.size();
}

// A plain starting point in which tests change single fields. The write state and block keep their
// defaults, which print as "Read-only" and "Not marked".
InfoValues Values() {
  InfoValues v;
  v.build_line = "Linux x86_64, built Jan  1 2025";
  v.file_name = "/tmp/a.bin";
  v.length = 1000;
  v.system_name = "Linux";
  v.release = "6.1.0";
  v.free_memory = 123456;
  v.cols = 80;
  v.rows = 25;
  v.top = 0;
  v.bottom = 1000;
  v.frame = 0x40;
  return v;
}

TEST(InfoLines, FieldsAndTheirWidths) {
  const auto lines = FormatInfoLines(Values());
  EXPECT_EQ(lines[0], std::string(15, ' ') + "Linux x86_64, built Jan  1 2025   F12: Ctrl, Alt keys");
  EXPECT_EQ(lines[1], "Filename: " + std::string("/tmp/a.bin") + std::string(47, ' ') + " ");
  EXPECT_EQ(lines[2], "Status:   Read-only              \xB3 Length:   1000/000003E8");
  EXPECT_EQ(lines[3], "Linux:    6.1.0                  \xB3 Heap:     123456 bytes");
  EXPECT_EQ(lines[4].substr(33), "\xB3 Screen:   80 x 25");
  EXPECT_EQ(lines[5], "Buffer:   top:00000000  bottom:000003E8   frame:00000040");
  EXPECT_EQ(lines[6], "Block:    Not marked");
}

TEST(InfoLines, LongTextsAreCutToTheirFields) {
  InfoValues v = Values();
  v.file_name = std::string(57, 'n');
  EXPECT_EQ(FormatInfoLines(v)[1], "Filename: " + std::string(57, 'n') + " ");
  // One character too many: 57 are kept and the mark fills the last cell. That gives 10 + 57 + 1 =
  // 68, the window's width, however long the path is.
  v.file_name = std::string(58, 'n');
  EXPECT_EQ(FormatInfoLines(v)[1], "Filename: " + std::string(57, 'n') + "\x10");
  v.file_name = std::string(4096, 'p');  // a path of the system's longest
  EXPECT_EQ(FormatInfoLines(v)[1].size(), 68u);
  // A release of 64 characters and the most memory a 64-bit count holds:
  // the bar stays in column 33 and no line is wider than the window.
  v.release = std::string(64, 'r');
  v.system_name = "AVeryLongSystemName";
  v.free_memory = UINT64_MAX;
  const auto lines = FormatInfoLines(v);
  // The system name is cut to the 10 cells of the label, and the release to 22. With one blank
  // that makes 33, so the bar doesn't move.
  EXPECT_EQ(lines[3].substr(0, 34), "AVeryLongS" + std::string(22, 'r') + " \xB3");
  // With all 20 digits and " bytes" the memory line would take 71 cells, so it too has to be
  // shortened.
  for (const std::string& line : lines) EXPECT_LE(line.size(), 68u) << line;
}

TEST(InfoLines, LengthsPrintUnsignedAndBlocksBothWays) {
  InfoValues v = Values();
  v.length = 0;
  EXPECT_EQ(FormatInfoLines(v)[2].substr(34), " Length:   0/00000000");
  // Taken as a signed 32-bit number this would print as -1.
  v.length = 0xFFFFFFFF;
  v.write_state = WriteState::kUpdated;
  EXPECT_EQ(FormatInfoLines(v)[2], "Status:   Updated                \xB3 Length:   4294967295/FFFFFFFF");
  // Both ends belong to the block: 1F - 10 + 1 = 10 hex.
  v.block = {BlockState::kMarked, 0x10, 0x1F};
  EXPECT_EQ(FormatInfoLines(v)[6], "Block:    top:00000010  bottom:0000001F  length:00000010");
  // The ends are printed as they stand, unsorted, yet the length is the same as forwards.
  v.block = {BlockState::kMarking, 0x1F, 0x10};  // marked backwards
  EXPECT_EQ(FormatInfoLines(v)[6], "Block:    top:0000001F  bottom:00000010  length:00000010");
  // The largest block of the largest file: its length FFFFFFFF just fits in 32 bits.
  v.block = {BlockState::kMarked, 0, 0xFFFFFFFE};
  EXPECT_EQ(FormatInfoLines(v)[6].substr(41), "length:FFFFFFFF");
}

TEST(InfoScreen, WindowAndAltHPassedOn) {
  testing::RecordingTerminal terminal(25, 80);
  Console console(terminal);
  FileAccess files;
  files.file.name = "a.bin";
  terminal.PushKey(key::kAltH);
  InfoScreen(console, files, Block{}, 0);
  // Taken while the key was being read, so the window is still open on it; by the end of the call
  // it is closed.
  const testing::Snapshot& shown = terminal.at_take[0];
  const int row = console.CenterRow(7), col = console.CenterColumn(68);
  EXPECT_EQ(shown.RowText(row, col, 10), "          ");
  // The title carries the program's version; the build line the day of the build.
  EXPECT_NE(shown.RowText(row - 1, col, 68).find(" Vorn " + std::string(kVersion) + " (2024-2025) "), std::string::npos)
      << shown.RowText(row - 1, col, 68);
  EXPECT_TRUE(IsBuildLine(shown.RowText(row, col, 68))) << shown.RowText(row, col, 68);
  EXPECT_EQ(shown.RowText(row + 1, col, 10), "Filename: ");
  EXPECT_EQ(shown.RowText(row + 6, col, 20), "Block:    Not marked");
  EXPECT_NE(shown.RowText(row + 7, col, 68).find(" Alt-H for Help "), std::string::npos);
  EXPECT_EQ(shown.At(row, col).attr, console.Color(kColorDialog));
  EXPECT_EQ(console.windows_open(), 0);
  // The terminal has no keys left, so this one comes from the console's own stack, where the Info
  // screen put it back.
  EXPECT_EQ(console.ReadKey(), key::kAltH);  // the caller's help comes next

  terminal.PushKey('x');
  InfoScreen(console, files, Block{}, 0);
  // Any other key, here 'x', just closes the window and isn't passed on.
  EXPECT_EQ(console.keys_stacked(), 0);
}

}  // namespace
}  // namespace vorn

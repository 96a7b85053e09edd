// The mouse in the views and the editors, through the scripted terminal: a
// click puts the cursor on what it hits, a click on a key bar label is that
// key, the wheel moves three lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/console_fixture.h"
#include "console/exit.h"
#include "shell/program.h"
#include "shell/run_program.h"
#include "support/temp_dir.h"
#include "views/hex_page.h"

namespace vorn {
namespace {

using testing::RecordingTerminal;
using MK = MouseReport::Kind;

MouseReport Click(int row, int col) { return {MK::kClick, row, col}; }

class MouseViewTest : public ::testing::Test {
 protected:
  std::string MakeFile(const std::string& bytes) {
    const std::string path = temp_.path() + "/m.bin";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string Pattern(size_t size) {
    std::string bytes;
    for (size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>(i * 7));
    return bytes;
  }
  ProgramExit RunProgram(const std::string& file) { return testing::RunProgramOn(terminal_, {file}, program_); }
  const ViewPositions& positions() const { return program_->state().positions; }

  RecordingTerminal terminal_{25, 80};
  test::TempDir temp_;
  std::unique_ptr<Program> program_;
};

TEST_F(MouseViewTest, HexViewClickPutsTheCursorOnTheByteAndTheWheelMoves) {
  const std::string file = MakeFile(Pattern(1000));
  terminal_.PushKey(key::kEnter);
  terminal_.PushMouse(Click(3, HexDigitColumn(5) + 1));  // the low digit of byte 5 of line 2
  terminal_.PushKey(key::kF10);
  RunProgram(file);
  EXPECT_EQ(positions().current_offset, 2u * 16 + 5);
  EXPECT_TRUE(terminal_.mouse_reporting());

  terminal_.PushKey(key::kEnter);
  terminal_.PushMouse(Click(2, HexCharColumn(15)));
  terminal_.PushMouse(Click(4, 61));  // between the digits and the characters: nothing
  terminal_.PushMouse({MK::kWheelDown, 10, 10});
  terminal_.PushKey(key::kF10);
  RunProgram(file);
  EXPECT_EQ(positions().current_offset, 16u + 15 + 3 * 16);
  EXPECT_EQ(terminal_.beeps(), 0);
}

// F4 (Mode) clicked on the key bar opens the menu, a click on "F3: Decode"
// in it chooses the Code view, and 10 (Quit) clicked there ends the program.
TEST_F(MouseViewTest, KeyBarLabelsAndTheModeMenuByClicks) {
  const std::string file = MakeFile(Pattern(1000));
  terminal_.PushKey(key::kEnter);
  terminal_.PushMouse(Click(24, 26));  // "4Mode"
  // The menu of three items, 25 wide: its items from row 11, column 27.
  terminal_.PushMouse(Click(13, 30));
  terminal_.PushMouse(Click(24, 74));  // "10Quit"
  const ProgramExit exit = RunProgram(file);
  EXPECT_EQ(exit.code, kExitOk);
  EXPECT_TRUE(terminal_.Showed(" Select mode "));
  EXPECT_TRUE(terminal_.Showed("6Refer"));
  EXPECT_EQ(terminal_.KeysLeft(), 0u);
}

TEST_F(MouseViewTest, HexEditorClickOnACharacterThenTyping) {
  const std::string file = MakeFile(Pattern(1000));
  terminal_.PushKeys({key::kEnter, key::kF3});
  terminal_.PushMouse(Click(2, HexCharColumn(7)));
  terminal_.PushText("Z");
  terminal_.PushMouse(Click(4, HexDigitColumn(2) + 1));
  terminal_.PushText("F");
  terminal_.PushKeys({key::kF9, key::kF10});
  RunProgram(file);
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 1000u);
  EXPECT_EQ(bytes[16 + 7], 'Z');
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[48 + 2]), ((48 + 2) * 7 & 0xF0) | 0x0F);
  EXPECT_EQ(bytes[16 + 8], static_cast<char>((16 + 8) * 7));
}

// The offset a Code view row shows at its start.
std::uint32_t RowOffset(const testing::Snapshot& shot, int row) {
  return static_cast<std::uint32_t>(std::stoul(shot.RowText(row, 2, 8), nullptr, 16));
}

TEST_F(MouseViewTest, CodeViewClickPutsTheCursorOnTheInstructionOrItsByte) {
  const std::string file = MakeFile(std::string("\xB8\x00\x4C\xCD\x21\x90\x90\x90", 8) + Pattern(200));
  terminal_.PushKeys({key::kEnter, key::kEnter});
  terminal_.PushMouse(Click(3, 40));  // the third instruction's text
  terminal_.PushKey(key::kF10);
  RunProgram(file);
  EXPECT_EQ(positions().current_offset, RowOffset(terminal_.at_take.back(), 3));
  EXPECT_EQ(positions().current_offset, 5u);

  terminal_.PushKeys({key::kEnter, key::kEnter});
  terminal_.PushMouse(Click(1, 12 + 2 * 2 + 1));  // the low digit of the first instruction's third byte
  terminal_.PushKey(key::kF10);
  RunProgram(file);
  EXPECT_EQ(positions().current_offset, 2u);
}

TEST_F(MouseViewTest, TextViewClickMakesTheLineTheFirstOne) {
  const std::string file = MakeFile("first line\r\nsecond\r\nthird one\r\nfourth\r\n");
  terminal_.PushMouse(Click(3, 4));
  terminal_.PushKey(key::kF10);
  RunProgram(file);
  EXPECT_EQ(positions().frame, 20u);
  EXPECT_EQ(terminal_.RowText(1, 1, 9), "third one");
}

TEST_F(MouseViewTest, TheSettingsFileCanTurnTheMouseOff) {
  const std::string dir = temp_.path() + "/prog";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/vorn.INI") << "[VornIni 5.01]\nMouse = Off\n";
  const std::string file = MakeFile(Pattern(100));
  terminal_.PushKey(key::kF10);
  CommandLine command_line;
  command_line.files = {file};
  ProgramFileEnvironment environment;
  environment.program_path = dir + "/vorn";
  program_ = std::make_unique<Program>(terminal_, command_line, environment);
  EXPECT_FALSE(terminal_.mouse_reporting());
}

}  // namespace
}  // namespace vorn

// Saving the state and starting again, through the whole program on the
// scripted terminal: a start without file names resumes where the user was,
// a start with names takes only the search state, --fs= names the file.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "console/exit.h"
#include "persist/save_state_file.h"
#include "shell/command_line.h"
#include "shell/program.h"
#include "support/real_executables.h"
#include "support/temp_dir.h"
#include "term/fake_terminal.h"

namespace vorn {
namespace {

class ResumeTest : public ::testing::Test {
 protected:
  std::string MakeFile(const std::string& name, std::uint32_t size) { return temp_.WritePattern(name, size); }

  // Runs the program with these arguments and keys; the program is kept for
  // a look at its state afterwards.
  ProgramExit Run(const std::vector<std::string>& arguments, const std::vector<KeyCode>& keys,
                  void (*before)(ProgramState&) = nullptr) {
    std::vector<std::string_view> views(arguments.begin(), arguments.end());
    const ParseResult parsed = ParseCommandLine(views);
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    terminal_ = std::make_unique<FakeTerminal>(25, 80);
    terminal_->PushKeys(keys);
    try {
      program_ = std::make_unique<Program>(*terminal_, parsed.command_line);
      if (before != nullptr) before(program_->state());
      program_->Run();
    } catch (const ProgramExit& e) {
      return e;
    }
    return {};
  }
  std::string Screen() const {
    std::string s;
    for (int r = 0; r < 24; ++r) s += terminal_->RowText(r) + "\n";
    return s;
  }
  const ProgramState& state() const { return program_->state(); }

  test::TempDir temp_;
  std::unique_ptr<FakeTerminal> terminal_;
  std::unique_ptr<Program> program_;
  const std::string save_ = temp_.Path("work.sav");
  const std::string fs_ = "--fs=" + save_;
};

// A search pattern as the pattern entry leaves it.
void SetPattern(ProgramState& state) {
  state.search.pattern_length = 2;
  state.search.pattern[0] = 'q';
  state.search.pattern[1] = 'z';
  FoldPattern(state.search, 2);
  state.search.found_offset = 0x3000;
  state.search.block_only = true;
}

TEST_F(ResumeTest, SaveQuitAndStartWithoutArgumentsIsWhereTheUserWas) {
  const std::string file = MakeFile("resume.bin", 0x20000);
  // Text view: wrap and tabs switched; Hex view: two pages down, a block of
  // three lines, a bookmark, a base; then Ctrl-F10 with the name proposed.
  std::vector<KeyCode> keys{key::kF2,   key::kCtrlF6, key::kEnter, key::kPgDn,  key::kPgDn,    key::kRight,  '*',
                            key::kDown, key::kDown,   '*',         '+',         key::kDown,    key::kCtrlF5, key::kDown,
                            '*',        '1',          '0',         key::kEnter, key::kCtrlF10, key::kEnter};
  keys.push_back(key::kF10);
  ASSERT_EQ(Run({fs_, file}, keys, SetPattern).code, kExitOk);
  const std::string screen = Screen();
  const ProgramState& before = state();
  const ViewPositions at = before.positions;
  const Block block = before.block;
  const TextSettings text = before.text;
  const BaseTable bases = before.bases;
  const std::int32_t base_offset = before.base_offset;
  const BookmarkSet hex_marks = before.bookmarks.For(ViewMode::kHex);
  ASSERT_EQ(block.state, BlockState::kMarked);
  ASSERT_NE(base_offset, 0);

  ASSERT_EQ(Run({fs_}, {key::kF10}).code, kExitOk);
  EXPECT_EQ(Screen(), screen);
  EXPECT_EQ(state().files.file.name, file);
  EXPECT_EQ(state().view_mode, ViewMode::kExit);  // F10 in the resumed view
  EXPECT_EQ(state().positions.frame, at.frame);
  EXPECT_EQ(state().positions.current_offset, at.current_offset);
  EXPECT_EQ(state().block.state, BlockState::kMarked);
  EXPECT_EQ(state().block.top, block.top);
  EXPECT_EQ(state().block.bottom, block.bottom);
  EXPECT_EQ(state().bookmarks.For(ViewMode::kHex).current, hex_marks.current);
  EXPECT_EQ(state().bookmarks.For(ViewMode::kHex).slots[0].frame, hex_marks.slots[0].frame);
  EXPECT_EQ(state().bases.values, bases.values);
  EXPECT_EQ(state().bases.index, bases.index);
  EXPECT_EQ(state().base_offset, base_offset);
  EXPECT_EQ(state().text.wrap, text.wrap);
  EXPECT_EQ(state().text.tabs, text.tabs);
  EXPECT_EQ(state().text.line_width, text.line_width);
  EXPECT_EQ(state().search.pattern_length, 2);
  EXPECT_EQ(state().search.pattern[1], 'z');
  EXPECT_EQ(state().search.folded_pattern[1], 'Z');
  EXPECT_TRUE(state().search.block_only);
  EXPECT_EQ(state().search.found_offset, 0x3000u);
}

TEST_F(ResumeTest, TheCodeViewComesBackWithItsCodeSize) {
  const std::string file = MakeFile("code.bin", 0x4000);
  // Text, Hex, then the Code view: 32-bit code, a few instructions down.
  ASSERT_EQ(Run({fs_, file}, {key::kEnter, key::kEnter, key::kCtrlF1, key::kDown, key::kDown, key::kDown, key::kCtrlF10,
                              key::kEnter, key::kF10})
                .code,
            kExitOk);
  const std::string screen = Screen();
  const ViewPositions at = state().positions;
  ASSERT_EQ(state().decoder.default_size, 32);
  ASSERT_NE(at.current_offset, 0u);

  ASSERT_EQ(Run({fs_}, {key::kF10}).code, kExitOk);
  EXPECT_EQ(Screen(), screen);
  EXPECT_EQ(state().decoder.default_size, 32);
  EXPECT_EQ(state().decoder.other_size, 16);
  EXPECT_EQ(state().positions.current_offset, at.current_offset);
  EXPECT_EQ(state().positions.frame, at.frame);
}

// A copy of ls opens in 64-bit code; the size the user chose instead is
// what the state saved, and resuming gives it back over the header's.
TEST_F(ResumeTest, TheSavedCodeSizeHoldsOverTheHeaders) {
  const std::string ls = test::CopySystemLs(temp_.path());
  ASSERT_FALSE(ls.empty());
  ASSERT_EQ(Run({fs_, ls}, {key::kEnter, key::kEnter, key::kCtrlF1, key::kCtrlF10, key::kEnter, key::kF10}).code,
            kExitOk);
  ASSERT_EQ(state().decoder.default_size, 16);
  const std::string screen = Screen();

  ASSERT_EQ(Run({fs_}, {key::kF10}).code, kExitOk);
  EXPECT_EQ(state().decoder.default_size, 16);
  EXPECT_EQ(Screen(), screen);
  // Named again, the file follows its header as at any opening.
  ASSERT_EQ(Run({fs_, ls}, {key::kF10}).code, kExitOk);
  EXPECT_EQ(state().decoder.default_size, 64);
}

TEST_F(ResumeTest, AStartWithAFileNameTakesOnlyTheSearchState) {
  const std::string saved_file = MakeFile("saved.bin", 0x20000);
  ASSERT_EQ(Run({fs_, saved_file}, {key::kEnter, key::kPgDn, key::kCtrlF10, key::kEnter, key::kF10}, SetPattern).code,
            kExitOk);
  const std::string other = MakeFile("other.bin", 0x8000);
  ASSERT_EQ(Run({fs_, other}, {key::kF10}).code, kExitOk);
  EXPECT_EQ(state().files.file.name, other);
  EXPECT_EQ(state().positions.current_offset, 0u);
  EXPECT_EQ(state().view_mode, ViewMode::kExit);
  EXPECT_EQ(terminal_->RowText(0, 5, 13), "OTHER.BIN    ");
  EXPECT_EQ(state().search.pattern_length, 2);
  EXPECT_EQ(state().search.pattern[0], 'q');
  EXPECT_TRUE(state().search.block_only);
  EXPECT_EQ(state().search.found_offset, 0u);  // the last match starts again at 0
}

TEST_F(ResumeTest, FsNamesTheFileResumedAndTheOneCtrlF10Proposes) {
  const std::string file = MakeFile("fs.bin", 0x1000);
  // With a file name: Ctrl-F10 proposes the --fs= name and writes there.
  ASSERT_EQ(Run({fs_, file}, {key::kEnter, key::kCtrlF10, key::kEnter, key::kF10}).code, kExitOk);
  std::ifstream written(save_, std::ios::binary | std::ios::ate);
  EXPECT_EQ(static_cast<std::size_t>(written.tellg()), kSaveStateFileSize);
  EXPECT_EQ(state().save_state.name, save_);
  // Without one: resumed from that file, in the Hex view it was saved in.
  ASSERT_EQ(Run({fs_}, {key::kF10}).code, kExitOk);
  EXPECT_EQ(state().files.file.name, file);
  EXPECT_NE(terminal_->RowText(1).find("00000000:  "), std::string::npos) << terminal_->RowText(1);
}

TEST_F(ResumeTest, ACorruptSaveFileDoesNotKeepTheNamedFilesClosed) {
  std::ofstream(save_, std::ios::binary) << std::string(kSaveStateFileSize - 1, 'x');
  const std::string file = MakeFile("named.bin", 0x100);
  // The message box takes a key; then the file named is open in the Text view.
  ASSERT_EQ(Run({fs_, file}, {key::kEnter, key::kF10}).code, kExitOk);
  EXPECT_EQ(state().files.file.name, file);
  // Without a file name the same file ends the program with the message.
  const ProgramExit exit = Run({fs_}, {key::kEnter});
  EXPECT_EQ(exit.message, "Invalid data in savefile: " + save_);
  EXPECT_EQ(exit.code, kExitFailure);
}

TEST_F(ResumeTest, ResumingAFileThatBecameShorterOpensItAtItsStart) {
  const std::string file = MakeFile("shrinks.bin", 0x20000);
  ASSERT_EQ(Run({fs_, file}, {key::kEnter, key::kCtrlEnd, '*', key::kCtrlF10, key::kEnter, key::kF10}).code, kExitOk);
  MakeFile("shrinks.bin", 0x100);
  ASSERT_EQ(Run({fs_}, {key::kF10}).code, kExitOk);
  EXPECT_EQ(state().positions.current_offset, 0u);
  EXPECT_EQ(state().positions.frame, 0u);
  EXPECT_EQ(state().block.state, BlockState::kNone);
}

}  // namespace
}  // namespace vorn

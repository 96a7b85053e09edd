// Saving the state with Ctrl-F10 and reading it back at start-up, on real
// files through the scripted terminal: what is written, what each kind of
// start takes back, the files refused, and a write that fails for real.
#include "commands/save_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_fixture.h"
#include "console/exit.h"
#include "dialogs/file_dialogs.h"
#include "disasm/decoder_state.h"
#include "files/file_open.h"
#include "state/saved_state.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr auto ReadAll = test::TempDir::ReadBytes;

// Every test works in its own temporary directory, with a 0x30000-byte file to view and a save
// name beside it. The usual path is Furnish, then Save with the keys the user would type, then a
// look at the directory, the screens and the stacked keys.
class SaveStateTest : public ::testing::Test {
 protected:
  SaveStateTest() : console(terminal) {
    EXPECT_TRUE(AllocateStorage(state.files.buffer));
    state.save_state.name = dir.Path("VORN.SAV");
    examined = dir.WritePattern("data.bin", 0x30000);
  }
  // Runs before the members are destroyed, so the viewed file is closed while its directory still
  // exists.
  ~SaveStateTest() override { CloseFile(state.files.file, state.block); }

  // Opens whatever examined names at the time of the call; a test that wants another file must
  // change examined first.
  void Open() { OpenFile(console, state.files, state.positions, state.block, state.search, examined); }

  // A state with something in every group the file keeps.
  void Furnish() {
    // OpenFile is handed the positions, block and search state, so the values below are set after
    // it.
    Open();
    state.positions.frame = 0x20010;
    state.positions.current_offset = 0x20055;
    state.block = {BlockState::kMarked, 0x100, 0x1FF};
    state.block_file_name = "out.bin";
    // The same base stands in slot 3, in the index that selects it and in base_offset, so the
    // three agree.
    state.bases.values[3] = -0x40;
    state.bases.index = 3;
    state.base_offset = -0x40;
    state.text.wrap = true;
    state.text.tabs = true;
    state.text.line_feed = LineFeedKind::kLf;
    disasm::SelectDefaultSize(state.decoder, 32);
    // The three numbers are frame, current offset and scroll column. Column 200 stays below 217,
    // the furthest an 80-column screen scrolls, so it is not cut on reading back.
    state.bookmarks.For(ViewMode::kText).slots[2] = {0x10, 0x12, 200};
    state.bookmarks.For(ViewMode::kText).current = 2;
    state.bookmarks.For(ViewMode::kCode).slots[0] = {0x400, 0x404, 0};
    state.search.pattern_length = 3;
    std::copy_n("abc", 3, state.search.pattern.begin());
    // Must follow the copy, since the folded pattern is made from the bytes just stored: "abc"
    // gives a folded pattern beginning with 'A'.
    FoldPattern(state.search, 3);
    state.search.found_offset = 0x20050;
    state.search.backward = true;
  }

  // The keys are queued before SaveState runs, because its dialog and any message box read them in
  // order: one Enter takes the name, a second closes a message.
  void Save(const std::vector<KeyCode>& keys, ViewMode mode = ViewMode::kHex) {
    terminal.PushKeys(keys);
    ViewParts parts = ViewPartsOf(state);
    SaveState(console, parts, mode);
  }
  // Earlier screens count too, so a test that judges a later message clears terminal.at_take
  // first.
  bool Showed(const std::string& text) const { return terminal.Showed(text); }

  test::TempDir dir;
  std::string examined;
  // Declared before console, which is constructed on it.
  testing::RecordingTerminal terminal{25, 80};
  Console console;
  ProgramState state;
};

TEST_F(SaveStateTest, CtrlF10AsksForTheNameAndWritesTheStateOfTheView) {
  Furnish();
  Save({key::kEnter});
  EXPECT_TRUE(Showed(" Filename for savestate "));
  EXPECT_TRUE(Showed(dir.Path("VORN.SAV")));  // the name proposed for editing
  const Bytes written = ReadAll(dir.Path("VORN.SAV"));
  // Built by the same functions the program uses, so the comparison proves only that these bytes
  // reach the file whole. Reading them back below checks single fields.
  const SaveStateBytes want = BuildSaveState(CaptureState(ViewPartsOf(state), ViewMode::kHex));
  EXPECT_EQ(written, Bytes(want.begin(), want.end()));
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"VORN.SAV", "data.bin"}));  // nothing left beside it
  EXPECT_EQ(console.keys_stacked(), 0);  // the default after-save action stays in the view

  SavedState read;
  ASSERT_EQ(ReadSaveState(written, read), SaveStateStatus::kOk);
  EXPECT_EQ(read.file_name, examined);
  // The file keeps the view as a plain number; Hex is 2.
  EXPECT_EQ(read.view_mode, 2);
  EXPECT_EQ(read.default_size, 32);
  EXPECT_EQ(read.block_file_name, "out.bin");
}

TEST_F(SaveStateTest, EscWritesNothingAndKeepsTheEditedName) {
  Furnish();
  // The first key typed replaces the whole proposed name, so the edit leaves "x" and not the old
  // path with an x behind it.
  Save({'x', key::kEsc});
  EXPECT_EQ(state.save_state.name, "x");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"data.bin"});
}

TEST_F(SaveStateTest, TheAfterSaveSettingPushesEscOrF10) {
  Furnish();
  state.save_state.after_save = AfterSave::kPushEsc;
  Save({key::kEnter});
  ASSERT_EQ(console.keys_stacked(), 1);
  // Reading the key also takes it off the stack, so the count of 1 after the second Save belongs
  // to that Save alone.
  EXPECT_EQ(console.ReadKey(), key::kEsc);
  state.save_state.after_save = AfterSave::kPushF10;
  // The save file exists by now, yet a single Enter is enough: it is overwritten without a
  // question.
  Save({key::kEnter});
  ASSERT_EQ(console.keys_stacked(), 1);
  EXPECT_EQ(console.ReadKey(), key::kF10);
}

TEST_F(SaveStateTest, NamesThatCannotBeWrittenAreShownAndTheViewGoesOn) {
  Furnish();
  const Bytes examined_before = ReadAll(examined);
  // In turn: a directory that doesn't exist, a name that is itself a directory, the file being
  // viewed, and no name at all.
  for (const std::string& name : {dir.Path("missing/VORN.SAV"), dir.path(), examined, std::string()}) {
    terminal.at_take.clear();
    state.save_state.name = name;
    // PgUp clears the proposed text, so an empty name is typed as such.
    Save(name.empty() ? std::vector<KeyCode>{key::kPgUp, key::kEnter, key::kEnter}
                      : std::vector<KeyCode>{key::kEnter, key::kEnter});
    EXPECT_TRUE(Showed("Can't create file")) << name;
    // Both Enters were used, one for the name and one for the message, and SaveState returned to
    // its caller.
    EXPECT_EQ(terminal.KeysLeft(), 0u) << name;
  }
  EXPECT_EQ(ReadAll(examined), examined_before);  // never replaced by a save file
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}

TEST_F(SaveStateTest, AnOpenFileWhoseNameDoesNotFitTheFieldIsNotSaved) {
  // Each component stays within the usual limit of 255 bytes, so the file can be created. Only the
  // whole path is too long: 100 + 1 + 100 + 1 + 60 = 262 characters behind the directory's own.
  const std::string deep = dir.Path(std::string(100, 'd') + "/" + std::string(100, 'e'));
  std::filesystem::create_directories(deep);
  examined = dir.WritePattern(std::string(100, 'd') + "/" + std::string(100, 'e') + "/" + std::string(60, 'f'), 100);
  Open();
  Save({key::kEnter, key::kEnter});
  EXPECT_TRUE(Showed("File name too long for savefile"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("VORN.SAV")));
}

// The save file may not grow past 500 bytes: the program ends with "Write
// error" and its reason, and the save file that was there is left whole. Run in a child, so
// the limit and the ignored signal stay there.
TEST_F(SaveStateTest, AFailedWriteEndsTheProgramAndLeavesTheOldSaveFileWhole) {
  Furnish();
  Save({key::kEnter});
  const Bytes old = ReadAll(dir.Path("VORN.SAV"));
  ASSERT_EQ(old.size(), kSaveStateFileSize);
  // Set before the child starts, so the child inherits it. Without a difference, a save file
  // wrongly replaced would still compare equal to the old one.
  state.positions.current_offset = 0x20077;  // something to save that differs

  // Failures come back as text, empty for success, since a failed expectation inside the child
  // would not count in this process.
  const test::ChildReport report = test::RunInChild([&]() -> std::string {
    if (std::string limited = test::LimitFileSize(500); !limited.empty()) return limited;
    try {
      Save({key::kEnter, key::kEnter});
    } catch (const ProgramExit& exit) {
      if (exit.message != "Write error: File too large: " + dir.Path("VORN.SAV") || exit.code != kExitFailure) {
        return "ended with " + exit.message;
      }
      return Showed("Write error: File too large") ? "" : "no message box";
    }
    return "the program went on";
  });
  if (report.skipped()) GTEST_SKIP() << report.text;
  EXPECT_EQ(report.text, "");
  EXPECT_EQ(ReadAll(dir.Path("VORN.SAV")), old);
  // The failed attempt leaves no partial file beside the old one either.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"VORN.SAV", "data.bin"}));
}

class LoadStateTest : public SaveStateTest {
 protected:
  // A save file of the furnished state, seen from the Code view; then a
  // fresh state to read it into.
  void WriteSaveFile() {
    Furnish();
    Save({key::kEnter}, ViewMode::kCode);
    // Has to come before state is replaced, while the open file is still known to it.
    CloseFile(state.files.file, state.block);
    // The name is part of the state, so it is carried across the reset; otherwise Load would not
    // look for the file just written.
    const std::string name = state.save_state.name;
    state = ProgramState{};
    // The buffer allocated by the constructor went with the old state.
    ASSERT_TRUE(AllocateStorage(state.files.buffer));
    state.save_state.name = name;
    terminal.at_take.clear();
  }
  // With resume set, the whole state is taken and file_to_open receives the name to open, while a
  // missing or refused file ends the program through ProgramExit. Without it, only the search
  // state is taken and the same troubles return kNothing.
  LoadOutcome Load(bool resume) { return LoadState(console, state, resume, file_to_open); }
  void Corrupt(const Bytes& bytes) {
    // Truncation matters for the shorter file, which would otherwise keep its old last byte. The
    // temporary stream closes at the end of the statement, so the bytes are on disk before the
    // next Load.
    std::ofstream(dir.Path("VORN.SAV"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::string file_to_open;
};

TEST_F(LoadStateTest, ResumingRestoresEveryGroupTheFileKeeps) {
  WriteSaveFile();
  ASSERT_EQ(Load(true), LoadOutcome::kResumed);
  EXPECT_EQ(file_to_open, examined);
  EXPECT_EQ(state.view_mode, ViewMode::kCode);
  EXPECT_EQ(state.positions.frame, 0x20010u);
  EXPECT_EQ(state.positions.current_offset, 0x20055u);
  EXPECT_EQ(state.block.state, BlockState::kMarked);
  EXPECT_EQ(state.block.top, 0x100u);
  EXPECT_EQ(state.block.bottom, 0x1FFu);
  EXPECT_EQ(state.block_file_name, "out.bin");
  EXPECT_EQ(state.bases.values[3], -0x40);
  EXPECT_EQ(state.bases.index, 3);
  EXPECT_EQ(state.base_offset, -0x40);
  EXPECT_TRUE(state.text.wrap);
  EXPECT_TRUE(state.text.tabs);
  EXPECT_EQ(state.text.line_width, console.content_width());  // wrapped: the content width
  EXPECT_EQ(state.text.line_feed, LineFeedKind::kLf);
  EXPECT_EQ(state.decoder.default_size, 32);
  // Follows from the default size: choosing 32 makes 16 the other one.
  EXPECT_EQ(state.decoder.other_size, 16);
  EXPECT_EQ(state.bookmarks.For(ViewMode::kText).current, 2);
  EXPECT_EQ(state.bookmarks.For(ViewMode::kText).slots[2].current_offset, 0x12u);
  EXPECT_EQ(state.bookmarks.For(ViewMode::kCode).slots[0].frame, 0x400u);
  EXPECT_TRUE(state.bookmarks.For(ViewMode::kHex).slots[0].empty());
  EXPECT_EQ(state.search.pattern_length, 3);
  EXPECT_EQ(state.search.found_offset, 0x20050u);
  EXPECT_TRUE(state.search.backward);
  EXPECT_FALSE(Showed("Invalid"));
}

TEST_F(LoadStateTest, WithFileNamesOnlyTheSearchStateIsTakenAndTheLastMatchIsZero) {
  WriteSaveFile();
  ASSERT_EQ(Load(false), LoadOutcome::kSearchTaken);
  EXPECT_EQ(state.search.pattern_length, 3);
  EXPECT_EQ(state.search.pattern[2], 'c');
  EXPECT_EQ(state.search.folded_pattern[0], 'A');
  EXPECT_TRUE(state.search.backward);
  // The saved match at 0x20050 is dropped, though the pattern and direction stay.
  EXPECT_EQ(state.search.found_offset, 0u);
  EXPECT_EQ(state.view_mode, ViewMode::kText);  // everything else as it was
  EXPECT_EQ(state.positions.current_offset, 0u);
  EXPECT_EQ(state.block.state, BlockState::kNone);
  EXPECT_TRUE(state.block_file_name.empty());
  EXPECT_EQ(state.decoder.default_size, 16);
  EXPECT_EQ(state.bookmarks.For(ViewMode::kText).current, -1);
  EXPECT_TRUE(file_to_open.empty());
}

TEST_F(LoadStateTest, AMissingFileEndsOnlyAResumedStart) {
  state.save_state.name = dir.Path("none.sav");
  EXPECT_EQ(Load(false), LoadOutcome::kNothing);
  EXPECT_TRUE(terminal.at_take.empty());  // no message
  // Answers the message box that comes before the exit.
  terminal.PushKey(key::kEnter);
  const ProgramExit exit = testing::CatchExit([&] { Load(true); });
  EXPECT_EQ(exit.message, "Can't open savefile: " + dir.Path("none.sav"));
  EXPECT_EQ(exit.code, kExitFailure);
  EXPECT_TRUE(Showed("Can't open savefile"));
}

TEST_F(LoadStateTest, ARefusedFileIsShownAndTheNamedFilesAreOpenedAllTheSame) {
  WriteSaveFile();
  const Bytes good = ReadAll(dir.Path("VORN.SAV"));
  Bytes changed = good;
  changed[16 + 300] ^= 0x40;  // in the block file name; the check byte left as it was
  // One file is a byte short; the other has its full length but a single flipped bit, which only
  // the check byte can reveal.
  for (const Bytes& bad : {Bytes(good.begin(), good.end() - 1), changed}) {
    Corrupt(bad);
    terminal.at_take.clear();
    terminal.PushKey(key::kEnter);
    EXPECT_EQ(Load(false), LoadOutcome::kNothing);
    EXPECT_TRUE(Showed("Invalid data in savefile"));
    EXPECT_EQ(state.search.pattern_length, 0);  // nothing taken

    terminal.PushKey(key::kEnter);
    const ProgramExit exit = testing::CatchExit([&] { Load(true); });
    EXPECT_EQ(exit.message, "Invalid data in savefile: " + dir.Path("VORN.SAV"));
    EXPECT_EQ(exit.code, kExitFailure);
    // A refused file changes nothing in the state, even on a resumed start.
    EXPECT_EQ(state.view_mode, ViewMode::kText);
  }
  // Bytes behind the first 1,014 are ignored.
  Bytes longer = good;
  longer.push_back(0x99);
  Corrupt(longer);
  EXPECT_EQ(Load(true), LoadOutcome::kResumed);
}

TEST_F(LoadStateTest, BookmarkColumnsAreKeptToWhatThisScreenScrollsTo) {
  // Stored on a screen 132 columns wide at column 217 (296 - 79 at most on
  // 80 columns); resumed here it may scroll no further than 296 - 79.
  WriteSaveFile();
  SavedState saved;
  ASSERT_EQ(ReadSaveState(ReadAll(dir.Path("VORN.SAV")), saved), SaveStateStatus::kOk);
  // Group 0 holds the Text view's bookmarks. Slot 2 goes beyond the limit and is cut to 217; slot
  // 3 lies exactly on it and stays.
  saved.bookmarks[0][2].scroll_column = 260;
  saved.bookmarks[0][3] = {0x50, 0x50, 217};
  // Called directly, because Load would use the width of this console. The last argument is the
  // content width, and the furthest column is 296 less that width.
  RestoreState(saved, state, 79);
  EXPECT_EQ(state.bookmarks.For(ViewMode::kText).slots[2].scroll_column, 217);
  EXPECT_EQ(state.bookmarks.For(ViewMode::kText).slots[3].scroll_column, 217);
  RestoreState(saved, state, 131);
  // A wider screen scrolls less far: 296 - 131 = 165.
  EXPECT_EQ(state.bookmarks.For(ViewMode::kText).slots[2].scroll_column, 296 - 131);
  EXPECT_TRUE(state.bookmarks.For(ViewMode::kText).slots[0].empty());
  EXPECT_EQ(state.text.line_width, 131);  // wrapped at the width of this screen
}

}  // namespace
}  // namespace vorn

// Search and replace as the user meets them, on real files through a
// scripted terminal: results, messages, the places they leave, and what
// reaches the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/replace.h"
#include "commands/search_run.h"
#include "console/console.h"
#include "console/console_fixture.h"
#include "console/keys.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/pattern_entry.h"
#include "files/file_open.h"
#include "support/case_table.h"
#include "support/child_process.h"
#include "support/full_disk.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

using test::TempDir;
using testing::RecordingTerminal;

constexpr std::int16_t kFound = 1, kNotFound = 0, kAborted = -1, kNothingDone = -2, kOutOfBlock = -4,
                       kBlockNotMarked = -5;

// In a list of answers: the key after it is typed at once, while the
// Replace still works. Every other answer comes only when a key is read,
// since a Replace takes up the keys typed ahead while it looks for Esc.
constexpr KeyCode kAtOnce = 0;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

void SetBytes(std::span<std::uint8_t> into, std::int16_t& length, const std::string& bytes) {
  std::copy(bytes.begin(), bytes.end(), into.begin());
  length = static_cast<std::int16_t>(bytes.size());
}

class SearchDialogs : public ::testing::Test {
 protected:
  SearchDialogs() : console(terminal) {
    state.pages = PageSizesFor(console.content_rows());
    EXPECT_TRUE(AllocateStorage(state.files.buffer));
  }
  ~SearchDialogs() override { CloseFile(state.files.file, state.block); }

  void Open(const std::vector<std::uint8_t>& bytes) {
    name = dir.Write("file.bin", bytes);
    OpenFile(console, state.files, state.positions, state.block, state.search, name);
  }
  // A file of length zero bytes, without writing them.
  void OpenSparse(std::uint32_t length) {
    name = dir.Write("sparse.bin", {});
    ASSERT_EQ(truncate(name.c_str(), length), 0);
    OpenFile(console, state.files, state.positions, state.block, state.search, name);
  }
  void Pattern(const std::string& bytes, bool exact = true) {
    SetBytes(state.search.pattern, state.search.pattern_length, bytes);
    FoldPattern(state.search, state.search.pattern_length);
    state.search.exact_match = exact;
  }
  std::string FileText() const {
    const std::vector<std::uint8_t> bytes = TempDir::ReadBytes(name);
    return {bytes.begin(), bytes.end()};
  }
  // Whether text stood on the screen when some key was read.
  bool Showed(const std::string& text) const {
    for (const testing::Snapshot& s : terminal.at_take) {
      for (int row = 0; row < 25; ++row) {
        if (s.RowText(row, 0, 80).find(text) != std::string::npos) return true;
      }
    }
    return false;
  }
  // The window holds what the file holds, as a fresh read at its top would.
  ::testing::AssertionResult WindowShowsTheFile() const {
    const FileBuffer& b = state.files.buffer;
    const std::string file = FileText();
    if (b.length != file.size()) return ::testing::AssertionFailure() << "length " << b.length << " of " << file.size();
    const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t{b.top} + kBufferSize, file.size());
    if (b.bottom != end) return ::testing::AssertionFailure() << "bottom " << b.bottom << ", expected " << end;
    for (std::uint32_t i = 0; i < kStorageSize; ++i) {
      const std::uint64_t offset = std::uint64_t{b.top} + i;
      const std::uint8_t want = offset < end ? static_cast<std::uint8_t>(file[offset]) : i < kBufferSize ? 0 : 0xFF;
      if (b.storage[i] != want) return ::testing::AssertionFailure() << "window byte " << i;
    }
    return ::testing::AssertionSuccess();
  }

  std::int16_t First(std::uint32_t forward_start = 0, std::uint32_t backward_start = 0) {
    terminal.PushKey(key::kEnter);  // the entry takes the pattern as it is
    ViewParts parts = ViewPartsOf(state);
    return SearchFirst(console, parts, forward_start, backward_start, kNoPatternAssembler);
  }
  std::int16_t Next() {
    ViewParts parts = ViewPartsOf(state);
    return SearchNext(console, parts, Report::kShown);
  }

  // Replace with the view standing in: each match shown is recorded, and
  // the view moves to it as the Hex view does.
  std::int16_t ReplaceAnswering(const std::string& replacement, const std::vector<KeyCode>& answers,
                                std::uint32_t forward_start = 0, std::uint32_t backward_start = 0) {
    SetBytes(state.search.replacement, state.search.replace_length, replacement);
    terminal.PushKeys({key::kEnter, key::kEnter});
    bool at_once = false;
    for (const KeyCode answer : answers) {
      if (answer == kAtOnce) {
        at_once = true;
        continue;
      }
      if (!at_once) terminal.PushCtrl(false);
      terminal.PushKey(answer);
      at_once = false;
    }
    ViewParts parts = ViewPartsOf(state);
    const ShowMatch show = [&] {
      // A Replace that matches its own output would go on for ever.
      if (shown.size() > 100) throw std::runtime_error("Replace went on past every match");
      shown.push_back(state.search.found_offset);
      state.positions.current_offset = state.search.found_offset;
      state.positions.frame = state.search.found_offset & ~0xFu;
      return 0;
    };
    return Replace(console, parts, forward_start, backward_start, show, kNoPatternAssembler);
  }

  TempDir dir;
  std::string name;
  RecordingTerminal terminal{25, 80};
  Console console;
  ProgramState state;
  std::vector<std::uint32_t> shown;
};

TEST_F(SearchDialogs, RepeatedSearchAtTheEndsFindsNothingAndKeepsThePlace) {
  Open(Bytes("abcXXabc"));
  Pattern("abc");
  EXPECT_EQ(First(), kFound);
  EXPECT_EQ(state.search.found_offset, 0u);
  EXPECT_EQ(Next(), kFound);
  EXPECT_EQ(state.search.found_offset, 5u);
  state.positions.frame = 0;
  state.positions.current_offset = 3;
  terminal.PushKey(key::kEnter);
  EXPECT_EQ(Next(), kNotFound);  // the match ended at the file's end
  EXPECT_TRUE(Showed("Target not found"));
  EXPECT_EQ(state.search.found_offset, 5u);
  EXPECT_EQ(state.positions.current_offset, 3u);

  state.search.backward = true;
  EXPECT_EQ(Next(), kFound);
  EXPECT_EQ(state.search.found_offset, 0u);
  terminal.at_take.clear();
  terminal.PushKey(key::kEnter);
  EXPECT_EQ(Next(), kNotFound);  // nothing before offset 0
  EXPECT_TRUE(Showed("Target not found"));
  EXPECT_EQ(state.search.found_offset, 0u);
  EXPECT_EQ(console.windows_open(), 0);
}

TEST_F(SearchDialogs, BlockSearchInsideOutsideAndAfterUnmarking) {
  std::vector<std::uint8_t> bytes(64, '.');
  for (std::uint32_t at : {10u, 30u, 50u}) bytes[at] = 'Q';
  Open(bytes);
  Pattern("Q");
  state.search.block_only = true;
  terminal.PushKey(key::kEnter);
  EXPECT_EQ(First(), kBlockNotMarked);
  EXPECT_TRUE(Showed("Block not marked"));

  state.block = {BlockState::kMarked, 20, 40};
  state.positions.current_offset = 0;  // outside: forward from the block's top
  EXPECT_EQ(First(0, 63), kFound);
  EXPECT_EQ(state.search.found_offset, 30u);
  terminal.PushKey(key::kEnter);
  EXPECT_EQ(Next(), kNotFound);  // 50 lies behind the block
  state.search.backward = true;
  state.positions.current_offset = 25;  // inside: both directions from it
  terminal.PushKey(key::kEnter);
  EXPECT_EQ(First(0, 63), kNotFound);
  state.search.backward = false;
  EXPECT_EQ(First(0, 63), kFound);
  EXPECT_EQ(state.search.found_offset, 30u);

  state.block.state = BlockState::kNone;
  terminal.at_take.clear();
  terminal.PushKey(key::kEnter);
  EXPECT_EQ(Next(), kOutOfBlock);
  EXPECT_TRUE(Showed("Search out block"));
  EXPECT_FALSE(Showed("Block not marked"));
}

TEST_F(SearchDialogs, EscStopsALongSearchWhereItBegan) {
  OpenSparse(64u << 20);
  Pattern("x");
  state.positions = {4096, 4100, 0, 4200};
  const FileBuffer& b = state.files.buffer;
  const std::uint32_t top = b.top, bottom = b.bottom;
  terminal.PushKeys({key::kEnter, key::kEsc, key::kEnter});
  ViewParts parts = ViewPartsOf(state);
  EXPECT_EQ(SearchFirst(console, parts, 4100, 4100, kNoPatternAssembler), kAborted);
  EXPECT_TRUE(Showed("Aborted by hacker"));
  EXPECT_TRUE(Showed("Processing..."));
  EXPECT_EQ(terminal.KeysLeft(), 0u);
  EXPECT_EQ(state.positions.frame, 4096u);
  EXPECT_EQ(state.positions.current_offset, 4100u);
  EXPECT_EQ(b.top, top);
  EXPECT_EQ(b.bottom, bottom);
  EXPECT_TRUE(WindowShowsTheFile());
}

TEST_F(SearchDialogs, NextSearchWithoutAPatternOpensTheEntry) {
  Open(Bytes("abc"));
  EXPECT_EQ(Next(), kNothingDone);
  ASSERT_EQ(console.keys_stacked(), 1);
  EXPECT_EQ(console.ReadKey(), key::kF7);
  EXPECT_TRUE(terminal.at_take.empty());  // no box, no message
}

TEST_F(SearchDialogs, CancelledEntryDoesNothing) {
  Open(Bytes("abc"));
  Pattern("b");
  terminal.PushKey(key::kEsc);
  ViewParts parts = ViewPartsOf(state);
  EXPECT_EQ(SearchFirst(console, parts, 0, 0, kNoPatternAssembler), kNothingDone);
  EXPECT_FALSE(Showed("Processing..."));
  EXPECT_EQ(terminal.KeysLeft(), 0u);
}

TEST_F(SearchDialogs, FoldedSearchFindsCapitalsAndCyrillicLetters) {
  Open(Bytes("xx ABC aBc \x80\x90"));
  Pattern("abc", false);
  EXPECT_EQ(First(), kFound);
  EXPECT_EQ(state.search.found_offset, 3u);
  EXPECT_EQ(Next(), kFound);
  EXPECT_EQ(state.search.found_offset, 7u);
  Pattern("\xA0\xE0", false);  // lower-case a and r of code page 866
  EXPECT_EQ(First(), kFound);
  EXPECT_EQ(state.search.found_offset, 11u);
  Pattern("abc", true);
  terminal.PushKey(key::kEnter);
  EXPECT_EQ(First(), kNotFound);
}

struct ReplaceCase {
  int line;
  std::string file;
  std::string pattern, replacement;
  bool backward;
  std::vector<KeyCode> answers;  // to the question, then the closing box
  std::int16_t result;
  std::string after;
  std::vector<std::uint32_t> shown;  // the matches offered
  std::string total;                 // the "Total replaces: " message, or none
  std::int64_t last = -1;            // found_offset at the end, when not the last match shown
};

const ReplaceCase kReplaceCases[] = {
    // After each replacement the search goes on behind it. The matches after
    // the answer A are replaced without being shown.
    {__LINE__, "aaaa", "aa", "ab", false, {'A', key::kEnter}, kFound, "abab", {0}, "Total replaces: 2", 2},
    // A replacement that holds the pattern is not matched again.
    // clang-format off
    {__LINE__, "\x90" "AAA", "\x90", "\x90\x90", false, {'a', key::kEnter}, kFound, "\x90\x90" "AA", {0},
     // clang-format on
     "Total replaces: 1"},
    {__LINE__, "aaaa", "a", "aa", false, {'A', key::kEnter}, kFound, "aaaa", {0}, "Total replaces: 2", 2},
    {__LINE__, "aab", "ab", "ba", true, {'A', key::kEnter}, kFound, "aba", {1}, "Total replaces: 1"},
    // A 3-byte replacement for a 1-byte pattern overwrites the two bytes after each match.
    // clang-format off
    {__LINE__, "x.....x...", "x", "yzw", false, {'y', 'Y', key::kEnter}, kFound, "yzw...yzw.", {0, 6},
     // clang-format on
     "Total replaces: 2"},
    // N goes on to the next match one byte on; N to every match is "Target not found".
    {__LINE__, "aXaXa", "a", "b", false, {'N', 'n', 'N', key::kEnter}, kNotFound, "aXaXa", {0, 2, 4}, ""},
    {__LINE__, "aXaXa", "a", "b", false, {'N', 'Y', 'n', key::kEnter}, kFound, "aXbXa", {0, 2, 4}, "Total replaces: 1"},
    {__LINE__, "aaa", "aa", "bb", false, {'N', 'Y', key::kEnter}, kFound, "abb", {0, 1}, "Total replaces: 1"},
    // Any other key ends the Replace, also before anything was replaced.
    {__LINE__, "aXaXa", "a", "b", false, {'Q', key::kEnter}, kFound, "aXaXa", {0}, "Total replaces: 0"},
    {__LINE__, "aXaXa", "a", "b", false, {'y', key::kF1, key::kEnter}, kFound, "bXaXa", {0, 2}, "Total replaces: 1"},
    // Esc before a write stops the Replace with what is done.
    // clang-format off
    {__LINE__, "aXaXa", "a", "b", false, {'A', kAtOnce, key::kEsc, key::kEnter, key::kEnter}, kFound, "aXaXa", {0},
     // clang-format on
     "Total replaces: 0"},
    // A longer replacement at the end makes the file grow.
    {__LINE__, "xyzA", "A", "BCDE", false, {'Y', key::kEnter}, kFound, "xyzBCDE", {3}, "Total replaces: 1"},
};

TEST_F(SearchDialogs, ReplaceFollowsTheTable) {
  test::ForEachRow(__FILE__, kReplaceCases, [&](const ReplaceCase& c) {
    CloseFile(state.files.file, state.block);
    state = ProgramState{};
    state.pages = PageSizesFor(console.content_rows());
    ASSERT_TRUE(AllocateStorage(state.files.buffer));
    terminal.at_take.clear();
    shown.clear();
    Open(Bytes(c.file));
    Pattern(c.pattern);
    state.search.backward = c.backward;
    state.positions = {0, 1, 0, 0};
    EXPECT_EQ(ReplaceAnswering(c.replacement, c.answers, 0, static_cast<std::uint32_t>(c.file.size())), c.result);
    EXPECT_EQ(FileText(), c.after);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(Showed("Total replaces: "), !c.total.empty());
    if (!c.total.empty()) {
      EXPECT_TRUE(Showed(c.total));
    }
    EXPECT_EQ(Showed("Target not found"), c.result == kNotFound);
    if (c.result == kNotFound) {
      EXPECT_EQ(state.positions.current_offset, 1u);  // the view as before the Replace
    } else {
      EXPECT_EQ(state.search.found_offset, c.last >= 0 ? static_cast<std::uint32_t>(c.last) : c.shown.back());
    }
    const bool replaced = !c.total.empty() && c.total != "Total replaces: 0";
    EXPECT_EQ(state.files.file.flags.write_state == WriteState::kUpdated, replaced);
    EXPECT_TRUE(WindowShowsTheFile());
    EXPECT_EQ(terminal.KeysLeft(), 0u);
    EXPECT_EQ(console.windows_open(), 0);
  });
}

// What replacing every match one by one writes, the next search starting
// behind each replacement (forward) or a pattern's length before its match
// (backward); the count through count.
std::string ReplacedOneByOne(std::string text, const std::string& pattern, const std::string& replacement,
                             bool backward, std::uint32_t& count) {
  count = 0;
  const std::size_t length = pattern.size();
  auto write = [&](std::size_t at) {
    if (at + replacement.size() > text.size()) text.resize(at + replacement.size());
    text.replace(at, replacement.size(), replacement);
    ++count;
  };
  if (backward) {
    for (std::size_t from = text.size() - length;;) {
      const std::size_t at = text.rfind(pattern, from);
      if (at == std::string::npos) break;
      write(at);
      if (at < length) break;
      from = at - length;
    }
  } else {
    for (std::size_t at = text.find(pattern); at != std::string::npos;
         at = text.find(pattern, at + replacement.size())) {
      write(at);
    }
  }
  return text;
}

// Replace All over matches in many windows, both ways and with replacements
// longer and shorter than the pattern: the file ends as replacing the
// matches one by one leaves it, no match after the first is shown, and the
// terminal gets a few frames, not one a match.
TEST_F(SearchDialogs, ReplaceAllOverManyWindowsWritesWhatOneByOneWould) {
  struct AllCase {
    int line;
    std::string pattern, replacement;
    bool backward;
  };
  const AllCase cases[] = {
      {__LINE__, "ab", "xyz", false},
      {__LINE__, "ab", "xyz", true},  // each replacement reaches into the one written before
      {__LINE__, "abab", "c", false},
      {__LINE__, "b", "bb", true},
  };
  std::mt19937 random(5);
  std::string text(300000, '.');
  for (char& c : text) c = "ab.."[random() % 4];
  for (const AllCase& c : cases) {
    SCOPED_TRACE(c.line);
    CloseFile(state.files.file, state.block);
    state = ProgramState{};
    state.pages = PageSizesFor(console.content_rows());
    ASSERT_TRUE(AllocateStorage(state.files.buffer));
    shown.clear();
    terminal.at_take.clear();
    Open(Bytes(text));
    Pattern(c.pattern);
    state.search.backward = c.backward;
    std::uint32_t count = 0;
    const std::string want = ReplacedOneByOne(text, c.pattern, c.replacement, c.backward, count);
    ASSERT_GT(count, 1000u);
    const int shows_before = terminal.flushes();
    EXPECT_EQ(ReplaceAnswering(c.replacement, {'A', key::kEnter}, 0, static_cast<std::uint32_t>(text.size())), kFound);
    EXPECT_LT(terminal.flushes() - shows_before, 40) << terminal.flushes() - shows_before;
    EXPECT_TRUE(FileText() == want);
    EXPECT_TRUE(Showed("Total replaces: " + std::to_string(count)));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(WindowShowsTheFile());
    EXPECT_EQ(terminal.KeysLeft(), 0u);
  }
}

// Esc in Replace All before the second write: the view goes back to the
// match replaced, not to the one left as it was.
TEST_F(SearchDialogs, EscInReplaceAllEndsOnTheLastReplacement) {
  Open(Bytes("aXaXa"));
  Pattern("a");
  EXPECT_EQ(ReplaceAnswering("b", {'Y', 'A', kAtOnce, key::kEsc, key::kEnter, key::kEnter}), kFound);
  EXPECT_EQ(FileText(), "bXaXa");
  EXPECT_EQ(shown, (std::vector<std::uint32_t>{0, 2}));
  EXPECT_TRUE(Showed("Aborted by hacker"));
  EXPECT_TRUE(Showed("Total replaces: 1"));
  EXPECT_EQ(state.search.found_offset, 0u);
  EXPECT_EQ(terminal.KeysLeft(), 0u);
}

TEST_F(SearchDialogs, LongerReplacementAtTheEndOfAFullWindow) {
  std::vector<std::uint8_t> bytes(kBufferSize, 0);
  bytes.back() = 0x41;
  Open(bytes);
  Pattern("A");
  EXPECT_EQ(ReplaceAnswering(std::string(20, 'B'), {'Y', key::kEnter}), kFound);
  EXPECT_EQ(FileText().size(), kBufferSize + 19);
  EXPECT_EQ(FileText().substr(kBufferSize - 1), std::string(20, 'B'));
  const FileBuffer& b = state.files.buffer;
  EXPECT_EQ(b.length, kBufferSize + 19);
  EXPECT_EQ(b.bottom, b.length);  // the view went to the match: the window ends with the file
  for (std::uint32_t i = kBufferSize; i < kStorageSize; ++i) EXPECT_EQ(b.storage[i], 0xFF) << i;
  EXPECT_TRUE(WindowShowsTheFile());
}

TEST_F(SearchDialogs, ReplaceInAReadOnlyFileSaysSoAndCountsNothing) {
  Open(Bytes("aXa"));
  Pattern("a");
  // The name now names a directory: the file can't be opened for writing.
  ASSERT_EQ(unlink(name.c_str()), 0);
  ASSERT_EQ(mkdir(name.c_str(), 0755), 0);
  EXPECT_EQ(ReplaceAnswering("b", {'Y', key::kEnter, key::kEnter, key::kEnter}), kFound);
  EXPECT_TRUE(Showed("Read-only mode"));
  EXPECT_TRUE(Showed("Can't open file"));
  EXPECT_TRUE(Showed("Total replaces: 0"));
  EXPECT_EQ(state.files.file.flags.write_state, WriteState::kNone);
  EXPECT_EQ(terminal.KeysLeft(), 0u);
}

// A file size limit lets the second write reach the file only in part: the
// bytes that landed are put back, so the file holds the first replacement
// whole and nothing of the second. The Replace stops there, counts the one
// replacement and leaves the window showing the file. Run in a child, which alone gets the
// limit; the child reports the checks that failed as bits of its status.
TEST_F(SearchDialogs, FailingWriteStopsWithTheCountOfWhatWasWritten) {
  std::vector<std::uint8_t> bytes(100, '.');
  bytes[10] = bytes[99] = 'A';
  Open(bytes);
  Pattern("A");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{110, 110};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(0x80);
    int failed = 0;
    if (ReplaceAnswering(std::string(20, 'B'), {'A', key::kEnter, key::kEnter}) != kFound) failed |= 1;
    if (!Showed("Total replaces: 1")) failed |= 2;
    if (!Showed("Write error: File too large; nothing was changed")) failed |= 4;
    if (!WindowShowsTheFile()) failed |= 8;
    if (state.files.file.flags.write_state != WriteState::kUpdated) failed |= 16;
    if (terminal.KeysLeft() != 0) failed |= 32;
    _exit(failed);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string want(10, '.');
  want += std::string(20, 'B') + std::string(69, '.') + "A";
  EXPECT_EQ(FileText(), want);
}

// A replacement straddling the end of the file's one allocated page on a
// full disk lands only up to the hole; what landed is put back, so the
// match is as it was and the message says nothing was changed.
TEST_F(SearchDialogs, AReplacementThatFillsTheDiskPartWayChangesNothing) {
  const std::string mount_point = dir.Path("fs");
  ASSERT_EQ(mkdir(mount_point.c_str(), 0755), 0);
  const test::ChildReport report = test::RunInChild([&]() -> std::string {
    if (std::string skip = test::MountSmallTmpfs(mount_point); !skip.empty()) return skip;
    name = mount_point + "/sparse.bin";
    std::vector<std::uint8_t> first(test::kFullDiskPage, '.');
    first[test::kFullDiskPage - 2] = 'X';
    if (std::string made = test::MakeFileOnFullDisk(mount_point, name, first, 2 * test::kFullDiskPage); !made.empty())
      return made;
    OpenFile(console, state.files, state.positions, state.block, state.search, name);
    Pattern("X");
    std::string failures;
    if (ReplaceAnswering("\xAA\xBB\xCC\xDD", {'Y', key::kEnter, key::kEnter}) != kFound) failures += "result; ";
    if (!Showed("Write error: No space left on device; nothing was changed")) failures += "no write error; ";
    if (!Showed("Total replaces: 0")) failures += "count; ";
    if (state.files.file.flags.write_state == WriteState::kUpdated) failures += "the state letter says written; ";
    std::string want(first.begin(), first.end());
    want.resize(2 * test::kFullDiskPage, '\0');
    if (FileText() != want) failures += "the file changed; ";
    return failures;
  });
  if (report.skipped()) GTEST_SKIP() << report.text;
  EXPECT_EQ(report.text, "");
}

struct PromptCase {
  int line;
  int row;
  int offset;
};

// The question of an 80 x 25 screen covers rows 10..15 (its shadow included).
const PromptCase kPromptCases[] = {
    // clang-format off
    {__LINE__, 9, 0},  {__LINE__, 10, 1},   {__LINE__, 11, 2},  {__LINE__, 12, 3},
    {__LINE__, 13, -3}, {__LINE__, 14, -2}, {__LINE__, 15, -1}, {__LINE__, 16, 0},
    // clang-format on
};

TEST(PromptOffset, MovesTheQuestionOffTheMatchByTheShorterWay) {
  test::ForEachRow(__FILE__, kPromptCases, [](const PromptCase& c) {
    const int offset = PromptOffset(10, 15, c.row);
    EXPECT_EQ(offset, c.offset);
    // The box's rows 10 + offset .. 14 + offset and its shadow row below.
    EXPECT_TRUE(c.row < 10 + offset || c.row > 15 + offset);
  });
}

}  // namespace
}  // namespace vorn

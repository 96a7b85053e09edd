// The engine over a file in memory: where each search starts and stops, what
// it finds at the limits, and where it leaves the window.
#include "search/search_engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "search/literal_scan.h"
#include "search/memory_source.h"
#include "search/search_state.h"

namespace vorn {
namespace {

using test::FileImage;
using test::LiteralScan;
using test::MemorySource;

constexpr std::uint32_t kWindow = 49152;

SearchState StateFor(std::string_view pattern, bool exact, bool backward, bool block_only = false) {
  SearchState state;
  state.pattern_length = static_cast<std::int16_t>(pattern.size());
  std::memcpy(state.pattern.data(), pattern.data(), pattern.size());
  FoldPattern(state, state.pattern_length);
  state.exact_match = exact;
  state.backward = backward;
  state.block_only = block_only;
  return state;
}

// length bytes of fill with text laid in at each of the offsets.
FileImage FileOf(std::uint64_t length, char fill, std::string_view text = {}, std::vector<std::uint64_t> offsets = {}) {
  FileImage image;
  image.length = length;
  image.fill = static_cast<std::uint8_t>(fill);
  for (const std::uint64_t at : offsets) image.Put(at, {text.begin(), text.end()});
  return image;
}

constexpr MarkedBlock kNoBlock{};

struct Row {
  int line;
  std::uint32_t length;
  std::string_view text;  // laid into a file of '.' at at1 (and at2 when not 0)
  std::uint32_t at1, at2;
  std::string_view pattern;
  bool exact, backward, block_only;
  MarkedBlock block;
  std::uint32_t current, forward_start, backward_start;
  SearchResult result;
  std::uint32_t found;
};

constexpr SearchResult kFound = SearchResult::kFound;
constexpr SearchResult kNotFound = SearchResult::kNotFound;

// clang-format off
constexpr Row kRows[] = {
  // A 1-byte pattern: every byte is tested, in both directions.
  {__LINE__, 100, "x", 50, 0, "x", true, false, false, kNoBlock, 0, 0, 99, kFound, 50},
  {__LINE__, 100, "x", 50, 0, "x", true, true, false, kNoBlock, 0, 0, 99, kFound, 50},
  {__LINE__, 100, "x", 50, 0, "x", true, false, false, kNoBlock, 0, 51, 99, kNotFound, 0},
  {__LINE__, 100, "x", 50, 0, "x", true, true, false, kNoBlock, 0, 0, 49, kNotFound, 0},
  {__LINE__, 100, "x", 0, 0, "x", true, true, false, kNoBlock, 0, 0, 0, kFound, 0},
  // A match ending at the file's end is found; one that would pass it is not.
  {__LINE__, 100, "end", 97, 0, "end", true, false, false, kNoBlock, 0, 0, 0, kFound, 97},
  {__LINE__, 100, "end", 97, 0, "end", true, false, false, kNoBlock, 0, 97, 0, kFound, 97},
  {__LINE__, 100, "en", 98, 0, "end", true, false, false, kNoBlock, 0, 0, 0, kNotFound, 0},
  // ... and at block bottom + 1 the same (current offset outside: from the top).
  {__LINE__, 100, "abc", 57, 0, "abc", true, false, true, {true, 10, 59}, 80, 0, 0, kFound, 57},
  {__LINE__, 100, "abc", 58, 0, "abc", true, false, true, {true, 10, 59}, 80, 0, 0, kNotFound, 0},
  {__LINE__, 100, "abc", 10, 0, "abc", true, true, true, {true, 10, 59}, 80, 0, 0, kFound, 10},
  {__LINE__, 100, "abc", 9, 0, "abc", true, true, true, {true, 10, 59}, 80, 0, 0, kNotFound, 0},
  // A backward start near the end is brought down to the last start that fits.
  {__LINE__, 100, "tail", 96, 0, "tail", true, true, false, kNoBlock, 0, 0, 99, kFound, 96},
  {__LINE__, 100, "tail", 96, 0, "tail", true, true, false, kNoBlock, 0, 0, 0xFFFFFFFF, kFound, 96},
  {__LINE__, 100, "tail", 46, 0, "tail", true, true, true, {true, 0, 49}, 80, 0, 0, kFound, 46},
  {__LINE__, 100, "tail", 47, 0, "tail", true, true, true, {true, 0, 49}, 80, 0, 0, kNotFound, 0},
  // Folded: abc finds aBc; exactly, it does not. Code page 866 a, e find A, E.
  {__LINE__, 100, "aBc", 20, 0, "abc", false, false, false, kNoBlock, 0, 0, 0, kFound, 20},
  {__LINE__, 100, "ABC", 20, 0, "abc", false, true, false, kNoBlock, 0, 0, 99, kFound, 20},
  {__LINE__, 100, "aBc", 20, 0, "abc", true, false, false, kNoBlock, 0, 0, 0, kNotFound, 0},
  {__LINE__, 100, "\x80\x95", 30, 0, "\xA0\xE5", false, false, false, kNoBlock, 0, 0, 0, kFound, 30},
  {__LINE__, 100, "\x80\x95", 30, 0, "\xA0\xE5", true, false, false, kNoBlock, 0, 0, 0, kNotFound, 0},
  {__LINE__, 100, "\xF0", 30, 0, "\xF1", false, false, false, kNoBlock, 0, 0, 0, kNotFound, 0},
  // Block, current offset inside: both directions start there.
  {__LINE__, 100, "ab", 15, 35, "ab", true, false, true, {true, 10, 60}, 20, 0, 0, kFound, 35},
  {__LINE__, 100, "ab", 15, 35, "ab", true, true, true, {true, 10, 60}, 20, 0, 0, kFound, 15},
  // ... outside: forward from the block's top, backward from its bottom.
  {__LINE__, 100, "ab", 15, 35, "ab", true, false, true, {true, 10, 60}, 80, 0, 0, kFound, 15},
  {__LINE__, 100, "ab", 15, 35, "ab", true, true, true, {true, 10, 60}, 5, 0, 0, kFound, 35},
  // Matches straddling two window loads, forward and backward.
  {__LINE__, 100000, "needle", 49149, 0, "needle", true, false, false, kNoBlock, 0, 0, 0, kFound, 49149},
  {__LINE__, 100000, "needle", 50845, 0, "needle", true, true, false, kNoBlock, 0, 0, 99999, kFound, 50845},
  {__LINE__, 300000, "Needle", 200001, 0, "nEEdle", false, false, false, kNoBlock, 0, 0, 0, kFound, 200001},
  {__LINE__, 300000, "Needle", 1000, 0, "nEEdle", false, true, false, kNoBlock, 0, 0, 299999, kFound, 1000},
  // A search that finds nothing over many windows ends, in both directions.
  {__LINE__, 300000, "Needle", 1000, 0, "needless", false, true, false, kNoBlock, 0, 0, 299999, kNotFound, 0},
  {__LINE__, 300000, "Needle", 1000, 0, "needless", false, false, false, kNoBlock, 0, 0, 0, kNotFound, 0},
  {__LINE__, 300000, "Needle", 1000, 0, "Needle", true, true, true, {true, 1001, 200000}, 0, 0, 0, kNotFound, 0},
};
// clang-format on

TEST(SearchFrom, TableOfStartsAndLimits) {
  for (const Row& row : kRows) {
    std::vector<std::uint64_t> offsets = {row.at1};
    if (row.at2 != 0) offsets.push_back(row.at2);
    const FileImage file = FileOf(row.length, '.', row.text, offsets);
    MemorySource source(file);
    SearchState state = StateFor(row.pattern, row.exact, row.backward, row.block_only);
    state.found_offset = 7;
    const SearchPlace place{row.current, row.forward_start, row.backward_start, row.block};
    const test::WindowModel before = source.window;
    const ScanOutcome outcome = SearchFrom(state, place, source);
    EXPECT_EQ(outcome.result, row.result) << __FILE__ << ":" << row.line;
    if (row.result != kFound) {
      EXPECT_EQ(state.found_offset, 7u) << __FILE__ << ":" << row.line;
      continue;
    }
    EXPECT_EQ(outcome.found_offset, row.found) << __FILE__ << ":" << row.line;
    EXPECT_EQ(state.found_offset, row.found) << __FILE__ << ":" << row.line;
    // The window where the step-by-step window scan leaves it.
    const std::vector<std::uint8_t> pattern(
        row.exact ? state.pattern.begin() : state.folded_pattern.begin(),
        (row.exact ? state.pattern.begin() : state.folded_pattern.begin()) + state.pattern_length);
    LiteralScan literal(file, before, pattern, !row.exact);
    const std::int64_t start = row.block_only ? (row.backward ? row.block.bottom : row.block.top)
                               : row.backward ? row.backward_start
                                              : row.forward_start;
    const bool inside = row.block_only && row.block.top <= row.current && row.current <= row.block.bottom;
    const std::int64_t from = inside ? row.current : start;
    const std::int64_t lower = row.block_only ? row.block.top : 0;
    const std::int64_t upper = row.block_only ? row.block.bottom + 1 : row.length;
    const test::LiteralOutcome want =
        row.backward ? literal.Backward(from, lower, upper) : literal.Forward(from, lower, upper);
    EXPECT_EQ(want.found, row.found) << __FILE__ << ":" << row.line;
    EXPECT_EQ(outcome.window_top, want.top) << __FILE__ << ":" << row.line;
  }
}

// The same straddling matches with the windows worked out by hand. Forward
// from 0 the first window is 0 .. 49151; the match at 49149 runs past it, so
// the window is filled half a window (24,576 bytes) before the match.
// Backward from 99994 the first window is the file's last 49,152 bytes (top
// 50848), which the match at 50845 begins before: the same rule again.
TEST(SearchFrom, MatchesPastTheFirstWindowGetTheWindowAroundThem) {
  const FileImage file_forward = FileOf(100000, '.', "needle", {49149});
  MemorySource forward(file_forward);
  SearchState state = StateFor("needle", true, false);
  ScanOutcome outcome = SearchFrom(state, {0, 0, 0, kNoBlock}, forward);
  EXPECT_EQ(outcome.found_offset, 49149u);
  EXPECT_EQ(outcome.window_top, 49149u - kWindow / 2);
  EXPECT_EQ(forward.window.top, outcome.window_top);

  const FileImage file_backward = FileOf(100000, '.', "needle", {50845});
  MemorySource backward(file_backward);
  state = StateFor("needle", true, true);
  outcome = SearchFrom(state, {0, 0, 99999, kNoBlock}, backward);
  EXPECT_EQ(outcome.found_offset, 50845u);
  EXPECT_EQ(outcome.window_top, 50845u - kWindow / 2);
  EXPECT_EQ(backward.window.top, outcome.window_top);
}

// A match far from the start: the bytes before it are read once, by the
// scan, and the window lands around the match (forward), or at offset 0 when
// the match lies in the file's first half window (backward).
TEST(SearchFrom, FarMatchesAreReadOnce) {
  const FileImage file_high = FileOf(2000000, '.', "needle", {1500000});
  MemorySource forward(file_high);
  SearchState state = StateFor("needle", true, false);
  ScanOutcome outcome = SearchFrom(state, {0, 0, 0, kNoBlock}, forward);
  EXPECT_EQ(outcome.found_offset, 1500000u);
  EXPECT_EQ(outcome.window_top, 1500000u - kWindow / 2);
  EXPECT_LT(forward.bytes_read, 1500000u + kDefaultReadSize);

  const FileImage file_low = FileOf(2000000, '.', "needle", {10000});
  MemorySource backward(file_low);
  state = StateFor("needle", true, true);
  outcome = SearchFrom(state, {0, 0, 1999999, kNoBlock}, backward);
  EXPECT_EQ(outcome.found_offset, 10000u);
  EXPECT_EQ(outcome.window_top, 0u);
  EXPECT_LT(backward.bytes_read, 1990000u + kDefaultReadSize);
}

TEST(SearchFrom, BlockSearchWithoutMarkedBlock) {
  MemorySource source(FileOf(100, '.', "ab", {10}));
  SearchState state = StateFor("ab", true, false, true);
  const MarkedBlock marking{false, 0, 50};
  EXPECT_EQ(SearchFrom(state, {0, 0, 0, marking}, source).result, SearchResult::kBlockNotMarked);
  EXPECT_EQ(source.reads, 0);
}

TEST(SearchFrom, PatternLengthOutsideItsRangeDoesNothing) {
  MemorySource source(FileOf(100, 'a'));
  SearchState state = StateFor("a", true, false);
  for (const int length : {0, -1, 21}) {
    state.pattern_length = static_cast<std::int16_t>(length);
    EXPECT_EQ(SearchFrom(state, {}, source).result, SearchResult::kNothingDone) << length;
  }
}

TEST(SearchFrom, ReadErrorIsReported) {
  MemorySource source(FileOf(100000, '.'));
  source.fail_reads = true;
  SearchState state = StateFor("ab", true, false);
  EXPECT_EQ(SearchFrom(state, {}, source).result, SearchResult::kReadError);
}

// A backward search in an empty file (the Text view's start there is page
// end - 1, FFFFFFFF) ends at once, reading nothing.
TEST(SearchFrom, EmptyFileEndsAtOnceInBothDirections) {
  MemorySource source(FileOf(0, '.'));
  SearchState state = StateFor("a", true, true);
  EXPECT_EQ(SearchFrom(state, {0, 0, 0xFFFFFFFF, kNoBlock}, source).result, kNotFound);
  state.backward = false;
  EXPECT_EQ(SearchFrom(state, {0, 0, 0xFFFFFFFF, kNoBlock}, source).result, kNotFound);
  EXPECT_EQ(source.reads + source.ensure_calls + source.polls, 0);
}

// Esc is asked only between pieces past the first window: a long search
// stops, a match in the window in hand is still reported.
TEST(SearchFrom, StopRequestEndsALongSearchOnly) {
  SearchState state = StateFor("needle", true, false);
  MemorySource absent(FileOf(4 << 20, '.'));
  absent.stop_after_polls = 0;
  EXPECT_EQ(SearchFrom(state, {}, absent).result, SearchResult::kAborted);
  EXPECT_EQ(absent.polls, 1);

  MemorySource near(FileOf(4 << 20, '.', "needle", {40000}));
  near.stop_after_polls = 0;
  near.read_size = 1000;  // many pieces inside the first window
  EXPECT_EQ(SearchFrom(state, {}, near).result, kFound);
  EXPECT_EQ(near.polls, 0);

  // Backward the same.
  state.backward = true;
  MemorySource back(FileOf(4 << 20, '.', "needle", {(4 << 20) - 40000}));
  back.stop_after_polls = 0;
  back.read_size = 1000;
  EXPECT_EQ(SearchFrom(state, {0, 0, 0xFFFFFFFF, kNoBlock}, back).result, kFound);
  EXPECT_EQ(back.polls, 0);
  MemorySource back_absent(FileOf(4 << 20, '.'));
  back_absent.stop_after_polls = 2;
  EXPECT_EQ(SearchFrom(state, {0, 0, 0xFFFFFFFF, kNoBlock}, back_absent).result, SearchResult::kAborted);
  EXPECT_EQ(back_absent.polls, 3);
}

// Polls come at least every piece: a search of 64 MB asks about 64 times.
TEST(SearchFrom, AsksForStopEveryPiece) {
  SearchState state = StateFor("needle", true, false);
  MemorySource source(FileOf(64 << 20, '.'));
  EXPECT_EQ(SearchFrom(state, {}, source).result, kNotFound);
  EXPECT_GE(source.polls, (64 << 20) / static_cast<int>(kDefaultReadSize) - 1);
}

// A repeated search after a match at 0 backward, or at the last possible
// start forward, finds nothing: the start one byte before 0 is not wrapped
// round to the file's end.
TEST(ScanNext, EndsAtBothEnds) {
  const FileImage file = FileOf(6, '.', "abcabc", {0});
  MemorySource source(file);
  SearchState state = StateFor("abc", true, true);
  ScanOutcome outcome = SearchFrom(state, {0, 0, 5, kNoBlock}, source);
  ASSERT_EQ(outcome.found_offset, 3u);
  EXPECT_EQ(ScanNext(state, kNoBlock, source).found_offset, 0u);
  const int reads = source.reads + source.ensure_calls;
  EXPECT_EQ(ScanNext(state, kNoBlock, source).result, kNotFound);
  EXPECT_EQ(source.reads + source.ensure_calls, reads);
  EXPECT_EQ(state.found_offset, 0u);

  state.backward = false;
  EXPECT_EQ(ScanNext(state, kNoBlock, source).found_offset, 3u);
  EXPECT_EQ(ScanNext(state, kNoBlock, source).result, kNotFound);
  EXPECT_EQ(state.found_offset, 3u);
}

TEST(ScanNext, BlockModeNeedsTheLastMatchInAMarkedBlock) {
  MemorySource source(FileOf(100, '.', "ab", {20, 40}));
  SearchState state = StateFor("ab", true, false, true);
  state.found_offset = 20;
  EXPECT_EQ(ScanNext(state, {true, 10, 60}, source).found_offset, 40u);
  EXPECT_EQ(ScanNext(state, {true, 10, 60}, source).result, kNotFound);
  state.found_offset = 20;
  EXPECT_EQ(ScanNext(state, {false, 10, 60}, source).result, SearchResult::kOutOfBlock);
  EXPECT_EQ(ScanNext(state, {true, 21, 60}, source).result, SearchResult::kOutOfBlock);
  EXPECT_EQ(ScanNext(state, {true, 0, 19}, source).result, SearchResult::kOutOfBlock);
  state.pattern_length = 0;
  EXPECT_EQ(ScanNext(state, {true, 10, 60}, source).result, SearchResult::kNothingDone);
}

// Near 4 GiB - 1 no sum wraps: the last byte is at FFFFFFFE and nothing
// lies behind it.
TEST(SearchLimits, HoldUpToTheLargestFile) {
  FileImage file = FileOf(0xFFFFFFFF, '\0');
  file.Put(0xFFFFFFFD, {0xFF, 0x41});
  MemorySource source(file);
  // Backward for FF from behind the last byte: the real FF, not one behind the file.
  SearchState state = StateFor("\xFF", true, true);
  ScanOutcome outcome = SearchFrom(state, {0, 0, 0xFFFFFFFF, kNoBlock}, source);
  EXPECT_EQ(outcome.result, kFound);
  EXPECT_EQ(outcome.found_offset, 0xFFFFFFFDu);
  EXPECT_EQ(outcome.window_top, 0xFFFFFFFFu - kWindow);
  // A match ending at the file's end.
  state = StateFor("\xFF\x41", true, false);
  outcome = SearchFrom(state, {0, 0xFFFFFFF0, 0, kNoBlock}, source);
  EXPECT_EQ(outcome.found_offset, 0xFFFFFFFDu);
  // The next search forward from behind the last match ends at once.
  EXPECT_EQ(ScanNext(state, kNoBlock, source).result, kNotFound);
  state = StateFor(std::string_view("\0\0", 2), true, false);
  state.found_offset = 0xFFFFFFFD;  // as after a match of 00 00 in the last two bytes
  const int reads = source.reads;
  EXPECT_EQ(ScanNext(state, kNoBlock, source).result, kNotFound);
  EXPECT_EQ(source.reads, reads);
  // A block ending at the last byte.
  state = StateFor("\x41", true, true, true);
  outcome = SearchFrom(state, {0, 0, 0, {true, 0xFFFFFF00, 0xFFFFFFFE}}, source);
  EXPECT_EQ(outcome.found_offset, 0xFFFFFFFEu);
}

}  // namespace
}  // namespace vorn

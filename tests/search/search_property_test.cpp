// Random files, patterns, places and blocks: the engine finds what a naive
// search finds, and leaves the window where the step-by-step window scan
// leaves it, in both directions and both comparisons, with windows small
// enough for many reloads and scan pieces of every size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "search/literal_scan.h"
#include "search/memory_source.h"
#include "search/naive_search.h"
#include "search/search_engine.h"
#include "search/search_state.h"

namespace vorn {
namespace {

using test::FileImage;
using test::LiteralScan;
using test::MemorySource;
using test::NaiveFind;

// Few distinct bytes make matches common: letters in both cases (ASCII and
// code page 866), 0xF1, which does not fold, and two bytes of other kinds.
constexpr std::uint8_t kAlphabet[] = {'a', 'A', 'b', 'B', 0xA0, 0x80, 0xE5, 0x95, 0xF1, 0x00, 0xFF};

struct Case {
  std::uint32_t seed = 0;
  FileImage file;
  std::uint64_t capacity = 0;
  std::size_t read_size = 0;
  test::WindowModel start_window;
  SearchState state;
  SearchPlace place;
  std::string Describe() const {
    std::ostringstream text;
    text << "seed " << seed << " length " << file.length << " capacity " << capacity << " read size " << read_size
         << " pattern length " << state.pattern_length << (state.exact_match ? " exact" : " folded")
         << (state.backward ? " backward" : " forward") << (state.block_only ? " block " : " full ") << place.block.top
         << ".." << place.block.bottom << (place.block.marked ? "" : " unmarked") << " current " << place.current_offset
         << " starts " << place.forward_start << "/" << place.backward_start << " window top " << start_window.top;
    return text.str();
  }
};

class CaseMaker {
 public:
  explicit CaseMaker(std::uint32_t seed) : random_(seed) { made_.seed = seed; }

  Case Make() {
    Case& c = made_;
    const bool big = Chance(10);
    // A window holds at least twice the longest pattern, as the viewer's does:
    // a refill puts the offset half a window in, so its bytes are all there.
    c.capacity = big ? 49152 : Uniform(2 * kMaxPatternLength, 300);
    const std::uint64_t length = big ? Uniform(49153, 160000) : Uniform(0, 2500);
    std::vector<std::uint8_t> bytes(length);
    const std::size_t kinds = Uniform(1, std::size(kAlphabet));
    for (auto& byte : bytes) byte = kAlphabet[Uniform(0, kinds - 1)];
    // In a large file, now and then a pattern of other bytes that occurs once,
    // far into the file, so that the skips are followed over long stretches.
    const bool plant = big && Chance(50);
    if (plant) {
      const std::size_t at = Uniform(length / 2, length - kMaxPatternLength);
      for (int i = 0; i < kMaxPatternLength; ++i) bytes[at + i] = static_cast<std::uint8_t>(Uniform(0x30, 0x39));
      planted_at_ = at;
    }
    c.file = FileImage::Of(bytes);
    c.read_size = Chance(big ? 50 : 20) ? kDefaultReadSize : Uniform(40, 700);
    MakeState(c.state, bytes, plant);
    MakePlace(c, length);
    return c;
  }

 private:
  std::uint64_t Uniform(std::uint64_t low, std::uint64_t high) {
    return std::uniform_int_distribution<std::uint64_t>(low, high)(random_);
  }
  bool Chance(int percent) { return Uniform(1, 100) <= static_cast<std::uint64_t>(percent); }

  // Mostly a piece of the file (so that it is found), sometimes bytes of the
  // alphabet; its letters' case changed at random.
  void MakeState(SearchState& state, const std::vector<std::uint8_t>& bytes, bool planted) {
    const int length = planted      ? static_cast<int>(Uniform(4, kMaxPatternLength))
                       : Chance(20) ? 1
                                    : static_cast<int>(Uniform(1, kMaxPatternLength));
    state.pattern_length = static_cast<std::int16_t>(length);
    const bool from_file = bytes.size() >= static_cast<std::size_t>(length) && (planted || Chance(70));
    const std::size_t at = planted ? planted_at_ : from_file ? Uniform(0, bytes.size() - length) : 0;
    for (int i = 0; i < length; ++i) {
      std::uint8_t byte = from_file ? bytes[at + i] : kAlphabet[Uniform(0, std::size(kAlphabet) - 1)];
      if (Chance(30) && (byte == 'a' || byte == 'A')) byte ^= 0x20;
      state.pattern[i] = byte;
    }
    FoldPattern(state, length);
    state.exact_match = Chance(50);
    state.backward = Chance(50);
    state.block_only = Chance(30);
  }

  void MakePlace(Case& c, std::uint64_t length) {
    SearchPlace& place = c.place;
    const std::uint64_t end = length + 30;  // starts past the end happen too
    place.forward_start = static_cast<std::uint32_t>(Uniform(0, end));
    place.backward_start = Chance(10) ? 0xFFFFFFFF : static_cast<std::uint32_t>(Uniform(0, end));
    place.current_offset = static_cast<std::uint32_t>(Uniform(0, length));
    if (length > 0) {
      const std::uint64_t a = Uniform(0, length - 1);
      const std::uint64_t b = Uniform(0, length - 1);
      place.block = {Chance(90), static_cast<std::uint32_t>(std::min(a, b)),
                     static_cast<std::uint32_t>(std::max(a, b))};
    }
    c.start_window.capacity = c.capacity;
    const std::uint64_t top = length > c.capacity ? Uniform(0, length - c.capacity) : 0;
    c.start_window.Fill(top, length);
    // The window holds the page that starts at the frame.
    const std::uint64_t bottom = c.start_window.bottom;
    const std::uint64_t page = bottom < length ? kMaxPatternLength : 0;
    c.start_window.frame = Uniform(top, std::max(top, bottom - std::min(bottom, page)));
  }

  std::mt19937 random_;
  Case made_;
  std::size_t planted_at_ = 0;
};

// The start and limits the place gives, as the engine must choose them.
struct Plan {
  bool runs = false;
  std::int64_t start = 0;
  std::int64_t lower = 0;
  std::int64_t upper = 0;
};

Plan PlanOf(const Case& c) {
  const SearchState& state = c.state;
  const MarkedBlock& block = c.place.block;
  Plan plan{true, state.backward ? c.place.backward_start : c.place.forward_start, 0,
            static_cast<std::int64_t>(c.file.length)};
  if (state.block_only) {
    if (!block.marked) return {};
    const std::uint32_t current = c.place.current_offset;
    const bool inside = block.top <= current && current <= block.bottom;
    plan.start = inside ? current : state.backward ? block.bottom : block.top;
    plan.lower = block.top;
    plan.upper = std::int64_t{block.bottom} + 1;
  }
  return plan;
}

std::vector<std::uint8_t> PatternInUse(const SearchState& state) {
  const auto& bytes = state.exact_match ? state.pattern : state.folded_pattern;
  return {bytes.begin(), bytes.begin() + state.pattern_length};
}

// Compares a search's outcome with the naive search over the same starts;
// false after a failure or when nothing was found.
bool AgreesWithNaive(const Case& c, const Plan& plan, const SearchState& state, const ScanOutcome& outcome) {
  const std::vector<std::uint8_t> pattern = PatternInUse(state);
  const auto length = static_cast<std::int64_t>(pattern.size());
  std::optional<std::int64_t> naive;
  if (state.backward) {
    const std::int64_t from = std::min(plan.start, plan.upper - length);
    naive = NaiveFind(c.file, from, plan.lower, true, pattern, !state.exact_match);
  } else {
    const std::int64_t from = std::max(plan.start, plan.lower);
    naive = NaiveFind(c.file, from, plan.upper - length, false, pattern, !state.exact_match);
  }
  EXPECT_EQ(outcome.result == SearchResult::kFound, naive.has_value()) << c.Describe();
  if (naive.has_value() && outcome.result == SearchResult::kFound) {
    EXPECT_EQ(outcome.found_offset, *naive) << c.Describe();
    EXPECT_EQ(state.found_offset, *naive) << c.Describe();
  }
  return !::testing::Test::HasFailure() && outcome.result == SearchResult::kFound;
}

TEST(SearchProperty, AgreesWithNaiveSearchAndWindowByWindowScan) {
  constexpr int kCases = 4000;
  int found = 0;
  int reloaded = 0;
  int far = 0;  // found past the first window, far from the start
  for (std::uint32_t seed = 1; seed <= kCases; ++seed) {
    Case c = CaseMaker(seed).Make();
    MemorySource source(c.file, c.capacity);
    source.read_size = c.read_size;
    source.window_in_memory = seed % 2 == 0;  // the window scanned in place, or read as a piece
    source.window = c.start_window;
    SearchState state = c.state;
    Plan plan = PlanOf(c);

    // The literal scan runs from the same window the engine starts from.
    const std::vector<std::uint8_t> pattern = PatternInUse(state);
    LiteralScan literal(c.file, source.window, pattern, !state.exact_match);
    const test::LiteralOutcome expected = !plan.runs       ? test::LiteralOutcome{}
                                          : state.backward ? literal.Backward(plan.start, plan.lower, plan.upper)
                                                           : literal.Forward(plan.start, plan.lower, plan.upper);
    ScanOutcome outcome = SearchFrom(state, c.place, source);
    if (!plan.runs) {
      EXPECT_EQ(outcome.result, SearchResult::kBlockNotMarked) << c.Describe();
      continue;
    }
    EXPECT_TRUE(expected.stayed_in_window) << c.Describe();
    EXPECT_EQ(outcome.result == SearchResult::kFound, expected.result == 1) << c.Describe();
    if (expected.result == 1) {
      EXPECT_EQ(outcome.found_offset, expected.found) << c.Describe();
      EXPECT_EQ(outcome.window_top, expected.top) << c.Describe();
      if (expected.reloaded) ++reloaded;
      const auto distance = static_cast<std::int64_t>(expected.found) - plan.start;
      if (expected.reloaded && (distance > 8192 || distance < -8192)) ++far;
    }
    if (!AgreesWithNaive(c, plan, state, outcome)) {
      if (::testing::Test::HasFailure()) return;
      continue;
    }
    ++found;
    // Repeated searches from each match, the window filled where the last
    // search left it.
    for (int again = 0; again < 3 && outcome.result == SearchResult::kFound; ++again) {
      source.window.Fill(outcome.window_top, c.file.length);
      source.window.frame = outcome.found_offset;
      const std::int64_t from = std::int64_t{state.found_offset} + (state.backward ? -1 : 1);
      LiteralScan next(c.file, source.window, pattern, !state.exact_match);
      const test::LiteralOutcome want =
          state.backward ? next.Backward(from, plan.lower, plan.upper) : next.Forward(from, plan.lower, plan.upper);
      outcome = ScanNext(state, c.place.block, source);
      plan.start = from;
      EXPECT_EQ(outcome.result == SearchResult::kFound, want.result == 1) << c.Describe();
      if (want.result == 1) {
        EXPECT_EQ(outcome.found_offset, want.found) << c.Describe() << " again " << again;
        EXPECT_EQ(outcome.window_top, want.top) << c.Describe() << " again " << again;
      }
      AgreesWithNaive(c, plan, state, outcome);
      if (::testing::Test::HasFailure()) return;
    }
  }
  // The cases must really exercise matches, reloads and far matches.
  EXPECT_GT(found, kCases / 3);
  EXPECT_GT(reloaded, kCases / 20);
  EXPECT_GT(far, 40);
}

}  // namespace
}  // namespace vorn

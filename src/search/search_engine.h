// The search engine: finds the pattern of SearchState in the file forwards or
// backwards, in the whole file or in the marked block, and says where the
// viewer's window ends up. It shows nothing and reads no keys; the caller
// opens the busy window, turns the result into its message and moves the
// view.
//
// Every limit is worked out in 64 bits: a start, a start plus the pattern's
// length and a start minus a skip never wrap, not at offset 0 and not near
// 4 GiB - 1.
#pragma once

#include <cstdint>

#include "search/byte_source.h"
#include "search/search_state.h"

namespace vorn {

// The result codes the callers store as the last search result.
enum class SearchResult : std::int16_t {
  kFound = 1,            // found_offset holds the match
  kNotFound = 0,         // "Target not found"
  kAborted = -1,         // stopped by Esc: "Aborted by hacker"
  kNothingDone = -2,     // entry cancelled, or no pattern yet
  kReplaceStopped = -3,  // used by Replace only
  kOutOfBlock = -4,      // repeated block search whose last match is not in a marked block
  kBlockNotMarked = -5,  // block search while no block is marked
  kReadError = -6,       // the file could not be read; never stored, the caller ends the program
};

// The marked block as the search needs it (marked: block state 2).
struct MarkedBlock {
  bool marked = false;
  std::uint32_t top = 0;
  std::uint32_t bottom = 0;  // inclusive
};

// Where the user is when a search starts: the current offset, the block, and
// the starts the calling view gives for each direction.
struct SearchPlace {
  std::uint32_t current_offset = 0;
  std::uint32_t forward_start = 0;
  std::uint32_t backward_start = 0;
  MarkedBlock block;
};

// A match must start at or after lower and end at or before upper.
struct SearchLimits {
  std::int64_t lower = 0;  // the block's top, else 0
  std::int64_t upper = 0;  // the block's bottom + 1, else the file's length
};

struct ScanOutcome {
  SearchResult result = SearchResult::kNotFound;
  std::uint32_t found_offset = 0;  // with kFound
  // With kFound: the window's top. A match the window of the search's first
  // EnsureRange holds leaves the window there; one further on has had the
  // window filled around it by a second EnsureRange (half a window before it),
  // so no pass over the bytes before the match is needed to place it. With any
  // other result the caller puts back the positions it saved before the search.
  std::uint32_t window_top = 0;
};

SearchLimits LimitsOf(const SearchState& state, const MarkedBlock& block, std::uint32_t length);

// Both scans read pattern_length, exact_match and the pattern in use from
// state, set found_offset on kFound and give kNothingDone when
// pattern_length is not 1 .. 20.
//
// The first match at or after start (start below the lower limit begins at it).
ScanOutcome ScanForward(SearchState& state, const SearchLimits& limits, std::int64_t start, ByteSource& source);
// The last match at or before start. A start whose match would run past the
// upper limit is brought down to the last start that fits; a start below the
// lower limit (a repeated search after a match at the block's top or at 0)
// finds nothing.
ScanOutcome ScanBackward(SearchState& state, const SearchLimits& limits, std::int64_t start, ByteSource& source);

// The first search from the place the view gives: in block mode from the
// current offset when it lies in the block, else from the block's top
// (forward) or bottom (backward).
ScanOutcome SearchFrom(SearchState& state, const SearchPlace& place, ByteSource& source);

// The repeated search, from one byte after found_offset (forward) or one byte
// before it (backward). kNothingDone when there is no pattern yet (the caller
// then opens the pattern entry); in block mode kOutOfBlock when the block is
// not marked or found_offset lies outside it.
ScanOutcome ScanNext(SearchState& state, const MarkedBlock& block, ByteSource& source);

}  // namespace vorn

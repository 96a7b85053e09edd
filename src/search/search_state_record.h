// The 158-byte little-endian record of SearchState that the save-state file
// holds, written and read field by field.
//
//   offset width field              offset width field
//     0     4    reference_target     26     2    exact_match (0 / FFFF)
//     4     4    text_found           28     2    found_column
//     8     4    reference_found      30    21    pattern
//    12     4    found_offset         51    21    folded_pattern
//    16     2    pattern_length       72    21    replacement
//    18     2    text_found_length    93    65    text_pattern (NUL-terminated)
//    20     2    replace_length
//    22     2    backward (0 / FFFF)
//    24     2    block_only (0 / 1)
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "search/search_state.h"

namespace vorn {

inline constexpr std::size_t kSearchStateRecordSize = 158;

// Why a record was refused; the save-state reader turns any of these into
// its invalid-data message.
enum class SearchStateStatus {
  kOk,
  kPatternLength,     // pattern_length outside 0..20
  kReplaceLength,     // replace_length outside 0..20
  kFlag,              // a switch holding a value the pattern editor never stores
  kTextPatternNoEnd,  // no NUL in the 65 bytes of text_pattern
};

// Writes the record; every byte of the buffers is written as it is held,
// also those behind the lengths and behind the text's terminator.
void WriteSearchState(const SearchState& state, std::span<std::uint8_t, kSearchStateRecordSize> record);

// Reads a record written by WriteSearchState; state is changed only when the
// record is sound (kOk). The switches are taken only as the program stores
// them (backward and exact_match 0 or FFFF, block_only 0 or 1), so a record
// read and written again gives the same bytes.
SearchStateStatus ReadSearchState(std::span<const std::uint8_t, kSearchStateRecordSize> record, SearchState& state);

}  // namespace vorn

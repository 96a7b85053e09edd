// Replace (Ctrl-F3): finds each match of the search pattern in turn, shows it
// in the calling view, asks "(Y)es, (N)o, (A)ll ?" and writes the
// replacement over it in the file at once, through the checked, synced
// write.
#pragma once

#include <cstdint>
#include <functional>

#include "state/program_state.h"

namespace vorn {

class Console;
class PatternAssembler;

// How the calling view shows a match while Replace asks about it: moves the
// view to found_offset and draws its page; returns the content row (from 0)
// the match is on, which the question leaves uncovered.
using ShowMatch = std::function<int()>;

// The bytes a match covers, all drawn in the cursor's colour while the
// question is asked about it.
inline std::uint32_t MatchLength(const SearchState& search) {
  return search.pattern_length > 1 ? static_cast<std::uint32_t>(search.pattern_length) : 1;
}

// The replace entry, then every match from forward_start or backward_start
// on (as for a search). kNothingDone when an entry was cancelled or left
// empty; kNotFound, kOutOfBlock or kBlockNotMarked when nothing was found
// (also when every match was answered N); otherwise kFound, after "Total
// replaces: " and the count, with found_offset on the last match. No match
// includes a byte this Replace wrote. Afterwards the window shows what the
// file holds, also after a failed write.
std::int16_t Replace(Console& console, ViewParts& parts, std::uint32_t forward_start, std::uint32_t backward_start,
                     const ShowMatch& show_match, PatternAssembler* assembler);

// The vertical offset that moves the centred question off screen row `row`:
// 0 when row lies outside low..high (the rows the question and its shadow
// cover), else the smaller move down (positive) or up (negative) that
// uncovers it.
int PromptOffset(int low, int high, int row);

}  // namespace vorn

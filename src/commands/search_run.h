// The pattern search as the views call it: the pattern entry, the scan of
// the examined file with the busy notice and Esc, the message of the result,
// and the window left where the scan found the match.
#pragma once

#include <cstdint>

#include "commands/search_progress.h"
#include "search/search_engine.h"
#include "state/program_state.h"

namespace vorn {

class Console;
class PatternAssembler;

// F7: the pattern entry, then the search from forward_start or from
// backward_start, as the direction says (in block mode from the current
// offset or the block's end). kNothingDone when the entry was cancelled or
// left empty; otherwise the result, after its message.
std::int16_t SearchFirst(Console& console, ViewParts& parts, std::uint32_t forward_start, std::uint32_t backward_start,
                         PatternAssembler* assembler);

enum class Report : bool {
  kQuiet,  // for Replace: no busy window, no message
  kShown,  // for the next-search keys
};

// Ctrl-F7, Shift-F7, Ctrl-Enter: the same search again from one byte after
// (before) the last match. Without a pattern it pushes F7, so that the view
// opens the pattern entry next, and gives kNothingDone.
std::int16_t SearchNext(Console& console, ViewParts& parts, Report report);

// The scans behind them, without busy window or messages; a found match
// leaves the window where the scan found it. A read error ends the program.
SearchResult SearchFromStarts(Console& console, ViewParts& parts, std::uint32_t forward_start,
                              std::uint32_t backward_start);
// From start on in the direction the search state says (forward: the first
// match at or after start; backward: the last at or before it), within the
// block in block mode.
SearchResult SearchOnFrom(Console& console, ViewParts& parts, std::int64_t start);

}  // namespace vorn

/*
 * Joins the search engine to the examined file for the views. Each scan reads through a
 * FileByteSource built for that one call, and its outcome passes through Settle before the result
 * goes back. SearchFirst and SearchNext turn that result into a code and can bracket the scan with
 * BeginSearch and EndSearch, which the two SearchResult functions leave to their caller. Pattern,
 * direction, block and positions live in ViewParts, so a later call carries on from what an
 * earlier one left there.
 */
#include "commands/search_run.h"

#include "commands/file_byte_source.h"
#include "commands/search_progress.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/messages.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/pattern_entry.h"

namespace vorn {
namespace {

// Only kMarked counts as a block; in any other state the flag is false, though top and bottom are
// still copied.
MarkedBlock MarkedBlockOf(const Block& block) { return {block.state == BlockState::kMarked, block.top, block.bottom}; }

// The engine fills the window where a match needs it through the source, so
// only a read error is left to handle here.
SearchResult Settle(Console& console, const FileAccess& files, const ScanOutcome& outcome) {
  if (outcome.result == SearchResult::kReadError) FatalError(console, "Read error", files.file.name);
  return outcome.result;
}

}  // namespace

SearchResult SearchFromStarts(Console& console, ViewParts& parts, std::uint32_t forward_start,
                              std::uint32_t backward_start) {
  FileByteSource source(console, parts.files, parts.positions.frame);
  const SearchPlace place{parts.positions.current_offset, forward_start, backward_start, MarkedBlockOf(parts.block)};
  return Settle(console, parts.files, SearchFrom(parts.search, place, source));
}

SearchResult SearchOnFrom(Console& console, ViewParts& parts, std::int64_t start) {
  FileByteSource source(console, parts.files, parts.positions.frame);
  SearchState& search = parts.search;
  const SearchLimits limits = LimitsOf(search, MarkedBlockOf(parts.block), parts.files.buffer.length);
  // One scan runs per call, chosen by the direction kept in the search state; both take the same
  // limits and start.
  const ScanOutcome outcome =
      search.backward ? ScanBackward(search, limits, start, source) : ScanForward(search, limits, start, source);
  return Settle(console, parts.files, outcome);
}

std::int16_t SearchFirst(Console& console, ViewParts& parts, std::uint32_t forward_start, std::uint32_t backward_start,
                         PatternAssembler* assembler) {
  if (EnterSearchPattern(console, parts.search, assembler) == 0) return ResultCode(SearchResult::kNothingDone);
  // Begins only after the entry gave a pattern, so a cancelled entry needs no EndSearch.
  const SavedPositions saved = BeginSearch(console, parts);
  const std::int16_t result = ResultCode(SearchFromStarts(console, parts, forward_start, backward_start));
  EndSearch(console, parts, saved, result);
  return result;
}

std::int16_t SearchNext(Console& console, ViewParts& parts, Report report) {
  if (parts.search.pattern_length == 0) {
    console.PushKey(key::kF7);
    return ResultCode(SearchResult::kNothingDone);
  }
  const bool shown = report == Report::kShown;
  // Stays untouched in a quiet search, where EndSearch, its only reader, is skipped too.
  SavedPositions saved;
  if (shown) saved = BeginSearch(console, parts);
  FileByteSource source(console, parts.files, parts.positions.frame);
  const std::int16_t result =
      ResultCode(Settle(console, parts.files, ScanNext(parts.search, MarkedBlockOf(parts.block), source)));
  if (shown) EndSearch(console, parts, saved, result);
  return result;
}

}  // namespace vorn

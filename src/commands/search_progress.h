// What every search does around its scan: the positions it saves before it
// moves the window and puts back when it finds nothing, the busy notice
// while it runs, and the message of its result.
#pragma once

#include <cstdint>
#include <string_view>

#include "search/search_engine.h"
#include "state/program_state.h"

namespace vorn {

class Console;

// A search's result as the views store it as the last search result: above
// 0 the view still has to move to the match.
constexpr std::int16_t ResultCode(SearchResult result) { return static_cast<std::int16_t>(result); }

// The message shown at the end of a search with that result; empty for
// the codes that show none (a result above 0 among them).
std::string_view SearchResultMessage(std::int16_t result);

// The window and view positions as they stood before the scan: top,
// bottom, frame, second line, page end, current offset and the block's ends.
struct SavedPositions {
  std::uint32_t top = 0;
  std::uint32_t bottom = 0;
  ViewPositions view;
  std::uint32_t block_top = 0;
  std::uint32_t block_bottom = 0;
};

// Shows the offset a long scan has reached on the status line, in a field of
// its own over the view's short text and the bookmark marks, apart from the
// current offset (columns 29-36) by the blank behind it. The view draws its
// status line again when the scan ends.
void ShowScanPosition(Console& console, std::uint64_t offset);

// Saves the positions and opens the busy window ("Processing...").
SavedPositions BeginSearch(Console& console, const ViewParts& parts);

// Ends a search begun with BeginSearch. A result below 1 puts the saved
// positions back; the busy window closes; the result's message, if any, is
// shown as an error. After a result below 1 the window of a file larger
// than the window is read again at the restored top (a read error ends the
// program).
void EndSearch(Console& console, ViewParts& parts, const SavedPositions& saved, std::int16_t result);

}  // namespace vorn

/*
 * Copies the program's state into a flat SavedState record and back. CaptureState gathers the
 * values from the parts a view holds, and RestoreState puts them into the whole program state,
 * fitting what depends on the screen to the present content width. TakeSearchState is the small
 * alternative that takes over the search alone. No file is read or written here.
 */
#include "state/saved_state.h"

#include <algorithm>

#include "disasm/decoder_state.h"

namespace vorn {
namespace {

// Capture and restore both index the saved bookmarks through this order; changing it would hand
// the bookmarks of existing saves to the wrong views.
constexpr ViewMode kSavedViewOrder[kSavedViews] = {ViewMode::kText, ViewMode::kHex, ViewMode::kCode};

char FlagLetter(bool on) { return on ? 'Y' : 'N'; }

// The column a Text bookmark scrolls to: no further than a line of the
// longest width can be scrolled on this screen, whatever screen it was
// stored on.
std::uint16_t ScrollColumnFor(std::uint16_t column, int content_width) {
  // The 0 covers a screen wider than the longest line, where nothing can scroll. If widest comes
  // to 100, a stored column of 120 becomes 100 and one of 40 stays.
  const int widest = std::max(0, kUnwrappedLineWidth - content_width);
  return static_cast<std::uint16_t>(std::min<int>(column, widest));
}

void CaptureBookmarks(const Bookmarks& bookmarks, SavedState& saved) {
  for (int v = 0; v < kSavedViews; ++v) {
    const auto view = static_cast<std::size_t>(v);
    const BookmarkSet& set = bookmarks.For(kSavedViewOrder[view]);
    saved.current_bookmark[view] = set.current;
    for (std::size_t j = 0; j < set.slots.size(); ++j) {
      const BookmarkSlot& slot = set.slots[j];
      saved.bookmarks[view][j] = {slot.frame, slot.current_offset, slot.scroll_column};
    }
  }
}

void RestoreBookmarks(const SavedState& saved, Bookmarks& bookmarks, int content_width) {
  for (int v = 0; v < kSavedViews; ++v) {
    const auto view = static_cast<std::size_t>(v);
    BookmarkSet& set = bookmarks.For(kSavedViewOrder[view]);
    set.current = saved.current_bookmark[view];
    for (std::size_t j = 0; j < set.slots.size(); ++j) {
      const SavedBookmark& mark = saved.bookmarks[view][j];
      BookmarkSlot& slot = set.slots[j];
      slot = {mark.frame, mark.current_offset, mark.scroll_column};
      // An empty slot keeps its stored column as it is; clamping would turn the 0xFFFF of an
      // unused slot into an ordinary column.
      if (!slot.empty()) slot.scroll_column = ScrollColumnFor(mark.scroll_column, content_width);
    }
  }
}

}  // namespace

// The view mode is passed in because ViewParts doesn't hold it.
SavedState CaptureState(const ViewParts& parts, ViewMode current) {
  SavedState saved;
  saved.file_name = parts.files.file.name;
  saved.block_file_name = parts.block_file_name;
  saved.base_table = parts.bases.values;
  saved.base_offset = parts.base_offset;
  saved.base_index = parts.bases.index;
  // RestoreState doesn't read this length back; it restores line_feed instead.
  saved.line_end_length = parts.text.line_end().length;
  saved.line_feed_kind = static_cast<std::uint16_t>(parts.text.line_feed);
  saved.default_size = parts.decoder.default_size;
  saved.other_size = parts.decoder.other_size;
  CaptureBookmarks(parts.bookmarks, saved);
  saved.wrap = FlagLetter(parts.text.wrap);
  saved.tabs = FlagLetter(parts.text.tabs);
  saved.view_mode = static_cast<std::uint8_t>(current);
  saved.block_state = static_cast<std::uint8_t>(parts.block.state);

  saved.top = parts.files.buffer.top;
  saved.bottom = parts.files.buffer.bottom;
  saved.frame = parts.positions.frame;
  saved.second_line = parts.positions.second_line;
  saved.page_end = parts.positions.page_end;
  saved.current_offset = parts.positions.current_offset;
  saved.block_top = parts.block.top;
  saved.block_bottom = parts.block.bottom;
  saved.search = parts.search;
  return saved;
}

void RestoreState(const SavedState& saved, ProgramState& state, int content_width) {
  state.block_file_name = saved.block_file_name;
  state.bases.values = saved.base_table;
  state.bases.index = saved.base_index;
  state.base_offset = saved.base_offset;
  state.text.line_feed = static_cast<LineFeedKind>(saved.line_feed_kind);
  // Any letter other than "Y" reads as off.
  state.text.wrap = saved.wrap == 'Y';
  state.text.tabs = saved.tabs == 'Y';
  // Worked out anew from the wrap flag restored above, not saved: with wrap on, a state stored on
  // a 132-column screen gets a width of 80 when the content is now 80 wide.
  state.text.line_width = state.text.wrap ? content_width : kUnwrappedLineWidth;
  disasm::SelectDefaultSize(state.decoder, saved.default_size);
  RestoreBookmarks(saved, state.bookmarks, content_width);
  state.view_mode = static_cast<ViewMode>(saved.view_mode);
  state.block.state = static_cast<BlockState>(saved.block_state);
  state.block.top = saved.block_top;
  state.block.bottom = saved.block_bottom;

  // The window's top and the frame have to come from the same record: ValidatePositions resets the
  // positions when the frame lies before the top.
  state.files.buffer.top = saved.top;
  state.files.buffer.bottom = saved.bottom;
  state.positions.frame = saved.frame;
  state.positions.second_line = saved.second_line;
  state.positions.page_end = saved.page_end;
  state.positions.current_offset = saved.current_offset;
  state.search = saved.search;
}

void TakeSearchState(const SavedState& saved, SearchState& search) {
  search = saved.search;
  // The offset was found in the file the state was saved with and means nothing in another one;
  // the rest of the search carries over.
  search.found_offset = 0;
}

}  // namespace vorn

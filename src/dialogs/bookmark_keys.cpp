#include "dialogs/bookmark_keys.h"

#include "console/console.h"
#include "console/keys.h"

namespace vorn {
namespace {

BookmarkSlot& SlotOf(BookmarkSet& set, int j) { return set.slots[static_cast<std::size_t>(j)]; }

void Store(Console& console, BookmarkSet& set, const ViewPositions& at, int column) {
  const int j = FirstFreeBookmark(set);
  if (j < 0) {
    console.Beep();
    return;
  }
  SlotOf(set, j) = {at.frame, at.current_offset, static_cast<std::uint16_t>(column)};
  set.current = static_cast<std::int16_t>(j);
}

int GoTo(Console& console, int j, int column, BookmarkSet& set, ViewPositions& at, std::uint32_t length, bool wrap) {
  if (j < 0 || SlotOf(set, j).empty() || length == 0) {
    console.Beep();
    return column;
  }
  const BookmarkSlot& slot = SlotOf(set, j);
  if (!wrap) column = slot.scroll_column;
  at.frame = slot.frame;
  at.current_offset = slot.current_offset;
  set.current = static_cast<std::int16_t>(j);
  if (at.current_offset > length) console.PushKey(key::kCtrlEnd);
  return column;
}

}  // namespace

bool IsBookmarkKey(KeyCode key) {
  return key == '+' || key == '-' || (key >= key::kAlt1 && key <= key::kAlt8) || key == key::kAlt0 ||
         key == key::kAltMinus;
}

int Bookmark(Console& console, KeyCode key, int column, BookmarkSet& set, ViewPositions& at, std::uint32_t length,
             bool wrap) {
  if (key == '+') {
    Store(console, set, at, column);
  } else if (key == '-') {
    column = GoTo(console, set.current, column, set, at, length, wrap);
  } else if (key >= key::kAlt1 && key <= key::kAlt8) {
    column = GoTo(console, key - key::kAlt1, column, set, at, length, wrap);
  } else if (key == key::kAlt0) {
    set = BookmarkSet{};
  } else if (key == key::kAltMinus && set.current >= 0) {
    SlotOf(set, set.current) = BookmarkSlot{};
    set.current = -1;
  }
  return column;
}

}  // namespace vorn

/*
 * Finds a free bookmark slot and draws a set's status marks, both by scanning the slots in order.
 */
#include "state/bookmarks.h"

namespace vorn {

int FirstFreeBookmark(const BookmarkSet& set) {
  for (int j = 0; j < kBookmarkSlots; ++j) {
    if (set.slots[static_cast<std::size_t>(j)].empty()) return j;
  }
  return -1;
}

std::array<char, kBookmarkSlots + 1> BuildBookmarkIndicator(const BookmarkSet& set) {
  constexpr char kCurrentMark = 0x04;
  std::array<char, kBookmarkSlots + 1> marks{};
  for (int j = 0; j < kBookmarkSlots; ++j) {
    char& mark = marks[static_cast<std::size_t>(j)];
    // Tested first, so the current slot shows its mark even when empty. Slots 0 and 2 used, 2
    // current: "1", "-", 0x04, then dashes.
    if (j == set.current) {
      mark = kCurrentMark;
    } else if (set.slots[static_cast<std::size_t>(j)].empty()) {
      mark = '-';
    } else {
      mark = static_cast<char>('1' + j);
    }
  }
  return marks;
}

}  // namespace vorn

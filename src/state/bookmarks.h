// Bookmarks: eight remembered positions per view mode, and the table of base
// values whose chosen one is added to every offset shown.
#pragma once

#include <array>
#include <cstdint>

#include "base/offset.h"
#include "state/view_mode.h"

namespace vorn {

inline constexpr int kBookmarkSlots = 8;

struct BookmarkSlot {
  std::uint32_t frame = kNoOffset;  // all bits set: the slot is empty
  std::uint32_t current_offset = kNoOffset;
  std::uint16_t scroll_column = 0xFFFF;  // the Text view's horizontal scroll

  bool empty() const { return frame == kNoOffset; }
};

// The bookmarks of one view mode.
struct BookmarkSet {
  std::array<BookmarkSlot, kBookmarkSlots> slots{};
  std::int16_t current = -1;  // the slot last stored or visited; -1: none
};

// One set each for the Text, Hex and Code views.
struct Bookmarks {
  std::array<BookmarkSet, 3> sets{};

  // The set of a view mode (Text, Hex or Code).
  BookmarkSet& For(ViewMode mode) { return sets[Index(mode)]; }
  const BookmarkSet& For(ViewMode mode) const { return sets[Index(mode)]; }

 private:
  static std::size_t Index(ViewMode mode) { return mode == ViewMode::kHex ? 1 : mode == ViewMode::kCode ? 2 : 0; }
};

// The lowest empty slot, or -1 when all eight are used.
int FirstFreeBookmark(const BookmarkSet& set);

// The eight marks the status line shows for a set, and a terminating zero:
// 0x04 for the current slot, "-" for an empty one, else the digit "1" + j.
// Built from the set each time, so it can never disagree with it.
std::array<char, kBookmarkSlots + 1> BuildBookmarkIndicator(const BookmarkSet& set);

inline constexpr int kBaseEntries = 8;

// The values the Base dialog offers; the chosen one becomes the base offset.
struct BaseTable {
  std::array<std::int32_t, kBaseEntries> values{0, 0, 0, 0, 0, 0, 0, 0x100};
  std::uint16_t index = 0;  // the highlighted entry
};

}  // namespace vorn

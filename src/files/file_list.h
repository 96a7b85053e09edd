// The names given on the command line, and moving among them.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace vorn {

inline constexpr int kMinListWidth = 12;
inline constexpr int kMaxListWidth = 66;
// The Files list window leaves this many content rows free.
inline constexpr int kListRowsReserved = 6;

struct FileList {
  std::vector<std::string> names;  // as typed (or as expanded), in command-line order
  int width = kMinListWidth;       // longest name, kept within 12..66
  int height = 0;                  // names the list window shows at once
  int current = 0;                 // 0-based entry of the open file
  int first_visible = 0;           // 0-based entry shown first in the list
  int count() const { return static_cast<int>(names.size()); }
};

// An argument with "*" or "?" is replaced by the sorted names of the files
// (not directories) it matches, with its directory part in front; one that
// matches nothing stays as typed. Others are returned unchanged.
std::vector<std::string> ExpandWildCards(const std::string& argument);

// The list from the arguments left after the options, for a screen with
// content_rows rows between the title and the key bar.
FileList BuildFileList(std::span<const std::string> arguments, int content_rows);

struct ListPosition {
  int entry;
  int first_visible;
};

// The list scrolled as little as it must to show entry (0 .. count - 1).
ListPosition EntryInView(const FileList& list, int entry);

// The entry after (before) the current one, wrapping at the ends, with the
// list scrolled so that it is visible. Only meaningful with two names or more.
ListPosition NextFileEntry(const FileList& list);
ListPosition PrevFileEntry(const FileList& list);

}  // namespace vorn

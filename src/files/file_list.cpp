// Building the file list and the entry arithmetic of the next/previous keys.
#include "files/file_list.h"

#include <glob.h>

#include <algorithm>

namespace vorn {
namespace {

bool HasWildCard(const std::string& argument) { return argument.find_first_of("*?") != std::string::npos; }

// Wraps an entry stepped past either end: below the first comes the last,
// shown at the bottom of the list; past the last comes the first.
ListPosition Normalised(const FileList& list, int entry) {
  const int count = list.count();
  if (entry < 0) return {count - 1, count > list.height ? count - list.height : 0};
  if (entry >= count) return {0, 0};
  return EntryInView(list, entry);
}

}  // namespace

ListPosition EntryInView(const FileList& list, int entry) {
  int first = list.first_visible;
  if (entry < first) {
    first = entry;
  } else if (entry >= first + list.height) {
    first = entry - list.height + 1;
  }
  return {entry, first};
}

std::vector<std::string> ExpandWildCards(const std::string& argument) {
  if (!HasWildCard(argument)) return {argument};
  std::vector<std::string> names;
  glob_t found{};
  // GLOB_MARK ends directory names with "/" so that they can be left out.
  if (glob(argument.c_str(), GLOB_MARK | GLOB_NOSORT, nullptr, &found) == 0) {
    for (size_t i = 0; i < found.gl_pathc; ++i) {
      std::string name(found.gl_pathv[i]);
      if (!name.empty() && name.back() != '/') names.push_back(std::move(name));
    }
  }
  globfree(&found);
  if (names.empty()) return {argument};
  // Ascending byte order, whatever the locale's collation.
  std::sort(names.begin(), names.end());
  return names;
}

FileList BuildFileList(std::span<const std::string> arguments, int content_rows) {
  FileList list;
  for (const std::string& argument : arguments) {
    for (std::string& name : ExpandWildCards(argument)) list.names.push_back(std::move(name));
  }
  size_t longest = 0;
  for (const std::string& name : list.names) longest = std::max(longest, name.size());
  list.width = static_cast<int>(std::clamp(longest, size_t{kMinListWidth}, size_t{kMaxListWidth}));
  list.height = content_rows - kListRowsReserved;
  return list;
}

ListPosition NextFileEntry(const FileList& list) { return Normalised(list, list.current + 1); }

ListPosition PrevFileEntry(const FileList& list) { return Normalised(list, list.current - 1); }

}  // namespace vorn

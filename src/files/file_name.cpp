/*
 * Cuts a name at its last slash, as a view into the caller's characters or as an upper-cased copy.
 */
#include "files/file_name.h"

namespace vorn {

std::string_view LeafName(std::string_view name) {
  const size_t slash = name.rfind('/');
  // A name ending in "/" gives an empty leaf.
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

std::string DisplayLeafName(std::string_view name) {
  std::string leaf(LeafName(name));
  for (char& c : leaf) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return leaf;
}

}  // namespace vorn

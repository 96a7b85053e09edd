// Text for standard output or standard error, which may be a terminal: a
// control character (a file name may hold any) is shown as "?".
#pragma once

#include <string>
#include <string_view>

namespace vorn {

inline std::string PrintableText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return out;
}

}  // namespace vorn

// C-style escapes for byte strings in test data and failure messages:
// "\x1b[A", "\r", "\n", "\t", "\\", "\x20".
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace vorn::test {

inline std::string Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out.push_back(text[i]);
      continue;
    }
    const char c = text[++i];
    if (c == 'x' && i + 2 < text.size()) {
      out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else if (c == 'r') {
      out.push_back('\r');
    } else if (c == 'n') {
      out.push_back('\n');
    } else if (c == 't') {
      out.push_back('\t');
    } else {
      out.push_back(c);  // "\\" and anything else: the character itself
    }
  }
  return out;
}

inline std::string Escape(std::string_view bytes) {
  std::string out;
  char buffer[8];
  for (unsigned char b : bytes) {
    if (b >= 0x21 && b < 0x7F && b != '\\') {
      out.push_back(static_cast<char>(b));
    } else {
      std::snprintf(buffer, sizeof buffer, "\\x%02x", b);
      out += buffer;
    }
  }
  return out;
}

}  // namespace vorn::test

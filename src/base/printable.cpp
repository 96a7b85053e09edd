#include "base/printable.h"

#include <cstdint>

namespace vorn {
namespace {

constexpr char kMask = '?';

bool IsContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at the start of text (no
// overlong forms, no surrogates, nothing above U+10FFFF), or 0; its code
// point in *cp.
size_t Utf8Length(std::string_view text, char32_t* cp) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  size_t length = 0;
  char32_t value = 0, min = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1Fu, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0Fu, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07u, min = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (!IsContinuation(b)) return 0;
    value = (value << 6) | (b & 0x3Fu);
  }
  if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *cp = value;
  return length;
}

bool IsMasked(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto b = static_cast<std::uint8_t>(text[0]);
    if (b < 0x80) {
      out.push_back(IsMasked(b) ? kMask : static_cast<char>(b));
      text.remove_prefix(1);
      continue;
    }
    char32_t cp = 0;
    const size_t length = Utf8Length(text, &cp);
    if (length == 0) {
      out.push_back(kMask);  // a raw C1 byte, or any other byte out of place
      text.remove_prefix(1);
    } else {
      if (IsMasked(cp)) {
        out.push_back(kMask);
      } else {
        out.append(text.substr(0, length));
      }
      text.remove_prefix(length);
    }
  }
  return out;
}

}  // namespace vorn

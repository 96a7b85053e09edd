#include "term/cp437.h"

#include <algorithm>
#include <utility>

namespace vorn {
namespace {

struct Reverse {
  char32_t cp;
  std::uint8_t byte;
};

// The glyphs of 0x80..0xFF sorted by code point, for a binary search.
constexpr std::array<Reverse, 128> kReverse = [] {
  std::array<Reverse, 128> t{};
  for (size_t i = 0; i < t.size(); ++i) {
    t[i] = {kCp437[0x80 + i], static_cast<std::uint8_t>(0x80 + i)};
  }
  // Insertion sort: std::sort is constexpr only from C++20 libraries on, and
  // 128 entries cost nothing at compile time.
  for (size_t i = 1; i < t.size(); ++i) {
    for (size_t j = i; j > 0 && t[j - 1].cp > t[j].cp; --j) std::swap(t[j - 1], t[j]);
  }
  return t;
}();

}  // namespace

int Cp437FromUnicode(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
  auto it =
      std::lower_bound(kReverse.begin(), kReverse.end(), cp, [](const Reverse& r, char32_t v) { return r.cp < v; });
  if (it != kReverse.end() && it->cp == cp) return it->byte;
  return -1;
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 3);
  for (char c : bytes) out.append(GlyphUtf8(static_cast<std::uint8_t>(c)));
  return out;
}

}  // namespace vorn

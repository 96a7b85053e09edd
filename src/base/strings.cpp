// Small text and buffer helpers.
#include "base/strings.h"

#include <algorithm>
#include <utility>

namespace vorn {
namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

}  // namespace

// A count of zero or less swaps nothing; both buffers must hold at least count bytes.
void SwapBytes(std::uint8_t* a, std::uint8_t* b, int count) {
  for (int i = 0; i < count; ++i) std::swap(a[i], b[i]);
}

size_t MaxLength(std::span<const std::string_view> strings) {
  size_t longest = 0;
  for (std::string_view s : strings) longest = std::max(longest, s.size());
  return longest;
}

std::string_view SkipBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(kWhiteSpace);
  // The result points into the caller's text, except that text of nothing but white space gives a
  // view with a null data pointer.
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string& SqueezeBlanks(std::string& text) {
  // Only ' ' counts here, so tabs stay, and a run at either end still leaves one blank.
  const auto end = std::unique(text.begin(), text.end(), [](char a, char b) { return a == ' ' && b == ' '; });
  text.erase(end, text.end());
  return text;
}

std::string TrimLine(std::string text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  const size_t last = text.find_last_not_of(kWhiteSpace);
  // Without any other character npos empties the text; otherwise " ab \t" has last = 2 and keeps "
  // ab".
  text.erase(last == std::string::npos ? 0 : last + 1);
  return std::string(SkipBlanks(text));
}

}  // namespace vorn

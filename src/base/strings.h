// Small text and buffer helpers every layer may use.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vorn {

void SwapBytes(std::uint8_t* a, std::uint8_t* b, int count);
size_t MaxLength(std::span<const std::string_view> strings);
// White space here: blank, tab, line feed, vertical tab, form feed, carriage return.
std::string_view SkipBlanks(std::string_view text);
// Replaces every run of blanks by one blank, in place.
std::string& SqueezeBlanks(std::string& text);
// Removes one trailing line feed, then trailing white space; returns the text
// without its leading white space.
std::string TrimLine(std::string text);

}  // namespace vorn

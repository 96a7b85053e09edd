// The one-line editor behind every typed input, and its framed prompt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

class Console;

// The character table of the line editor's filters and the hexadecimal digits.
inline constexpr std::string_view kFilterTable = "*+-abcdef0123456789ABCDEF";
inline constexpr std::string_view kHexFilter = kFilterTable.substr(3);
inline constexpr std::string_view kOffsetFilter = kFilterTable.substr(1);

inline constexpr std::string_view kEditHelpSection = "[StringEdit]";

// Edits text in place in a field of max cells; filter empty means any
// character. Alt-H shows the help section named (the line editor's own
// unless a field has one of its own). Returns 1 for Enter, 0 for Esc.
int StringEdit(Console& console, int row, int col, std::string& text, int max, std::string_view filter,
               std::uint8_t edit_attr, std::uint8_t done_attr, std::string_view help_section = kEditHelpSection);
// The width of AskString's field: the longest text it edits whole.
inline constexpr int kAskWidth = 62;

// StringEdit in a centred window of width kAskWidth under title; 1 or 0 as
// StringEdit. A longer text is cut to the field.
int AskString(Console& console, std::string_view title, std::string& text);

}  // namespace vorn

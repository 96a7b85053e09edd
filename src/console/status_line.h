// The status line on row 0 and the position indicator.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorn {

class Console;

// The fields of the status line's state part.
struct StatusFields {
  char state_letter = 'R';         // "R", "W" or "U"
  bool base_set = false;           // "*" after the state letter
  std::uint32_t shown_offset = 0;  // current offset plus base offset
  std::string_view view_text;      // up to 3 characters of the view's own
  std::string_view marks;          // "<Editor>" or the 8 bookmark marks
  std::uint32_t file_length = 0;
};

void PutStatus(Console& console, int col, int width, std::string_view text);
void DrawStatus(Console& console, const StatusFields& fields);
// The position of offset in a file of length bytes: a bar in the free
// column, or a percentage in the status line with the "P" setting.
void DrawIndicator(Console& console, std::uint32_t offset, std::uint32_t length);

}  // namespace vorn

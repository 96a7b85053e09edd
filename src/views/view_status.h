// The status line and position indicator as every view draws them.
#pragma once

#include <cstdint>
#include <string_view>

#include "files/file_access.h"

namespace vorn {

class Console;

// Draws the state field for the current offset with the view's short text,
// and the indicator for indicator_offset (the Text and Hex views pass their
// page end).
void DrawViewStatus(Console& console, const FileAccess& files, std::uint32_t current_offset,
                    std::int32_t base_offset, std::string_view view_text, std::uint32_t indicator_offset);

}  // namespace vorn

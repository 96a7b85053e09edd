// The status line and position indicator as every view draws them.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/program_state.h"
#include "state/view_mode.h"

namespace vorn {

class Console;

// Draws the state field for the current offset with the view's short text
// and the bookmark marks of its mode (or "<Editor>" while an editor is
// active), and the indicator for indicator_offset (the Text and Hex views
// pass their page end).
void DrawViewStatus(Console& console, const ViewParts& parts, ViewMode mode, std::string_view view_text,
                    std::uint32_t indicator_offset);

}  // namespace vorn

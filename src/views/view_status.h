// The status line and position indicator as every view draws them.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorn {

class Console;
struct ProgramState;

// Draws the state field with the view's short text and the indicator for
// the given offset (the Text and Hex views pass their page end).
void DrawViewStatus(Console& console, const ProgramState& state, std::string_view view_text,
                    std::uint32_t indicator_offset);

}  // namespace vorn

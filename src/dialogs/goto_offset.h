// Goto: a jump to an offset typed in hexadecimal, absolute in the shown
// (based) numbering, or relative to the current offset with a sign.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorn {

class Console;

// Where the typed text leads. An absolute value v goes to (v - base offset)
// mod 2^32, the byte shown with the number v; a relative one is added to
// current in 64 bits. A result before the start or beyond the length lands
// on the last byte; exactly length (behind the last byte) is kept.
std::uint32_t GotoTarget(std::string_view text, std::uint32_t current, std::int32_t base_offset,
                         std::uint32_t length);

// Edits the offset over the first content row; Enter sets current and
// returns true, Esc returns false. The caller brings current onto the page.
bool GotoOffset(Console& console, std::uint32_t& current, std::int32_t base_offset, std::uint32_t length);

}  // namespace vorn

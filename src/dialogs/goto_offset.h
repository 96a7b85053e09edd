// Goto: a jump to an offset typed in hexadecimal, absolute in the shown
// (based) numbering, or relative to the current offset with a sign.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorn {

class Console;

enum class GotoStatus : std::uint8_t {
  kOk,
  kOutOfFile,    // an absolute value below the base offset: before the file's first byte
  kSyntaxError,  // a sign behind the first character, or more than eight digits
};

struct GotoTargetResult {
  GotoStatus status = GotoStatus::kOk;
  std::uint32_t offset = 0;
};

// Where the typed text leads: an optional sign, then up to eight digits (none
// is 0). An absolute value v goes to v - base offset, the byte shown with the
// number v (mod 2^32 when the base is negative); a relative one is added to
// current in 64 bits. A result beyond the length, or a relative step before
// the start, lands on the last byte; exactly length (behind the last byte) is
// kept.
GotoTargetResult GotoTarget(std::string_view text, std::uint32_t current, std::int32_t base_offset,
                            std::uint32_t length);

// Edits the offset over the first content row; Enter sets current and
// returns true, Esc returns false. A value out of the file beeps and a
// malformed one says "syntax error"; the field stays for another try. The
// caller brings current onto the page.
bool GotoOffset(Console& console, std::uint32_t& current, std::int32_t base_offset, std::uint32_t length);

}  // namespace vorn

/*
 * Asks for an offset and turns it into a position in the file. GotoTarget does the arithmetic
 * without the console, and GotoOffset changes current only after an accepted entry.
 */
#include "dialogs/goto_offset.h"

#include <string>

#include "console/console.h"
#include "console/string_edit.h"
#include "dialogs/hex_number.h"

namespace vorn {
namespace {

constexpr int kFieldWidth = 9;  // a sign and eight digits

// Without the test, an empty file would wrap to 0xFFFFFFFF.
std::uint32_t LastOffset(std::uint32_t length) { return length == 0 ? 0 : length - 1; }

}  // namespace

std::uint32_t GotoTarget(std::string_view text, std::uint32_t current, std::int32_t base_offset,
                         std::uint32_t length) {
  const HexNumber number = ReadHexNumber(text);
  std::int64_t target = 0;
  if (number.sign == 0) {
    // With base 0x100, 150 leads to 0x50; 50 wraps to 0xFFFFFF50 and, in a short file, ends on the
    // last byte.
    target = number.magnitude - static_cast<std::uint32_t>(base_offset);  // mod 2^32
  } else {
    const std::int64_t step = number.magnitude;
    target = std::int64_t{current} + (number.sign == '-' ? -step : step);
  }
  if (target < 0 || target > std::int64_t{length}) return LastOffset(length);
  return static_cast<std::uint32_t>(target);
}

bool GotoOffset(Console& console, std::uint32_t& current, std::int32_t base_offset, std::uint32_t length) {
  std::string text;
  if (StringEdit(console, 1, 1, text, kFieldWidth, kOffsetFilter, console.Color(kColorChanged),
                 console.Color(kColorNormal)) == 0) {
    return false;
  }
  current = GotoTarget(text, current, base_offset, length);
  return true;
}

}  // namespace vorn

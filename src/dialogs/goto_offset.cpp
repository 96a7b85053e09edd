#include "dialogs/goto_offset.h"

#include <string>

#include "base/hex_text.h"
#include "console/console.h"
#include "console/messages.h"
#include "console/string_edit.h"
#include "dialogs/hex_number.h"

namespace vorn {
namespace {

constexpr int kFieldWidth = 9;  // a sign and eight digits
constexpr std::size_t kMaxDigits = 8;
constexpr std::string_view kSyntaxError = "syntax error";

// Without the test, an empty file would wrap to 0xFFFFFFFF.
std::uint32_t LastOffset(std::uint32_t length) { return length == 0 ? 0 : length - 1; }

// An optional sign, then hexadecimal digits that fit 32 bits. The field's
// filter lets a sign stand anywhere; only the first place is a sign's.
bool WellFormed(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  if (text.size() > kMaxDigits) return false;
  for (char c : text) {
    if (HexDigitValue(c) < 0) return false;
  }
  return true;
}

}  // namespace

GotoTargetResult GotoTarget(std::string_view text, std::uint32_t current, std::int32_t base_offset,
                            std::uint32_t length) {
  if (!WellFormed(text)) return {GotoStatus::kSyntaxError, current};
  const HexNumber number = ReadHexNumber(text);
  std::int64_t target = 0;
  if (number.sign == 0) {
    // Shown numbers below a positive base belong to no byte of the file.
    target = std::int64_t{number.magnitude} - base_offset;
    if (target < 0) return {GotoStatus::kOutOfFile, current};
    target &= 0xFFFFFFFF;  // a negative base shows the first bytes with the largest numbers
  } else {
    const std::int64_t step = number.magnitude;
    target = std::int64_t{current} + (number.sign == '-' ? -step : step);
  }
  if (target < 0 || target > std::int64_t{length}) return {GotoStatus::kOk, LastOffset(length)};
  return {GotoStatus::kOk, static_cast<std::uint32_t>(target)};
}

bool GotoOffset(Console& console, std::uint32_t& current, std::int32_t base_offset, std::uint32_t length) {
  std::string text;
  for (;;) {
    if (StringEdit(console, 1, 1, text, kFieldWidth, kOffsetFilter, console.Color(kColorChanged),
                   console.Color(kColorNormal)) == 0) {
      return false;
    }
    const GotoTargetResult target = GotoTarget(text, current, base_offset, length);
    switch (target.status) {
      case GotoStatus::kOk: current = target.offset; return true;
      case GotoStatus::kOutOfFile: console.Beep(); break;
      case GotoStatus::kSyntaxError: ShowError(console, kSyntaxError); break;
    }
  }
}

}  // namespace vorn

// The Base dialog: eight signed base values, one of which is added to every
// offset the views and the status line show.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "state/bookmarks.h"

namespace vorn {

class Console;

using BaseTexts = std::array<std::string, kBaseEntries>;

// Each value as "+" or "-" and eight digits of its magnitude ("-00000100" for -256).
BaseTexts FormatBases(const BaseTable& bases);

// Reads the texts back into the table: a sign and a hexadecimal magnitude,
// wrapping to 32 bits. A text that begins with "*" names the number the byte
// at current_offset is to show: its value is that number minus current_offset.
void ParseBases(const BaseTexts& texts, BaseTable& bases, std::uint32_t current_offset);

// Enter applies the edited table and makes the highlighted entry the base
// offset (and the entry highlighted next time); Esc leaves everything as it
// was, the highlight included.
void BaseDialog(Console& console, BaseTable& bases, std::int32_t& base_offset, std::uint32_t current_offset);

}  // namespace vorn

// The one filter for text printed on standard output or standard error,
// which may be a terminal: a file name or an argument may hold anything, and
// a terminal acts on some of it (escape sequences retitle it, recolour it,
// make it answer as if keys were typed; bidirectional controls reorder what
// follows). Each of these becomes one "?":
//   C0 controls U+0000..U+001F and DEL U+007F
//   C1 controls, raw (bytes 0x80..0x9F) or encoded (U+0080..U+009F)
//   bidirectional overrides and isolates U+202A..U+202E, U+2066..U+2069
//   every byte that is not part of well-formed UTF-8
// Everything else, printable UTF-8 included, passes unchanged.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

std::string PrintableText(std::string_view text);

}  // namespace vorn

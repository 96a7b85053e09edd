// The Text view's wrap and tab flags and line-end kind for a newly opened file.
#pragma once

#include "files/file_buffer.h"
#include "state/text_settings.h"

namespace vorn {

// From the wrap and tab defaults: "Y" or "N" as they say, "A" by the file's
// first bytes. A file looks like text when none of the first 5,120 bytes of
// the window is below 8; it then opens unwrapped with tabs expanded, any
// other file wrapped with tabs shown as characters.
// The line-end default sets the kind: '0'..'3' that kind, 'A' the kind of the
// first CR, LF or NUL in the window (CR then LF is CR/LF; none: CR/LF), 0
// leaves the kind as it is.
void ApplyTextDefaults(TextSettings& settings, const FileBuffer& buffer, int content_width);

}  // namespace vorn

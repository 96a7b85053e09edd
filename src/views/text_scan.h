// Stepping backwards through the Text view's lines. Only bytes the window
// holds are looked at: a scan stops at the window's top.
#pragma once

#include <cstdint>

#include "views/text_format.h"

namespace vorn {

// Walks back from o until a line end, the window's top or the column budget
// (a tab counts 5 when tabs are expanded); returns the offset behind the line
// end found (found set), else where the walk stopped.
std::uint32_t ScanBack(const TextSource& source, std::uint32_t o, bool& found, int budget);

// The start of the line that holds o; a line end belongs to the line it
// ends. o itself (the start of the line end, for an offset inside one) when
// the line is too long to find its start within the line width.
std::uint32_t LineStart(const TextSource& source, std::uint32_t o);

// The start of the screen line before the one that starts at o. A wrapped
// line steps back by at most the line width, so the new first line need not
// begin where the old page wrapped.
std::uint32_t PrevLine(const TextSource& source, std::uint32_t o);

// The start of the page of rows lines before o.
std::uint32_t PrevPage(const TextSource& source, std::uint32_t o, int rows);

// The frame of the last page: its last row is the file's last screen line,
// the empty line behind a line end that closes the file, else the row that
// ends with the last byte. The window must hold the end of the file and the
// page before it.
std::uint32_t LastPage(const TextSource& source, int rows);

}  // namespace vorn

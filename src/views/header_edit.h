// The header window's values and the header editor behind its Edit key.
#pragma once

#include <cstdint>

#include "exehdr/exe_header.h"
#include "files/current_file.h"

namespace vorn {

class Console;

// Writes the values over the labels of the open header window; those that
// differ from original (the header as editing began) in the changed-value
// colour. The entry point is computed from the values shown.
void DrawHeaderValues(Console& console, const exehdr::ExeHeader& header, const exehdr::ExeHeader& original);

// Edits the header in memory: hexadecimal digits, Tab/Down and Shift-Tab/Up
// between the fields, Left/Right inside one, F2 Pages from file_length, F3
// Undo (to original, the header as the file holds it). True for Enter or F9
// (Update: the caller writes the header); false for Esc, which gives header
// and the window the values of original, and when the file can't be made
// writable ("Read-only mode").
bool HeaderEdit(Console& console, CurrentFile& file, exehdr::ExeHeader& header, const exehdr::ExeHeader& original,
                std::uint32_t file_length);

}  // namespace vorn

// The assembler's input window: one line titled " Assembler386 ", where the
// user types an instruction for the code editor, the pattern entry or the
// crypt window.
#pragma once

#include <string>
#include <string_view>

#include "console/string_edit.h"

namespace vorn {

class Console;

inline constexpr int kAsmWindowWidth = 62;
// The help of the assembler's language, for the lines typed as instructions.
inline constexpr std::string_view kAsmHelpSection = "[Assembler]";

// Edits line in a one-row window of 62 columns, row_offset rows below the
// screen's centre, with the key bar cleared. Longer text is cut to 62
// characters first. In both outcomes every run of blanks in the text is
// then squeezed to one. Alt-H shows help_section. True for Enter, false for Esc.
bool AsmWindow(Console& console, std::string& line, int row_offset, std::string_view help_section = kEditHelpSection);

}  // namespace vorn

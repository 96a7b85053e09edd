// Help: the section of the help file named after the view, editor or input
// line in use, in a window the user scrolls through.
#pragma once

#include <string>
#include <string_view>

#include "persist/help.h"

namespace vorn {

class Console;

// Reads the help file at the first request of the run and keeps it (or the
// failure, shown again at every later request); then shows the section whose
// header begins with section (brackets included, any case).
void ShowHelp(Console& console, HelpText& help, const std::string& help_file_name, std::string_view section);

}  // namespace vorn

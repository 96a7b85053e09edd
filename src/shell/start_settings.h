// The settings file beside the program, read once at start.
#pragma once

#include <string>

#include "state/program_state.h"

namespace vorn {

class Console;

// Reads the settings file that lies beside the program (none: the defaults
// stand), shows one error box for every bad line, and hands each value to
// its owner: the colours, the beep and the indicator to the console, the
// start view, the Text view's defaults, the after-save action and the
// reference alphabet to the program state.
void ReadStartSettings(Console& console, ProgramState& state, const std::string& program_path);

}  // namespace vorn

// The settings file, read once at start.
#pragma once

#include <string>
#include <string_view>

#include "persist/program_files.h"
#include "state/program_state.h"

namespace vorn {

class Console;

// The first of the places for the program's file with that ending
// (persist/program_files.h) that holds a regular file; empty when none does.
std::string FindProgramFileOnDisk(const ProgramFileEnvironment& environment, std::string_view extension);

// Reads the settings file found in the environment's places (none: the
// defaults stand), shows one error box for every bad line, and hands each
// value to its owner: the colours, the beep and the indicator to the console,
// the start view, the Text view's defaults, the after-save action and the
// reference alphabet to the program state.
void ReadStartSettings(Console& console, ProgramState& state, const ProgramFileEnvironment& environment);

}  // namespace vorn

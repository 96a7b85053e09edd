// The Hex view: the file as lines of 16 bytes.
#pragma once

namespace vorn {

class Console;
struct ProgramState;

// Runs the view's key loop; returns the next view mode (0 ends the program).
int HexView(Console& console, ProgramState& state);

}  // namespace vorn

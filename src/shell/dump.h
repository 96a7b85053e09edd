// The batch dump: a file's Hex view or Code view lines on standard output.
#pragma once

#include "shell/command_line.h"

namespace vorn {

// Returns the exit code: 0, or 1 when the file can't be read or the output
// can't be written.
int RunDump(const CommandLine& command_line);

}  // namespace vorn

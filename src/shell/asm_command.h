// The batch assembler: vorn --asm16|--asm32 [--at=HEX] [LINE...].
#pragma once

#include "shell/command_line.h"

namespace vorn {

// Assembles the lines named on the command line, or every line of standard
// input when none is named, to standard output; returns the exit code.
int RunAsmCommand(const CommandLine& command_line);

}  // namespace vorn

// The batch assembler: vorn --asm16|--asm32|--asm64 [--at=HEX] [LINE...].
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

// Assembles the lines named on the command line, or every line of standard
// input when none is named, to standard output; returns the exit code.
int RunAsmCommand(std::uint16_t code_size, std::uint32_t at, const std::vector<std::string>& lines);

}  // namespace vorn

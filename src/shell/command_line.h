// The command line: options, file names and the batch dump request.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/dump.h"

namespace vorn {

inline constexpr std::string_view kDefaultSaveStateName = "VORN.SAV";

struct CommandLine {
  std::string save_state_name{kDefaultSaveStateName};
  std::vector<std::string> files;
  bool help = false;
  bool version = false;
  DumpKind dump = DumpKind::kNone;
  std::uint32_t dump_from = 0;
  std::uint32_t dump_length = 0xFFFFFFFF;  // to the end of the file
  bool dump_length_given = false;
  std::uint16_t asm_code_size = 0;  // 16, 32 or 64: assemble the lines named (the file names) or stdin's
  std::uint32_t asm_address = 0;
  bool asm_address_given = false;
};

struct ParseResult {
  CommandLine command_line;
  std::string error;  // empty when the arguments were understood
};

// Options begin with "-" (or are the old "/FS=NAME"); "--" ends them; every
// other argument, including one that begins with "/", is a file name.
ParseResult ParseCommandLine(const std::vector<std::string_view>& arguments);

std::string UsageText();

// The line --version prints: the program's name and version.
std::string VersionText();

}  // namespace vorn

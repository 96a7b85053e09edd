// Runs the program through a scripted terminal until it leaves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console/exit.h"
#include "shell/program.h"

namespace vorn::testing {

// Starts the program on the files, keeps it in *program for looking at its
// state afterwards, and returns how it ended.
inline ProgramExit RunProgramOn(Terminal& terminal, const std::vector<std::string>& files,
                                std::unique_ptr<Program>& program) {
  CommandLine command_line;
  command_line.files = files;
  program = std::make_unique<Program>(terminal, command_line);
  try {
    program->Run();
  } catch (const ProgramExit& e) {
    return e;
  }
  return {};
}

}  // namespace vorn::testing

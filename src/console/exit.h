// The program leaves by throwing ProgramExit, caught in main after the
// destructors have closed the file and given the terminal back.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

enum ExitCode : int {
  kExitOk = 0,
  kExitFailure = 1,  // fatal error, unsupported terminal size, bad save-state file
  kExitUsage = 2,
  kExitInterrupted = 130,  // SIGINT
};

struct ProgramExit {
  std::string message;  // printed on standard output after the screen is back
  int code = kExitOk;
};

// An exit message about a file: "message: file", or the message alone.
inline std::string AboutFile(std::string_view message, std::string_view file) {
  std::string text(message);
  if (!file.empty()) text.append(": ").append(file);
  return text;
}

// The one orderly way out: never returns.
[[noreturn]] inline void ExitProgram(std::string_view message = {}, int code = kExitOk) {
  throw ProgramExit{std::string(message), code};
}

}  // namespace vorn

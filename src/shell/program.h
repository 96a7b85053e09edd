// The program: start-up in order, the file opening with its resume point for
// file switches, and the mode loop.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "persist/program_files.h"
#include "shell/command_line.h"
#include "state/program_state.h"
#include "state/view_mode.h"

namespace vorn {

class Program final : private Console::HelpHandler {
 public:
  // The settings and help files are looked for in the places the
  // environment gives (persist/program_files.h); without a settings file the
  // defaults stand, without a help file help is not available.
  Program(Terminal& terminal, const CommandLine& command_line, const ProgramFileEnvironment& program_files = {});
  // Closes the file (its mode and time stamp restored where due).
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Runs until the user leaves; always leaves by throwing ProgramExit.
  [[noreturn]] void Run();

  Console& console() { return console_; }
  ProgramState& state() { return state_; }

 private:
  // Alt-H wherever it is pressed: the help window of that section.
  void ShowHelp(std::string_view section) override;
  void DrawTitleLine();
  void RunModes();

  Console console_;
  ProgramState state_;
  bool resumed_ = false;      // the saved state was resumed: open its file
  std::string resumed_file_;  // the file the saved state names
};

// Runs the view of the mode and returns the next mode.
ViewMode RunView(Console& console, ProgramState& state, ViewMode mode, ViewEntry entry = ViewEntry::kFresh);

}  // namespace vorn

#include "shell/program.h"

#include <sys/stat.h>

#include <string>

#include "console/exit.h"
#include "console/messages.h"
#include "dialogs/file_dialogs.h"
#include "files/file_open.h"
#include "views/hex_view.h"

namespace vorn {
namespace {

// 60 blanks, then the banner: a double bar, a blank, name, version and makers.
constexpr std::string_view kTitleText =
    "                                                            "
    "\xBA Vorn 1.0 VornTeam ";
static_assert(kTitleText.size() == 80);

// Settings are read from the settings file once it exists; until then the
// defaults stand: Text view first, indicator on the left, beep on.
constexpr char kDefaultStartMode = 'T';

ViewMode StartMode(char letter) {
  if (letter == 'C') return ViewMode::kCode;
  if (letter == 'H') return ViewMode::kHex;
  return ViewMode::kText;
}

// No saved state can be resumed yet; say which of the two reasons it is.
[[noreturn]] void NoFileNamed(const std::string& save_state_name) {
  struct stat st;
  if (::stat(save_state_name.c_str(), &st) != 0) ExitProgram("Can't open savefile", kExitFailure);
  ExitProgram("Resuming a saved state is not supported by this version; name a file to open",
              kExitFailure);
}

}  // namespace

Program::Program(Terminal& terminal, const CommandLine& command_line) : console_(terminal) {
  state_.pages = PageSizesFor(console_.content_rows());
  state_.save_state_name = command_line.save_state_name;
  state_.view_mode = StartMode(kDefaultStartMode);
  if (!AllocateStorage(state_.files.buffer)) FatalError(console_, "No free memory");
  console_.HideCursor(true);
  state_.files.list = BuildFileList(command_line.files, console_.content_rows());
  if (state_.files.list.names.empty()) NoFileNamed(state_.save_state_name);
}

Program::~Program() { CloseFile(state_.files.file, state_.block); }

void Program::DrawTitleLine() {
  console_.FillThenPutChars(0, 0, kTitleText, console_.cols(), 0xB1, console_.Color(kColorStatus));
}

void Program::Run() {
  DrawTitleLine();
  int file_number = 1;
  for (;;) {
    try {
      OpenFile(console_, state_.files, state_.positions, state_.block, state_.search,
               state_.files.list.names[static_cast<size_t>(file_number - 1)]);
      RunModes();
      ExitProgram();
    } catch (const FileSwitch& request) {
      // The file being left gets back the time stamp it had when it was opened.
      state_.files.file.flags.keep_time_stamp = true;
      file_number = request.file_number;
    }
  }
}

void Program::RunModes() {
  if (!ViewBuilt(state_.view_mode)) state_.view_mode = ViewMode::kHex;
  ViewEntry entry = ViewEntry::kFresh;
  while (state_.view_mode != ViewMode::kExit) {
    ViewMode next = RunView(console_, state_, state_.view_mode, entry);
    entry = ViewEntry::kFresh;
    if (!ViewBuilt(next) && next != ViewMode::kExit) {
      // That view is not part of this version: the key beeps and changes
      // nothing, so the view goes on as it was left.
      console_.Beep();
      next = state_.view_mode;
      entry = ViewEntry::kResume;
    }
    state_.view_mode = next;
  }
}

bool ViewBuilt(ViewMode mode) { return mode == ViewMode::kHex; }

ViewMode RunView(Console& console, ProgramState& state, ViewMode mode, ViewEntry entry) {
  switch (mode) {
    case ViewMode::kHex: return HexView(console, ViewPartsOf(state), entry);
    default: return ViewMode::kExit;
  }
}

}  // namespace vorn

#include "shell/program.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "base/version.h"
#include "commands/save_state.h"
#include "console/exit.h"
#include "console/messages.h"
#include "dialogs/exe_file.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/help_window.h"
#include "disasm/decoder.h"
#include "files/file_open.h"
#include "persist/program_files.h"
#include "shell/start_settings.h"
#include "views/code_view.h"
#include "views/hex_view.h"
#include "views/text_defaults.h"
#include "views/text_view.h"

namespace vorn {
namespace {

// 60 blanks, then the 20-character banner: a double bar, a blank, name,
// version and makers, padded with blanks.
constexpr std::array<std::string_view, 4> kBannerParts = {"\xBA Vorn ", kVersion, " ", "VornTeam"};
constexpr std::size_t kBannerColumn = 60;
constexpr std::size_t kBannerWidth = 20;

constexpr std::array<char, kBannerColumn + kBannerWidth> TitleText() {
  std::array<char, kBannerColumn + kBannerWidth> text{};
  text.fill(' ');
  std::size_t column = kBannerColumn;
  for (std::string_view part : kBannerParts)
    for (char c : part) text[column++] = c;
  return text;
}

// The parts other than kVersion take 7 + 1 + 8 = 16 characters, which leaves 4 of the 20 for the
// version.
constexpr std::size_t BannerLength() {
  std::size_t length = 0;
  for (std::string_view part : kBannerParts) length += part.size();
  return length;
}
static_assert(BannerLength() <= kBannerWidth, "the version is too long for the banner");

constexpr std::array<char, kBannerColumn + kBannerWidth> kTitleCells = TitleText();
// The array has no terminating zero, so the length is passed along; the view points into
// kTitleCells, which must therefore outlive it.
constexpr std::string_view kTitleText(kTitleCells.data(), kTitleCells.size());

// The code size follows the header of the file being opened: 32 for i386
// code, 64 for x86-64 code. A file whose header decides nothing keeps the
// size as it is; the code-size key still changes it.
void FollowHeaderCodeSize(disasm::DecoderState& decoder, std::uint16_t header_code_size) {
  if (header_code_size == 32 || header_code_size == 64) disasm::SelectDefaultSize(decoder, header_code_size);
}

}  // namespace

Program::Program(Terminal& terminal, const CommandLine& command_line, const ProgramFileEnvironment& program_files)
    : console_(terminal) {
  state_.pages = PageSizesFor(console_.content_rows());
  // A new size: new page sizes, and the status line's own fields again
  // under what the view draws.
  console_.SetGeometryHandler([this] {
    state_.pages = PageSizesFor(console_.content_rows());
    FileList& list = state_.files.list;
    list.height = console_.content_rows() - kListRowsReserved;
    list.first_visible = std::clamp(list.first_visible, std::max(list.current - list.height + 1, 0), list.current);
    DrawTitleLine();
    if (!state_.files.file.name.empty()) ShowLeafName(console_, state_.files.file.name);
  });
  state_.save_state.name = command_line.save_state_name;
  console_.SetHelpHandler(this);
  if (!AllocateStorage(state_.files.buffer)) FatalError(console_, "No free memory");
  ReadStartSettings(console_, state_, program_files);
  console_.HideCursor(true);
  state_.files.list = BuildFileList(command_line.files, console_.content_rows());
  state_.help_file_name = FindProgramFileOnDisk(program_files, kHelpExtension);
  // Without a file name the saved state is resumed; with names it gives
  // only the search state.
  const bool resume = state_.files.list.names.empty();
  resumed_ = LoadState(console_, state_, resume, resumed_file_) == LoadOutcome::kResumed;
}

void Program::ShowHelp(std::string_view section) {
  vorn::ShowHelp(console_, state_.help, state_.help_file_name, section);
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
      const std::string& name =
          resumed_ ? resumed_file_ : state_.files.list.names[static_cast<size_t>(file_number - 1)];
      OpenFile(console_, state_.files, state_.positions, state_.block, state_.search, name);
      LoadExeImage(console_, state_.files, state_.exe_image);
      // A resumed state keeps the code size and the Text view's settings it
      // saved.
      if (!resumed_) {
        FollowHeaderCodeSize(state_.decoder, state_.files.file.header_code_size);
        ApplyTextDefaults(state_.text, state_.files.buffer, console_.content_width());
      }
      RunModes();
      ExitProgram();
    } catch (const FileSwitch& request) {
      // The file being left gets back the time stamp it had when it was opened.
      state_.files.file.flags.keep_time_stamp = true;
      file_number = request.file_number;
    }
  }
}

// When an exception leaves RunView the assignment is skipped, so after a file switch the next file
// opens in the view that was running.
void Program::RunModes() {
  while (state_.view_mode != ViewMode::kExit) state_.view_mode = RunView(console_, state_, state_.view_mode);
}

// Only the Hex view takes entry; RunModes leaves it at kFresh.
ViewMode RunView(Console& console, ProgramState& state, ViewMode mode, ViewEntry entry) {
  switch (mode) {
    case ViewMode::kText: return TextView(console, ViewPartsOf(state));
    case ViewMode::kHex: return HexView(console, ViewPartsOf(state), entry);
    case ViewMode::kCode: return CodeView(console, CodeViewPartsOf(state));
    // kExit and any value that is no view land here, which ends the loop in RunModes.
    default: return ViewMode::kExit;
  }
}

}  // namespace vorn

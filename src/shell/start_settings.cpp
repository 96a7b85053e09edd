#include "shell/start_settings.h"

#include <filesystem>
#include <system_error>

#include "console/console.h"
#include "console/messages.h"
#include "disasm/references.h"
#include "files/whole_file.h"
#include "persist/program_files.h"
#include "persist/settings.h"

namespace vorn {
namespace {

// A settings file is a few dozen lines; one beyond this size is read only
// this far.
constexpr std::size_t kMostSettingsBytes = 1 << 20;

void HandOut(Console& console, ProgramState& state, const Settings& settings) {
  const AppliedSettings applied = ApplySettings(settings, console.colors());
  console.SetIndicator(static_cast<char>(settings.indicator));
  console.SetBeepEnabled(settings.beep);
  console.terminal().SetMouseReporting(settings.mouse);
  state.view_mode = static_cast<ViewMode>(applied.view_mode);
  state.text.wrap_default = static_cast<char>(settings.wrap_default);
  state.text.tab_default = static_cast<char>(settings.tab_default);
  state.text.line_end_default = static_cast<char>(settings.line_end_default);
  state.text.horizontal_step = settings.horizontal_step;
  state.save_state.after_save = settings.after_save;
  disasm::SetReferenceAlphabet(state.code.references, applied.reference_alphabet);
}

}  // namespace

// The error_code form of is_regular_file returns false instead of throwing, so a place that can't
// be examined counts as not holding the file, as does a directory of that name.
std::string FindProgramFileOnDisk(const ProgramFileEnvironment& environment, std::string_view extension) {
  return FindProgramFile(environment, extension, [](const std::string& name) {
    std::error_code error;
    return std::filesystem::is_regular_file(name, error);
  });
}

void ReadStartSettings(Console& console, ProgramState& state, const ProgramFileEnvironment& environment) {
  const std::string name = FindProgramFileOnDisk(environment, kSettingsExtension);
  std::string bytes;
  const FileStatus read = name.empty() ? FileStatus::kNotFound : ReadWholeFile(name, kMostSettingsBytes, bytes);
  // Without a file the defaults stand, without a message.
  const SettingsReading reading =
      read == FileStatus::kOk || read == FileStatus::kTooLarge ? ReadSettings(bytes) : SettingsReading{};
  HandOut(console, state, reading.settings);
  // Which of the places it was read from (program_files.h) is not plain.
  for (const SettingsError& error : reading.errors) ShowError(console, SettingsErrorText(error), name);
}

}  // namespace vorn

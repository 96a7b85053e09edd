#include "dialogs/help_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/messages.h"
#include "console/pick_list.h"
#include "files/whole_file.h"

namespace vorn {
namespace {

constexpr int kWidth = 64;
constexpr int kRowsLeftFree = 6;  // the window leaves this many content rows uncovered

HelpText LoadHelpFile(const std::string& name) {
  std::string bytes;
  switch (ReadWholeFile(name, kMaxHelpSize, bytes)) {
    case FileStatus::kOk: return LoadHelp(bytes);
    case FileStatus::kTooLarge: return HelpText{HelpStatus::kTooLong, {}};
    default: return HelpText{HelpStatus::kNotAvailable, {}};
  }
}

}  // namespace

void ShowHelp(Console& console, HelpText& help, const std::string& help_file_name, std::string_view section) {
  if (help.status == HelpStatus::kNotLoaded) help = LoadHelpFile(help_file_name);
  if (help.status != HelpStatus::kLoaded) {
    ShowError(console, HelpStatusMessage(help.status));
    return;
  }
  const HelpSection found = FindHelpSection(help, section);
  if (!found.found) {
    ShowError(console, std::string(kSectionNotFound) + std::string(section));
    return;
  }
  if (found.too_many_lines) ShowError(console, kTooManyHelpLines);
  const int count = static_cast<int>(found.lines.size());
  // The window's height follows the screen's, also while it is open.
  const auto height = [&] { return std::max(1, std::min(count, console.content_rows() - kRowsLeftFree)); };
  int top = 0, current = 0;
  console.HideCursor(true);
  PickList(console, found.lines, height(), kWidth, top, current, " Help ", {}, FKeys::kIgnored,
           console.Color(kColorHelp), console.Color(kColorHelpText), console.Color(kColorHelpCurrent), height);
}

}  // namespace vorn

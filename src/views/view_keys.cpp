#include "views/view_keys.h"

#include "console/keys.h"
#include "dialogs/file_dialogs.h"
#include "views/select_mode.h"

namespace vorn {

KeyOutcome SharedViewKey(Console& console, ViewParts& parts, ViewMode current, KeyCode key) {
  FileAccess& files = parts.files;
  KeyOutcome outcome{true, std::nullopt};
  switch (key) {
    case key::kF10:
      outcome.next = ViewMode::kExit;
      break;
    case key::kEsc:
      files.file.flags.keep_time_stamp = true;
      outcome.next = ViewMode::kExit;
      break;
    case key::kEnter:
      outcome.next = NextViewMode(current);
      break;
    case key::kF4:
      outcome.next = SelectMode(console, current);
      break;
    case key::kF9:
      ShowFileList(console, files.list);
      break;
    case key::kCtrlF8:
      PrevFile(files.list);
      break;
    case key::kCtrlF9:
      NextFile(files.list);
      break;
    case key::kCtrlF4:
      ReloadAroundFrameOrExit(console, files, parts.positions.frame);
      break;
    default:
      outcome.handled = false;
      break;
  }
  return outcome;
}

}  // namespace vorn

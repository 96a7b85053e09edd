#include "views/view_keys.h"

#include "commands/block_commands.h"
#include "commands/reread.h"
#include "commands/save_state.h"
#include "console/console.h"
#include "console/key_bar.h"
#include "console/keys.h"
#include "dialogs/base_dialog.h"
#include "dialogs/bookmark_keys.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/info_screen.h"
#include "views/select_mode.h"

namespace vorn {
namespace {

// The Text view has no block and no base of its own: these keys are the
// Hex and Code views' only.
bool HexAndCodeOnly(KeyCode key) { return key == '*' || key == key::kF2 || key == key::kCtrlF2 || key == key::kCtrlF5; }

std::string_view HelpSectionOf(ViewMode mode) {
  switch (mode) {
    case ViewMode::kHex: return "[Hex]";
    case ViewMode::kCode: return "[Code]";
    // Any mode other than Hex and Code gets the Text help.
    default: return "[Text]";
  }
}

}  // namespace

KeyWhen ViewKeyConditions(const ViewParts& parts) {
  KeyWhen holding = kKeyAlways;
  if (parts.files.list.count() >= 2) holding |= kSeveralFiles;
  if (parts.block.state == BlockState::kMarked) holding |= kBlockMarked;
  return holding;
}

KeyCode ReadViewKey(Console& console, const ViewKeyBar& bar) {
  return ReadKeyWithBar(console, bar.normal.labels(), bar.ctrl.labels(), KeyInput::kCommands, kBookmarkAltBar.labels());
}

void StretchMarking(ViewParts& parts) {
  if (parts.block.state == BlockState::kMarking) parts.block.bottom = parts.positions.current_offset;
}

KeyOutcome SharedViewKey(Console& console, ViewParts& parts, ViewMode current, KeyCode key) {
  FileAccess& files = parts.files;
  ViewPositions& at = parts.positions;
  KeyOutcome outcome{true, std::nullopt};
  if (current == ViewMode::kText && HexAndCodeOnly(key)) return {false, std::nullopt};
  if (IsBookmarkKey(key)) {
    Bookmark(console, key, 0, parts.bookmarks.For(current), at, files.buffer.length, parts.text.wrap);
    return outcome;
  }
  switch (key) {
    case key::kF1: InfoScreen(console, files, parts.block, at.frame); break;
    case key::kAltH: console.Help(HelpSectionOf(current)); break;
    case key::kCtrlF5: BaseDialog(console, parts.bases, parts.base_offset, at.current_offset); break;
    case key::kF10: outcome.next = ViewMode::kExit; break;
    case key::kEsc:
      files.file.flags.keep_time_stamp = true;
      outcome.next = ViewMode::kExit;
      break;
    case key::kEnter: outcome.next = NextViewMode(current); break;
    case key::kF4: outcome.next = SelectMode(console, current); break;
    case key::kF9: ShowFileList(console, files.list); break;
    case key::kCtrlF8: PrevFile(files.list); break;
    case key::kCtrlF9: NextFile(files.list); break;
    case key::kCtrlF4: ReRead(console, files, at, parts.block, parts.search); break;
    case key::kF2: PutBlk(console, files, parts.block, parts.block_file_name); break;
    case key::kCtrlF2: GetBlk(console, files, parts.block, parts.block_file_name, at.current_offset); break;
    case '*': MarkBlock(parts.block, at.current_offset, files.buffer.length); break;
    case key::kCtrlF10: SaveState(console, parts, current); break;
    default: outcome.handled = false; break;
  }
  return outcome;
}

}  // namespace vorn

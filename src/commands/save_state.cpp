/*
 * Writes the state of a run to a file and reads it back at start-up. Saving asks for the name,
 * captures the state and checks the names before the busy window opens and the file is replaced.
 * Loading parses the bytes into a separate SavedState and changes the program state only once that
 * has succeeded, so a refused file leaves it as it was.
 */
#include "commands/save_state.h"

#include "base/file_replace.h"
#include "console/console.h"
#include "console/exit.h"
#include "console/keys.h"
#include "console/messages.h"
#include "console/string_edit.h"
#include "files/file_in_use.h"
#include "files/file_status.h"
#include "files/whole_file.h"
#include "state/saved_state.h"

namespace vorn {
namespace {

constexpr std::string_view kCantCreate = "Can't create file";
constexpr std::string_view kCantOpenSaveFile = "Can't open savefile";
constexpr std::string_view kNameTooLong = "File name too long for savefile";

// Shows the message, then ends the program; the message stands below the
// user's screen once it is back, with the name of the save-state file.
[[noreturn]] void EndWith(Console& console, std::string_view message, std::string_view name) {
  FatalError(console, message, name);
}

void AfterSaving(Console& console, AfterSave action) {
  switch (action) {
    case AfterSave::kPushEsc: console.PushKey(key::kEsc); break;
    case AfterSave::kPushF10: console.PushKey(key::kF10); break;
    case AfterSave::kNothing: break;
  }
}

}  // namespace

void SaveState(Console& console, ViewParts& parts, ViewMode current) {
  std::string& name = parts.save_state.name;
  if (AskString(console, kSaveStateTitle, name) == 0) return;
  const SavedState saved = CaptureState(parts, current);
  if (!SaveStateNamesFit(saved)) {
    ShowError(console, kNameTooLong);
    return;
  }
  // Replacing the examined file would leave the program working on a file
  // that no longer has a name.
  if (name.empty() || NamesFileInUse(name, parts.files)) {
    ShowError(console, kCantCreate);
    return;
  }
  ShowBusy(console);
  const SaveStateBytes bytes = BuildSaveState(saved);
  const ReplaceResult written = ReplaceFile(name, bytes);
  // EndWith does not return, so this path never reaches HideBusy; the outcomes that go on close
  // the busy window before another box opens.
  if (written.status == ReplaceStatus::kWriteError) {
    EndWith(console, WriteMessage({FileStatus::kWriteError, written.error, false}), name);
  }
  HideBusy(console);
  if (written.status == ReplaceStatus::kCannotCreate) {
    ShowError(console, kCantCreate);
    return;
  }
  AfterSaving(console, parts.save_state.after_save);
}

LoadOutcome LoadState(Console& console, ProgramState& state, bool resume, std::string& file_to_open) {
  std::string bytes;
  const FileStatus read = ReadWholeFile(state.save_state.name, kSaveStateFileSize, bytes);
  // Only a file that is missing or can't be opened counts as absent, and without resume that
  // passes silently. Other read failures fall through to the invalid-data message.
  if (read == FileStatus::kNotFound || read == FileStatus::kCantOpen) {
    if (resume) EndWith(console, kCantOpenSaveFile, state.save_state.name);
    return LoadOutcome::kNothing;
  }
  SavedState saved;
  // A file longer than kSaveStateFileSize is not refused for its length alone: ReadSaveState
  // judges the bytes that were read. After other read errors it is not called at all.
  const bool valid = (read == FileStatus::kOk || read == FileStatus::kTooLarge) &&
                     ReadSaveState(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                                   saved) == SaveStateStatus::kOk;
  if (!valid) {
    // A bad file must not keep the user from the files named.
    if (resume) EndWith(console, kInvalidSaveStateMessage, state.save_state.name);
    ShowError(console, kInvalidSaveStateMessage);
    return LoadOutcome::kNothing;
  }
  if (!resume) {
    TakeSearchState(saved, state.search);
    return LoadOutcome::kSearchTaken;
  }
  RestoreState(saved, state, console.content_width());
  // Set on this path only, so the caller can rely on file_to_open just when the outcome is
  // kResumed.
  file_to_open = saved.file_name;
  return LoadOutcome::kResumed;
}

}  // namespace vorn

#include "commands/reread.h"

#include "base/offset.h"
#include "console/messages.h"
#include "dialogs/file_dialogs.h"
#include "files/file_reopen.h"
#include "state/positions.h"

namespace vorn {

void ReRead(Console& console, FileAccess& files, ViewPositions& at, Block& block, SearchState& search) {
  const ReopenResult reopen = ReopenIfReplaced(files.file, block);
  if (reopen.status != FileStatus::kOk) ShowError(console, StatusMessage(reopen.status));
  // A new file: what the Code view found in the old one means nothing in it.
  if (reopen.reopened) search.reference_target = kNoOffset;
  ReloadAroundFrameOrExit(console, files, at.frame);
  // A file cut shorter than the position: the window goes to the page now shown.
  if (KeepPositionsInFile(at, block, search, files.buffer.length)) ReloadAroundFrameOrExit(console, files, at.frame);
}

}  // namespace vorn

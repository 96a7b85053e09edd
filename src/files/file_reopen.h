// ReRead's look at the file's name. Many programs save a file by writing a
// new one and renaming it over the old name: the handle opened at the start
// then still reads the old file, which no name reaches any more.
#pragma once

#include "files/block.h"
#include "files/current_file.h"
#include "files/file_status.h"

namespace vorn {

struct ReopenResult {
  FileStatus status = FileStatus::kOk;
  bool reopened = false;  // the file now open is the one the name names
};

// When the name names another file than the open one (device and inode
// differ), opens that file as opening does (the write-access test, read-only,
// its mode and times saved, the per-file flags cleared) and closes the old
// one as a switch to another file does (a written file gets its times back,
// a changed mode is put back). Nothing changes when the name names the open
// file or nothing at all. When the new file can't be opened (kCantOpen,
// kTooLarge) the old one stays open and its status is returned.
ReopenResult ReopenIfReplaced(CurrentFile& file, Block& block);

// Whether the bytes shown up to shown_end are still there to be written
// over: kReplaced when the name no longer names the open file (another
// program renamed a new file over it, or removed it), kCutShort when the
// open file is now shorter than shown_end, else kOk.
FileStatus CheckStillShown(const CurrentFile& file, std::uint64_t shown_end);

}  // namespace vorn

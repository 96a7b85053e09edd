// Opening files and moving among them, with the console's boxes and lists.
#include "dialogs/file_dialogs.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/exit.h"
#include "console/key_bar.h"
#include "console/messages.h"
#include "console/pick_list.h"
#include "console/status_line.h"
#include "dialogs/exe_file.h"
#include "exehdr/exe_header.h"
#include "files/file_io.h"
#include "files/file_name.h"
#include "files/file_open.h"
#include "state/positions.h"

namespace vorn {
namespace {

// Status line cells 5..17 hold the leaf name; a longer name is cut at 12
// characters and marked with 0x10 in the 13th cell.
constexpr int kNameColumn = 5;
constexpr int kNameCells = 13;
constexpr size_t kNameShown = 12;
constexpr int kCutMarkColumn = 17;
constexpr std::string_view kCutMark = "\x10";
constexpr std::string_view kGrownTooLarge = "File too large: only its first 4294967295 bytes are shown";

constexpr std::string_view kFileNotFound = "File not found";

// The second line of a box about a file: which file, and why when the
// system said so ("data: Is a directory"). A file that is neither a regular
// file nor a block device has no errno of its own.
std::string FileDetail(std::string_view name, FileStatus status, int error) {
  std::string detail(name);
  if (error != 0) {
    detail.append(": ").append(std::strerror(error));
  } else if (status == FileStatus::kCantOpen) {
    detail.append(": not a regular file");
  }
  return detail;
}

// "C" creates the missing file; any other key abandons the opening, and the
// program ends as after any failure.
void OfferToCreate(Console& console, const std::string& name) {
  const KeyCode key = MessageBox(console, kFileNotFound, kMessageTitle, " Press 'C' for create ", 0,
                                 FileDetail(name, FileStatus::kNotFound, ENOENT));
  if (key != 'C') ExitProgram(AboutFile(kFileNotFound, name), kExitFailure);
  close(CreateFileOrExit(console, name));
}

void FailOn(Console& console, FileStatus status, std::string_view name) {
  if (status != FileStatus::kOk) FatalError(console, StatusMessage(status), name);
}

// The header paragraph count from the file's first bytes, read from the file
// itself: the window need not start at offset 0. A read that fails counts as
// no header.
void ReadHeaderParagraphs(FileAccess& files) {
  exehdr::HeaderBytes first{};
  std::uint32_t got = 0;
  if (ReadFully(files.file.handle, first.data(), exehdr::kHeaderSize, 0, got) != 0) got = 0;
  exehdr::UpdateHeaderParagraphs(files.file.header_paragraphs, std::span(first.data(), got), files.buffer.length);
}

[[noreturn]] void SwitchTo(FileList& list, ListPosition position) {
  list.current = position.entry;
  list.first_visible = position.first_visible;
  throw FileSwitch{position.entry + 1};
}

}  // namespace

void ShowLeafName(Console& console, std::string_view name) {
  const std::string leaf = DisplayLeafName(name);
  PutStatus(console, kNameColumn, kNameCells, leaf);
  if (leaf.size() > kNameShown) PutStatus(console, kCutMarkColumn, 1, kCutMark);
}

void OpenFile(Console& console, FileAccess& files, ViewPositions& at, Block& block, SearchState& search,
              const std::string& name) {
  CurrentFile& file = files.file;
  CloseFile(file, block);
  file.name = name;
  ShowLeafName(console, name);
  ClearPerFileFlags(file.flags);
  search.reference_target = kNoOffset;
  const WriteAccess access = TestWriteAccess(name);
  file.writable_at_open = access == WriteAccess::kWritable;
  if (access == WriteAccess::kMissing) {
    OfferToCreate(console, name);
    file.writable_at_open = true;
  }
  int error = 0;
  FileStatus opened = OpenReadOnly(file, &error);
  // A file that went away after the test can't be opened either.
  if (opened == FileStatus::kNotFound) opened = FileStatus::kCantOpen;
  if (opened != FileStatus::kOk) FatalError(console, StatusMessage(opened), name, FileDetail(name, opened, error));
  std::uint32_t length = 0;
  FailOn(console, QueryLength(file.handle, length), name);
  if (length <= kBufferSize) files.buffer.top = 0;
  ValidatePositions(files.buffer, at, block, search, length);
  FillBufferOrExit(console, files);
  ReadHeaderParagraphs(files);
  files.file.header_code_size = exehdr::CodeSizeFor(ReadExeIdentity(files.file, files.buffer.length));
  DrawKeyNumbers(console);
}

int CreateFileOrExit(Console& console, const std::string& name) {
  const CreateResult created = CreateFile(name);
  if (created.status != FileStatus::kOk) {
    FatalError(console, StatusMessage(created.status), name, FileDetail(name, created.status, created.error));
  }
  return created.handle;
}

int CreateFileOrShowError(Console& console, const std::string& name) {
  const CreateResult created = CreateFile(name);
  if (created.status != FileStatus::kOk) {
    ShowError(console, StatusMessage(created.status), FileDetail(name, created.status, created.error));
  }
  return created.handle;
}

bool EnsureWritableOrShowError(Console& console, CurrentFile& file) {
  if (EnsureWritable(file) == FileStatus::kOk) return true;
  ShowError(console, StatusMessage(FileStatus::kReadOnlyMode));
  return false;
}

void FillBufferOrExit(Console& console, FileAccess& files) {
  FailOn(console, FillBuffer(files.buffer, files.file.handle), files.file.name);
}

void EnsureRangeOrExit(Console& console, FileAccess& files, std::uint32_t offset, std::uint16_t span,
                       std::uint32_t frame) {
  FailOn(console, EnsureRange(files.buffer, files.file.handle, offset, span, frame), files.file.name);
}

void ReloadAroundFrameOrExit(Console& console, FileAccess& files, std::uint32_t frame) {
  const FileStatus status = ReloadAroundFrame(files.buffer, files.file.handle, frame);
  // Offsets are 32-bit: the bytes from 4 GiB - 1 on can't be shown, and the
  // user hears so rather than finding the file cut.
  if (status == FileStatus::kTooLarge) {
    ShowError(console, kGrownTooLarge);
  } else {
    FailOn(console, status, files.file.name);
  }
}

void ShowFileList(Console& console, FileList& list) {
  if (list.count() < 2) return;
  const std::vector<std::string_view> items(list.names.begin(), list.names.end());
  int highlighted = list.current;
  const int chosen =
      PickList(console, items, list.height, list.width, list.first_visible, highlighted, {}, {}, FKeys::kIgnored,
               console.Color(kColorList), console.Color(kColorListItem), console.Color(kColorListCurrent),
               [&] { return list.height; });  // the height follows the screen's (set by the program)
  // Enter switches even to the file already open, which is then read afresh.
  if (chosen >= 0 && chosen < list.count()) SwitchTo(list, {chosen, list.first_visible});
  // Esc: the list keeps its scrolling, but the current entry stays the open
  // file, so that the next and previous file keys step from the file shown.
  list.first_visible = EntryInView(list, list.current).first_visible;
}

void NextFile(FileList& list) {
  if (list.count() >= 2) SwitchTo(list, NextFileEntry(list));
}

void PrevFile(FileList& list) {
  if (list.count() >= 2) SwitchTo(list, PrevFileEntry(list));
}

}  // namespace vorn

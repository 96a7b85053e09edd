#include "views/edit_page.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "commands/guarded_writes.h"
#include "console/console.h"
#include "console/messages.h"
#include "dialogs/file_dialogs.h"
#include "files/file_reopen.h"
#include "files/file_write.h"
#include "files/whole_write.h"

namespace vorn {
namespace {

void SetLength(FileBuffer& buffer, std::uint32_t length) {
  buffer.length = length;
  buffer.last = length == 0 ? 0 : length - 1;
}

// The bytes from offset to the end of the file, 0 when offset is behind it.
std::uint32_t BytesBefore(std::uint32_t end, std::uint32_t offset) { return end > offset ? end - offset : 0; }

// Clears the copy from the file's end on, so that bytes appended later
// start from 0 and not from whatever stood there.
void ClearBehindEnd(EditPage& page, const FileBuffer& buffer) {
  const std::uint32_t kept =
      std::min<std::uint32_t>(BytesBefore(buffer.length, page.frame), static_cast<std::uint32_t>(page.bytes.size()));
  std::fill(page.bytes.begin() + kept, page.bytes.end(), 0);
}

// Takes the file's bytes of the page from the window as the bytes read.
// Near the end of the file the page runs past the window (and past the
// storage): only the bytes the file has are copied, the rest are 0.
void TakeReadBytes(EditPage& page, const FileBuffer& b) {
  const auto size = static_cast<std::uint32_t>(page.bytes.size());
  page.read.assign(size, 0);
  const std::uint32_t in_window = page.frame >= b.top ? BytesBefore(b.bottom, page.frame) : 0;
  const std::uint32_t count = std::min({size, BytesBefore(b.length, page.frame), in_window});
  if (count > 0) std::memcpy(page.read.data(), BytePointer(b, page.frame), count);
}

// The runs of the copy that differ from the bytes read, and the appended
// bytes as one run behind them: what Update writes.
std::vector<WritePiece> ChangedRuns(const EditPage& page, const FileBuffer& buffer) {
  const std::uint32_t on_page = EditLengthOnPage(page, buffer);
  const std::uint32_t old_on_page = std::min(BytesBefore(page.starting_length, page.frame), on_page);
  const std::span<const std::uint8_t> copy(page.bytes);
  std::vector<WritePiece> runs;
  for (std::uint32_t i = 0; i < old_on_page;) {
    if (page.bytes[i] == page.read[i]) {
      ++i;
      continue;
    }
    std::uint32_t end = i + 1;
    while (end < old_on_page && page.bytes[end] != page.read[end]) ++end;
    runs.push_back({EditOffsetOf(page, i), copy.subspan(i, end - i)});
    i = end;
  }
  if (on_page > old_on_page) {
    runs.push_back({EditOffsetOf(page, old_on_page), copy.subspan(old_on_page, on_page - old_on_page)});
  }
  return runs;
}

// Reads the window again around the frame while editing goes on: the bytes
// that reached the file become the file's own (the starting length follows
// the file), while the appended bytes still in the copy keep the length
// editing gave it.
void RereadWhileEditing(Console& console, EditPage& page, FileAccess& files) {
  const std::uint32_t editing_length = files.buffer.length;
  page.file_written = true;
  ReloadAroundFrameOrExit(console, files, page.frame);
  page.starting_length = files.buffer.length;
  TakeReadBytes(page, files.buffer);
  SetLength(files.buffer, std::max(files.buffer.length, editing_length));
}

}  // namespace

std::uint32_t EditValidCount(const FileBuffer& buffer, const ViewPositions& at, std::uint32_t page_size) {
  const std::uint32_t end = std::min(at.page_end, buffer.length);
  return std::min(BytesBefore(end, at.frame), page_size);
}

std::uint32_t EditLengthOnPage(const EditPage& page, const FileBuffer& buffer) {
  return std::min(BytesBefore(buffer.length, page.frame), static_cast<std::uint32_t>(page.bytes.size()));
}

std::uint32_t BeginEdit(EditPage& page, FileAccess& files, const ViewPositions& at, std::uint32_t page_size) {
  const FileBuffer& b = files.buffer;
  page.frame = at.frame;
  page.starting_length = b.length;
  page.file_written = false;
  page.bytes.assign(page_size, 0);
  TakeReadBytes(page, b);
  page.bytes = page.read;
  files.file.flags.editor_active = true;
  return EditValidCount(b, at, page_size);
}

void EndEdit(Console& console, EditPage& page, FileAccess& files, ViewPositions& at, bool written) {
  if (written || page.file_written) {
    ReloadAroundFrameOrExit(console, files, page.frame);
  } else {
    SetLength(files.buffer, page.starting_length);
  }
  at.current_offset = std::min(at.current_offset, files.buffer.length);
  console.HideCursor(true);
  page.bytes.clear();
  page.bytes.shrink_to_fit();
  page.read.clear();
  page.read.shrink_to_fit();
  files.file.flags.editor_active = false;
}

bool WriteEditPage(Console& console, EditPage& page, FileAccess& files) {
  const std::vector<WritePiece> runs = ChangedRuns(page, files.buffer);
  if (runs.empty()) return true;
  const std::uint64_t page_end = std::uint64_t{page.frame} + page.bytes.size();
  const std::uint64_t shown_end = std::min<std::uint64_t>(page.starting_length, page_end);
  if (const FileStatus still = CheckStillShown(files.file, shown_end); still != FileStatus::kOk) {
    ShowError(console, StatusMessage(still), files.file.name);
    return false;
  }
  const WriteResult result = WriteAllOrNothing(files.file.handle, runs);
  if (result.touched) files.file.flags.write_state = WriteState::kUpdated;
  if (result.ok()) return true;
  ShowWriteError(console, result, files.file.name);
  if (result.touched) RereadWhileEditing(console, page, files);
  return false;
}

bool TruncateEditPage(Console& console, EditPage& page, FileAccess& files, std::uint32_t offset) {
  // A file that another program renamed a new one over is not the one shown.
  if (const FileStatus still = CheckStillShown(files.file, 0); still != FileStatus::kOk) {
    ShowError(console, StatusMessage(still), files.file.name);
    return false;
  }
  if (!TruncateAt(console, files, offset)) return false;
  RereadWhileEditing(console, page, files);
  // The cut is the new end, also for bytes appended behind it.
  SetLength(files.buffer, page.starting_length);
  ClearBehindEnd(page, files.buffer);
  return true;
}

std::uint8_t* EditByteAddress(EditPage& page, std::uint32_t offset) {
  const std::uint32_t place = offset - page.frame;
  return offset >= page.frame && place < page.bytes.size() ? page.bytes.data() + place : nullptr;
}

const std::uint8_t* EditByteAddress(const EditPage& page, std::uint32_t offset) {
  return EditByteAddress(const_cast<EditPage&>(page), offset);
}

std::uint8_t EditByteAttr(const EditPage& page, const FileBuffer& /*buffer*/, const ColorTable& colors,
                          std::uint32_t offset) {
  if (offset >= page.starting_length) return colors[kColorAdded];
  const std::uint8_t* copy = EditByteAddress(page, offset);
  if (copy == nullptr) return colors[kColorChanged];
  return *copy == page.read[offset - page.frame] ? colors[kColorNormal] : colors[kColorChanged];
}

bool StoreEditByte(EditPage& page, FileBuffer& buffer, std::uint32_t offset, std::uint8_t value) {
  std::uint8_t* place = EditByteAddress(page, offset);
  if (place == nullptr) return false;
  if (offset >= buffer.length) {
    if (offset == 0xFFFFFFFF) return false;
    SetLength(buffer, offset + 1);
  }
  *place = value;
  return true;
}

void RestoreEditByte(EditPage& page, const FileBuffer& /*buffer*/, std::uint32_t offset) {
  std::uint8_t* place = EditByteAddress(page, offset);
  if (place != nullptr && offset < page.starting_length) *place = page.read[offset - page.frame];
}

bool RemoveLastEditByte(EditPage& page, FileBuffer& buffer) {
  if (buffer.length <= page.starting_length) return false;
  if (std::uint8_t* place = EditByteAddress(page, buffer.length - 1)) *place = 0;
  SetLength(buffer, buffer.length - 1);
  return true;
}

int HexDigitValue(KeyCode key) {
  if (key >= '0' && key <= '9') return key - '0';
  if (key >= 'A' && key <= 'F') return key - 'A' + 10;
  if (key >= 'a' && key <= 'f') return key - 'a' + 10;
  return -1;
}

}  // namespace vorn

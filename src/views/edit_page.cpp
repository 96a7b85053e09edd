#include "views/edit_page.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "console/console.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/write_dialogs.h"
#include "files/file_write.h"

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
  const std::uint32_t kept = std::min<std::uint32_t>(BytesBefore(buffer.length, page.frame),
                                                     static_cast<std::uint32_t>(page.bytes.size()));
  std::fill(page.bytes.begin() + kept, page.bytes.end(), 0);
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
  // Near the end of the file the page runs past the window (and past the
  // storage): only the bytes the file has are copied.
  const std::uint32_t in_window = at.frame >= b.top ? BytesBefore(b.bottom, at.frame) : 0;
  const std::uint32_t count = std::min({page_size, BytesBefore(b.length, at.frame), in_window});
  if (count > 0) std::memcpy(page.bytes.data(), BytePointer(b, at.frame), count);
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
  files.file.flags.editor_active = false;
}

bool WriteEditPage(Console& console, EditPage& page, FileAccess& files) {
  const std::uint32_t count = EditLengthOnPage(page, files.buffer);
  const WriteResult result =
      WriteAndFlush(files.file.handle, page.frame, std::span<const std::uint8_t>(page.bytes.data(), count));
  if (result.touched) files.file.flags.write_state = WriteState::kUpdated;
  if (result.ok()) return true;
  ShowWriteError(console, result);
  if (result.touched) RereadWhileEditing(console, page, files);
  return false;
}

bool TruncateEditPage(Console& console, EditPage& page, FileAccess& files, std::uint32_t offset) {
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

std::uint8_t EditByteAttr(const EditPage& page, const FileBuffer& buffer, const ColorTable& colors,
                          std::uint32_t offset) {
  if (offset >= page.starting_length) return colors[kColorAdded];
  const std::uint8_t* copy = EditByteAddress(page, offset);
  const bool in_window = offset >= buffer.top && offset < buffer.bottom;
  if (copy == nullptr || !in_window) return colors[kColorChanged];
  return *copy == *BytePointer(buffer, offset) ? colors[kColorNormal] : colors[kColorChanged];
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

void RestoreEditByte(EditPage& page, const FileBuffer& buffer, std::uint32_t offset) {
  std::uint8_t* place = EditByteAddress(page, offset);
  if (place != nullptr && offset < page.starting_length && offset >= buffer.top && offset < buffer.bottom) {
    *place = *BytePointer(buffer, offset);
  }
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

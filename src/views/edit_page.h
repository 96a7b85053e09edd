// The copy of the shown page that the hex and code editors change. Editing
// never touches the file or the window: every change goes to the copy, the
// views draw the copy while editing is on, and only Update (or Trunc)
// writes it back. Typing behind the last byte appends: the window's length
// grows in place and goes back when editing ends without a write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/color_table.h"
#include "files/file_access.h"
#include "state/view_positions.h"
#include "term/terminal.h"

namespace vorn {

class Console;

struct EditPage {
  std::vector<std::uint8_t> bytes;  // page size bytes from frame; 0 where the file has none
  // The same bytes as they were read from the file (again after a write
  // that went partly through, or a cut): Update writes only where the copy
  // differs from them, so a byte the user did not change is never written.
  std::vector<std::uint8_t> read;
  std::uint32_t frame = 0;  // file offset of bytes[0]
  // The file's length when editing began, or after a cut or a write that
  // went partly through: bytes from here on are appended ones.
  std::uint32_t starting_length = 0;
  bool file_written = false;  // a byte may have reached the file while editing
};

// Starts editing the page of page_size bytes at the frame: copies the bytes
// the file has there (never more than the window holds) and clears the rest,
// sets the editor mark of the status line, and returns the valid count.
std::uint32_t BeginEdit(EditPage& page, FileAccess& files, const ViewPositions& at, std::uint32_t page_size);

// The bytes of the page that lie in the file: min(page end, length) - frame,
// at most the page size.
std::uint32_t EditValidCount(const FileBuffer& buffer, const ViewPositions& at, std::uint32_t page_size);

// The bytes of the page up to the file's length (as editing has made it):
// what Update writes.
std::uint32_t EditLengthOnPage(const EditPage& page, const FileBuffer& buffer);

// Ends editing. After a write (or when a byte may have reached the file) the
// window is read again so the view shows the file as it is; otherwise the
// length goes back to the starting length. The current offset is kept
// within the length; the cursor is hidden and the copy released.
void EndEdit(Console& console, EditPage& page, FileAccess& files, ViewPositions& at, bool written);

// Update: writes the runs of bytes that differ from what was read, and the
// appended bytes, all or nothing, and syncs. True when they were written,
// or when nothing was changed (then nothing is written). Before a write the
// name must still name the open file and the file must still hold the page
// (else a box says so and nothing is written). On a failure the message is
// shown and the copy stays as it was, so the user can try again or leave;
// only when new bytes stayed in the file all the same does the state letter
// say "U", the window is read again and those bytes count as the file's own.
bool WriteEditPage(Console& console, EditPage& page, FileAccess& files);

// Trunc: asks, then cuts the file at offset, unless the name no longer
// names the open file (a box says so). True when the file was cut
// (the caller then writes the page as for Update); the window is read again
// and the copy cleared behind the new end.
bool TruncateEditPage(Console& console, EditPage& page, FileAccess& files, std::uint32_t offset);

// The place in the copy of the byte at a file offset, null outside the page.
std::uint8_t* EditByteAddress(EditPage& page, std::uint32_t offset);
const std::uint8_t* EditByteAddress(const EditPage& page, std::uint32_t offset);
// The file offset of a place in the copy.
constexpr std::uint32_t EditOffsetOf(const EditPage& page, std::size_t place) {
  return page.frame + static_cast<std::uint32_t>(place);
}

// The colour of a byte while editing: appended bytes in their own colour,
// the others changed or not against the bytes as they were read.
std::uint8_t EditByteAttr(const EditPage& page, const FileBuffer& buffer, const ColorTable& colors,
                          std::uint32_t offset);

// Stores value at offset. A byte at the end of the file appends it (the
// length grows in place). False, with nothing stored, for an append at
// offset 4 GiB - 1: the file would grow beyond what a 32-bit offset reaches.
bool StoreEditByte(EditPage& page, FileBuffer& buffer, std::uint32_t offset, std::uint8_t value);
// Gives the byte at offset (below the starting length) the value it was read with.
void RestoreEditByte(EditPage& page, const FileBuffer& buffer, std::uint32_t offset);
// Removes the last byte when it is an appended one: 0 in the copy, the
// length one less. False when the last byte is the file's own.
bool RemoveLastEditByte(EditPage& page, FileBuffer& buffer);

// The value of "0".."9", "A".."F", "a".."f"; -1 for any other key.
int HexDigitValue(KeyCode key);

}  // namespace vorn

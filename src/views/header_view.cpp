#include "views/header_view.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "commands/guarded_writes.h"
#include "console/console.h"
#include "console/frame.h"
#include "console/key_bar.h"
#include "console/messages.h"
#include "dialogs/exe_file.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/info_screen.h"
#include "exehdr/header_layout.h"
#include "files/file_io.h"
#include "views/elf_header_view.h"
#include "views/header_edit.h"
#include "views/pe_header_view.h"

namespace vorn {
namespace {

using exehdr::ExeHeader;
using exehdr::HeaderStatus;

// clang-format off
constexpr KeyBarRow kKeys[] = {
    // key  label     active
    {1,     "Info",   kKeyAlways},
    {3,     "Edit",   kKeyAlways},
    {4,     "Image",  kKeyAlways},
    {5,     "Entry",  kKeyAlways},
};
// clang-format on
static_assert(ValidKeyBarRows(kKeys));
constexpr KeyBarImage kKeyBar{kKeys};
constexpr std::string_view kHelpSection = "[Header]";

// Where the header lies: at the current offset when an executable's
// signature stands there.
std::uint32_t FindHeader(Console& console, FileAccess& files, std::uint32_t offset) {
  const std::uint32_t length = files.buffer.length;
  if (offset >= length) return 0;
  EnsureRangeOrExit(console, files, offset, 2, offset);
  const std::size_t available = std::min<std::uint32_t>(2, length - offset);
  return exehdr::HeaderPosition(std::span(BytePointer(files.buffer, offset), available), offset);
}

// The header read straight from the file, not from the window.
HeaderStatus ReadHeader(const FileAccess& files, std::uint32_t position, ExeHeader& header) {
  if (exehdr::CheckHeaderRoom(position, files.buffer.length) != HeaderStatus::kDone) return HeaderStatus::kEndOfFile;
  exehdr::HeaderBytes bytes{};
  std::uint32_t got = 0;
  if (ReadFully(files.file.handle, bytes.data(), exehdr::kHeaderSize, position, got) != 0 ||
      got != exehdr::kHeaderSize) {
    return HeaderStatus::kReadError;
  }
  header = exehdr::HeaderFromFile(bytes);
  return HeaderStatus::kDone;
}

// Writes the header back in the file's byte order, all or nothing; the
// views then show the new values from the window. False when it did not
// reach the file (the message says so).
bool WriteHeader(Console& console, FileAccess& files, std::uint32_t position, const ExeHeader& header) {
  const exehdr::HeaderBytes bytes = exehdr::HeaderToFile(header);
  const WriteResult written = WriteIntoExaminedFile(console, files, position, bytes);
  if (written.status == FileStatus::kWriteError) {
    ShowError(console, WriteMessage(written, exehdr::HeaderMessage(HeaderStatus::kWriteError)), files.file.name);
  } else {
    ShowWriteError(console, written, files.file.name);  // a failed sync has its own message
  }
  // Bytes that were written but not synced count as written.
  return written.ok() || written.status == FileStatus::kFlushError;
}

// The editor until the header is written or left with Esc: a write that
// failed leaves the file as it was, and the editor goes on with the typed
// values. True when the header was written (the view then ends).
bool EditAndWrite(Console& console, FileAccess& files, std::uint32_t position, ExeHeader& header,
                  std::uint32_t length) {
  const ExeHeader original = header;
  while (HeaderEdit(console, files.file, header, original, length)) {
    if (WriteHeader(console, files, position, header)) {
      // The count the Code view reads changes only once the file holds it.
      if (position == 0) exehdr::UpdateHeaderParagraphs(files.file.header_paragraphs, header);
      return true;
    }
  }
  return false;
}

void OpenHeaderWindow(Console& console) {
  std::array<std::string_view, exehdr::kHeaderRows> lines;
  std::copy(exehdr::kHeaderLabels.begin(), exehdr::kHeaderLabels.end(), lines.begin());
  console.OpenWindow(exehdr::kHeaderRows, exehdr::kHeaderColumns,
                     BuildFrame(exehdr::kHeaderRows, exehdr::kHeaderColumns, {}, Align::kCenter, {}, Align::kCenter,
                                lines, Align::kLeft),
                     console.Color(kColorDialog), 0);
}

}  // namespace

std::uint32_t HeaderView(Console& console, ViewParts parts, bool* to_code) {
  FileAccess& files = parts.files;
  const std::uint32_t position = FindHeader(console, files, parts.positions.current_offset);
  // A DOS header at the cursor is shown as such; at the file's start the
  // kind of header decides the view.
  if (position == 0) {
    HeaderJump jump;
    switch (ReadExeIdentity(files.file, files.buffer.length).kind) {
      case exehdr::ExeKind::kNone: ShowError(console, kNoExecutableHeader); return kNoOffset;
      case exehdr::ExeKind::kElf: jump = ElfHeaderView(console, parts); break;
      case exehdr::ExeKind::kPe: jump = PeHeaderView(console, parts); break;
      case exehdr::ExeKind::kMz: return MzHeaderView(console, parts, position);
    }
    if (to_code != nullptr) *to_code = jump.to_code;
    return jump.offset;
  }
  return MzHeaderView(console, parts, position);
}

std::uint32_t MzHeaderView(Console& console, ViewParts parts, std::uint32_t position) {
  FileAccess& files = parts.files;
  ExeHeader header;
  if (const HeaderStatus read = ReadHeader(files, position, header); read != HeaderStatus::kDone) {
    ShowError(console, exehdr::HeaderMessage(read));
    return kNoOffset;
  }
  OpenHeaderWindow(console);
  DrawHeaderValues(console, header, header);
  std::uint32_t result = kNoOffset;
  for (bool done = false; !done;) {
    const std::uint32_t length = files.buffer.length;
    switch (ReadKeyWithBar(console, kKeyBar.labels(), {kBlankLabels, nullptr})) {
      case key::kF1: InfoScreen(console, files, parts.block, parts.positions.frame); break;
      case key::kAltH: console.Help(kHelpSection); break;
      case key::kF3: done = EditAndWrite(console, files, position, header, length); break;
      case key::kF4:
        result = exehdr::ImageTarget(header, position, length);
        done = true;
        break;
      case key::kF5:
        result = exehdr::EntryTarget(header, position, length);
        done = true;
        break;
      case key::kEsc: done = true; break;
      default: console.Beep(); break;
    }
  }
  console.CloseWindow();
  if (result != kNoOffset) parts.positions.current_offset = result;
  return result;
}

}  // namespace vorn

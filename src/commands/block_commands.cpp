#include "commands/block_commands.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <functional>
#include <utility>

#include "base/hex_text.h"
#include "commands/guarded_writes.h"
#include "console/console.h"
#include "console/messages.h"
#include "console/string_edit.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/hex_number.h"
#include "files/block_transfer.h"
#include "files/file_write.h"

namespace vorn {
namespace {

constexpr int kDialogRows = 3;
constexpr int kDialogWidth = 62;
constexpr int kFieldColumn = 8;  // both fields start in this column of the window's content
constexpr int kOffsetMax = 8;
constexpr std::string_view kFirstLine = " Block: Start:xxxxxxxx, Length:xxxxxxxx";
constexpr std::size_t kStartDigits = 14, kLengthDigits = 31;
constexpr std::string_view kPutTitle = " Write block to file ";
constexpr std::string_view kGetTitle = " Read block from file ";

std::string FirstLine(const Block& block) {
  std::string line(kFirstLine);
  HexValueToText(BlockFirst(block), line.data() + kStartDigits, 4);
  HexValueToText(BlockLength(block), line.data() + kLengthDigits, 4);
  return line;
}

void ShowStatus(Console& console, FileStatus status) { ShowError(console, StatusMessage(status)); }

// The copies go through the window's bytes (not its guard); it is read
// again afterwards.
std::span<std::uint8_t> WindowAsScratch(FileBuffer& buffer) { return {buffer.storage.get(), kBufferSize}; }

// A block transfer stops at Esc or at a signal that ends the program; the
// Esc is taken, the signal left for the end of the transfer.
std::function<bool()> StopTest(Console& console) {
  return [&console] { return console.terminal().ExitSignal() != 0 || console.EscPending(); };
}

// After a transfer that a signal stopped: the program ends in order now that
// the files are synced and closed.
void EndOnExitSignal(Console& console) {
  if (console.terminal().ExitSignal() != 0) console.EscPending();
}

// Where the block goes: the typed offset, or the end of the file for
// kAppendOffset. A destination whose end would lie beyond 4 GiB - 1 is
// refused (an offset typed as such before the file is even opened, so that
// no empty file is left behind).
std::optional<std::uint32_t> Destination(Console& console, int handle, std::uint32_t offset, std::uint32_t length,
                                         std::string_view name) {
  std::uint64_t at = offset;
  if (offset == kAppendOffset && !FileEnd(handle, at)) {
    ShowWriteError(console, {FileStatus::kWriteError, errno, false}, name);
    return std::nullopt;
  }
  if (!EndsInRange(at, length)) {
    ShowWriteError(console, {FileStatus::kWriteError, EFBIG, false}, name);
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(at);
}

// The block straight from the window when it is all there (what the user
// sees is what is written), else copied from the file through the window,
// which is then read again. A write that fails part-way says how many bytes
// it wrote.
WriteResult WriteBlock(Console& console, FileAccess& files, const Block& block, int destination, std::uint32_t at) {
  FileBuffer& b = files.buffer;
  const std::uint32_t length = BlockLength(block);
  if (block.top >= b.top && block.bottom < b.bottom) {
    WriteResult written =
        WriteAndFlush(destination, at, std::span<const std::uint8_t>(BytePointer(b, block.top), length));
    if (!written.ok()) written.trace = WriteTrace::kCounted;
    return written;
  }
  const WriteResult copied =
      CopyFileRange(files.file.handle, destination, block.top, at, length, WindowAsScratch(b), StopTest(console));
  FillBufferOrExit(console, files);
  return copied;
}

void PutBlock(Console& console, FileAccess& files, const Block& block, std::string& block_file_name) {
  const std::optional<std::uint32_t> offset = BlockDialog(console, kPutTitle, block, block_file_name);
  if (!offset) return;
  if (*offset != kAppendOffset && !EndsInRange(*offset, BlockLength(block))) {
    return ShowWriteError(console, {FileStatus::kWriteError, EFBIG, false}, block_file_name);
  }
  const BlockFile block_file = OpenBlockFile(block_file_name, BlockFileUse::kWrite, files.file.handle);
  if (block_file.status != FileStatus::kOk) return ShowStatus(console, FileStatus::kCantOpen);
  // Into the examined file itself: through its own handle, made writable.
  if (block_file.is_examined && !EnsureWritableOrShowError(console, files.file)) return;
  const int destination = block_file.is_examined ? files.file.handle : block_file.handle;
  WriteResult result;
  if (const std::optional<std::uint32_t> at =
          Destination(console, destination, *offset, BlockLength(block), block_file_name)) {
    ShowBusy(console);
    result = WriteBlock(console, files, block, destination, *at);
    HideBusy(console);
  }
  if (!block_file.is_examined) {
    const WriteResult closed = CloseWritten(block_file.handle);
    if (result.ok()) result = closed;
  } else {
    NoteExaminedFileWritten(console, files, result);
  }
  EndOnExitSignal(console);
  ShowWriteError(console, result, block_file_name);
}

void GetBlock(Console& console, FileAccess& files, const Block& block, std::string& block_file_name,
              std::uint32_t destination) {
  const std::optional<std::uint32_t> offset = BlockDialog(console, kGetTitle, block, block_file_name);
  if (!offset) return;
  const BlockFile block_file = OpenBlockFile(block_file_name, BlockFileUse::kRead, files.file.handle);
  if (block_file.status != FileStatus::kOk) return ShowStatus(console, FileStatus::kCantOpen);
  if (!EnsureWritableOrShowError(console, files.file)) {
    close(block_file.handle);
    return ShowStatus(console, FileStatus::kCantOpen);
  }
  ShowBusy(console);
  const WriteResult result = CopyFileRange(block_file.handle, files.file.handle, *offset, destination,
                                           BlockLength(block), WindowAsScratch(files.buffer), StopTest(console));
  close(block_file.handle);
  // The copy went through the window: read it again, whatever happened.
  if (result.touched) files.file.flags.write_state = WriteState::kUpdated;
  FillBufferOrExit(console, files);
  HideBusy(console);
  EndOnExitSignal(console);
  ShowWriteError(console, result, files.file.name);
}

}  // namespace

std::optional<std::uint32_t> BlockDialog(Console& console, std::string_view title, const Block& block,
                                         std::string& block_file_name) {
  const std::string first = FirstLine(block);
  const std::array<std::string_view, kDialogRows> lines{first, "  File:", "Offset: ........ ( Hexadecimal )"};
  FrameImage image =
      BuildFrame(kDialogRows, kDialogWidth, title, Align::kCenter, {}, Align::kCenter, lines, Align::kLeft);
  console.OpenWindow(kDialogRows, kDialogWidth, std::move(image), console.Color(kColorDialog), 0);
  const int row = console.CenterRow(kDialogRows);
  const int col = console.CenterColumn(kDialogWidth) + kFieldColumn;
  const std::uint8_t edit = console.Color(kColorDialogCurrent), done = console.Color(kColorDialog);
  const std::string name_before = block_file_name;
  std::string digits;
  std::optional<std::uint32_t> offset;
  if (StringEdit(console, row + 1, col, block_file_name, kBlockFileNameMax, {}, edit, done) == 1 &&
      StringEdit(console, row + 2, col, digits, kOffsetMax, kHexFilter, edit, done) == 1) {
    offset = ReadHexNumber(digits).magnitude;  // an empty text reads as 0
  } else {
    block_file_name = name_before;
  }
  console.CloseWindow();
  return offset;
}

void PutBlk(Console& console, FileAccess& files, const Block& block, std::string& block_file_name) {
  if (block.state != BlockState::kMarked) return;
  PutBlock(console, files, block, block_file_name);
}

void GetBlk(Console& console, FileAccess& files, const Block& block, std::string& block_file_name,
            std::uint32_t current_offset) {
  if (block.state != BlockState::kMarked) return;
  GetBlock(console, files, block, block_file_name, current_offset);
}

}  // namespace vorn

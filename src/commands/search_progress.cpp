/*
 * Brackets a scan with a snapshot of the positions and the busy window. BeginSearch returns the
 * snapshot, the scan is then free to move the window and positions, and EndSearch takes the
 * snapshot back and restores it if the result code is below kFound. Each BeginSearch needs its
 * EndSearch, which also closes the busy window.
 */
#include "commands/search_progress.h"

#include "base/hex_text.h"
#include "console/messages.h"
#include "console/status_line.h"
#include "dialogs/file_dialogs.h"

namespace vorn {
namespace {

constexpr int kScanPositionColumn = 38;
constexpr int kScanPositionWidth = 12;

}  // namespace

void ShowScanPosition(Console& console, std::uint64_t offset) {
  char digits[8];
  HexValueToText(static_cast<std::uint32_t>(offset), digits, 4);
  // The eight digits fill the array with no terminator, so the length is passed explicitly.
  PutStatus(console, kScanPositionColumn, kScanPositionWidth, std::string_view(digits, sizeof digits));
}

std::string_view SearchResultMessage(std::int16_t result) {
  switch (result) {
    case ResultCode(SearchResult::kNotFound): return "Target not found";
    case ResultCode(SearchResult::kAborted): return "Aborted by hacker";
    case ResultCode(SearchResult::kOutOfBlock): return "Search out block";
    case ResultCode(SearchResult::kBlockNotMarked): return "Block not marked";
    default: return {};
  }
}

SavedPositions BeginSearch(Console& console, const ViewParts& parts) {
  const SavedPositions saved{parts.files.buffer.top, parts.files.buffer.bottom, parts.positions, parts.block.top,
                             parts.block.bottom};
  ShowBusy(console);
  return saved;
}

void EndSearch(Console& console, ViewParts& parts, const SavedPositions& saved, std::int16_t result) {
  const bool failed = result < ResultCode(SearchResult::kFound);
  if (failed) {
    // This restores only the numbers; the buffer's bytes may still be those of the scan's last
    // place until the refill at the end.
    parts.files.buffer.top = saved.top;
    parts.files.buffer.bottom = saved.bottom;
    parts.positions = saved.view;
    parts.block.top = saved.block_top;
    parts.block.bottom = saved.block_bottom;
  }
  HideBusy(console);
  if (const std::string_view message = SearchResultMessage(result); !message.empty()) ShowError(console, message);
  // The scan moved the window; what it holds must match the restored top.
  if (failed && parts.files.buffer.length > kBufferSize) FillBufferOrExit(console, parts.files);
}

}  // namespace vorn

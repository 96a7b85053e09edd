#include "views/text_scan.h"

#include <array>

namespace vorn {
namespace {

constexpr std::uint8_t kTab = 9;
constexpr int kTabWeight = 5;  // a tab usually widens a line by several columns

// The byte at o, or a blank for an offset the window does not hold.
std::uint8_t ByteAt(const FileBuffer& buffer, std::uint32_t o) {
  return BytesInWindow(buffer, o) > kGuardBytes ? *BytePointer(buffer, o) : ' ';
}

}  // namespace

std::uint32_t ScanBack(const TextSource& source, std::uint32_t o, bool& found, int budget) {
  const FileBuffer& buffer = source.buffer;
  if (o <= buffer.top) return o;
  int count = 0;
  while (o > buffer.top && !IsLineEnd(source, o) && count < budget) {
    count += source.settings.tabs && ByteAt(buffer, o) == kTab ? kTabWeight : 1;
    o -= 1;
  }
  if (IsLineEnd(source, o)) {
    o += source.settings.line_end().length;
    found = true;
  }
  return o;
}

std::uint32_t LineStart(const TextSource& source, std::uint32_t o) {
  // A line end belongs to the line it ends: for an offset inside one the
  // scan starts on the byte before it, so that it is not taken for the end
  // of the line before.
  std::uint32_t from = o;
  const std::uint16_t end_length = source.settings.line_end().length;
  for (std::uint32_t k = 0; k < end_length && k <= o; ++k) {
    if (!IsLineEnd(source, o - k)) continue;
    from = o - k;
    if (from <= source.buffer.top) return from;
    o = from--;  // a line too long to find its start shows from its line end
    break;
  }
  bool found = false;
  const std::uint32_t r = ScanBack(source, from, found, source.settings.line_width);
  return !found && r > source.buffer.top ? o : r;
}

std::uint32_t PrevLine(const TextSource& source, std::uint32_t o) {
  int budget = source.settings.line_width;
  const std::uint16_t end_length = source.settings.line_end().length;
  if (o >= end_length && IsLineEnd(source, o - end_length)) {
    o -= end_length;
    if (o > source.buffer.top) {
      // Start on the last character of the previous line.
      o -= 1;
      budget -= 1;
    }
  }
  bool found = false;
  return ScanBack(source, o, found, budget);
}

std::uint32_t PrevPage(const TextSource& source, std::uint32_t o, int rows) {
  for (int i = 0; i < rows && source.buffer.top <= o; ++i) o = PrevLine(source, o);
  return o;
}

std::uint32_t LastPage(const TextSource& source, int rows) {
  const std::uint32_t length = source.buffer.length;
  const std::uint16_t end_length = source.settings.line_end().length;
  std::uint32_t last_line = length;
  if (length < end_length || !IsLineEnd(source, length - end_length)) {
    bool found = false;
    last_line = ScanBack(source, length, found, source.settings.line_width);
  }
  std::uint32_t frame = PrevPage(source, last_line, rows - 1);
  // Stepping back counts a tab as less than it may take: then the page falls
  // short of the end, and moves down row by row until it reaches it.
  std::array<std::uint8_t, kUnwrappedLineWidth> scratch{};
  FoundPlace unused{.offset = length};
  std::uint32_t end = frame;
  for (int r = 0; r < rows; ++r) end = FormatLine(source, end, scratch, unused);
  while (end < length) {
    const std::uint32_t next = FormatLine(source, frame, scratch, unused);
    if (next == frame) break;  // nothing more the window holds
    frame = next;
    end = FormatLine(source, end, scratch, unused);
  }
  return frame;
}

}  // namespace vorn

#include "views/text_scan.h"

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
  bool found = false;
  const std::uint32_t r = ScanBack(source, o, found, source.settings.line_width);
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

}  // namespace vorn

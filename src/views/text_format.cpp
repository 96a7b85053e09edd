#include "views/text_format.h"

#include <algorithm>

namespace vorn {
namespace {

constexpr std::uint8_t kTab = 9;
constexpr int kTabStop = 8;

// One past the last file byte the window holds: bytes from here on are not
// the file's (the window's zero fill, its guard bytes, or nothing).
std::uint64_t HeldEnd(const FileBuffer& buffer) { return std::min(buffer.length, buffer.bottom); }

bool Held(const FileBuffer& buffer, std::uint64_t o) { return o >= buffer.top && o < HeldEnd(buffer); }

}  // namespace

bool IsLineEnd(const TextSource& source, std::uint32_t o) {
  const LineEnd& end = source.settings.line_end();
  // In 64 bits, so that an offset near 4 GiB cannot wrap back into the window. For a one-byte line
  // end this is o itself.
  const std::uint64_t last = std::uint64_t{o} + end.length - 1;
  if (!Held(source.buffer, o) || !Held(source.buffer, last)) return false;
  return *BytePointer(source.buffer, o) == end.first &&
         *BytePointer(source.buffer, static_cast<std::uint32_t>(last)) == end.last;
}

std::uint32_t FormatLine(const TextSource& source, std::uint32_t o, std::span<std::uint8_t> line, FoundPlace& found) {
  const TextSettings& settings = source.settings;
  const int width = std::min<int>(settings.line_width, static_cast<int>(line.size()));
  int column = 0;
  while (Held(source.buffer, o) && column < width && !IsLineEnd(source, o)) {
    if (o == found.offset) found.column = column;
    const std::uint8_t byte = *BytePointer(source.buffer, o);
    ++o;
    if (settings.tabs && byte == kTab) {
      column += kTabStop - column % kTabStop;  // the skipped cells stay blank
    } else {
      line[static_cast<std::size_t>(column++)] = byte;
    }
  }
  if (IsLineEnd(source, o)) {
    // A found line end is shown where it stands, behind the line's last character.
    const std::uint16_t end_length = settings.line_end().length;
    if (found.offset >= o && found.offset - o < end_length) found.column = column;
    o += end_length;
  }
  return o;
}

void FormatPage(const TextSource& source, std::uint32_t frame, TextPage& page, FoundPlace& found) {
  std::fill(page.chars.begin(), page.chars.end(), ' ');
  found.row = found.column = -1;
  std::uint32_t o = frame;
  for (int r = 0; r < page.rows; ++r) {
    o = FormatLine(source, o, page.Row(r), found);
    // Later rows leave the column set, so only the first row to see it is recorded.
    if (found.column >= 0 && found.row < 0) found.row = r;
    if (r == 0) page.second_line = o;
  }
  page.page_end = o;
}

int RightmostColumn(const TextPage& page, const TextSettings& settings, int content_width) {
  if (settings.wrap) return 0;
  for (int k = settings.line_width - 1; k >= content_width; --k) {
    for (int r = 0; r < page.rows; ++r) {
      // With content width 80, a last character in column 99 gives 20, which shows columns 20 to
      // 99. Trailing spaces do not count.
      if (page.Row(r)[static_cast<std::size_t>(k)] != ' ') return k - content_width + 1;
    }
  }
  return 0;
}

}  // namespace vorn

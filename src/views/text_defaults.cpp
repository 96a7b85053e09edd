#include "views/text_defaults.h"

#include <algorithm>

namespace vorn {
namespace {

constexpr std::uint32_t kSampleBytes = 5120;

bool LooksLikeText(const FileBuffer& buffer) {
  // An empty window gives a count of 0, and none_of then reports text.
  const std::uint32_t count = std::min(kSampleBytes, buffer.bottom - buffer.top);
  const std::uint8_t* bytes = buffer.storage.get();
  return std::none_of(bytes, bytes + count, [](std::uint8_t b) { return b < 8; });
}

// The kind of the first line end in the window: the first CR, LF or NUL
// byte, a CR followed by LF being CR/LF. Without any, CR/LF, the kind the
// program starts with (every kind shows such a file alike).
LineFeedKind FirstLineEndKind(const FileBuffer& buffer) {
  const std::uint8_t* bytes = buffer.storage.get();
  const std::uint8_t* end = bytes + (buffer.bottom - buffer.top);
  const std::uint8_t* found =
      std::find_if(bytes, end, [](std::uint8_t b) { return b == 0x0D || b == 0x0A || b == 0x00; });
  if (found == end) return LineFeedKind::kCrLf;
  switch (*found) {
    case 0x0A: return LineFeedKind::kLf;
    case 0x00: return LineFeedKind::kNull;
    default: return found + 1 < end && found[1] == 0x0A ? LineFeedKind::kCrLf : LineFeedKind::kCr;
  }
}

void ApplyLineEndDefault(TextSettings& settings, const FileBuffer& buffer) {
  const char d = settings.line_end_default;
  if (d == 'A') {
    settings.line_feed = FirstLineEndKind(buffer);
  } else if (d >= '0' && d <= '3') {
    settings.line_feed = static_cast<LineFeedKind>(d - '0');
  }
}

}  // namespace

void ApplyTextDefaults(TextSettings& settings, const FileBuffer& buffer, int content_width) {
  const bool text = LooksLikeText(buffer);
  if (settings.tab_default == 'A') {
    settings.tabs = text;
  } else if (settings.tab_default == 'Y' || settings.tab_default == 'N') {
    settings.tabs = settings.tab_default == 'Y';
  }
  switch (settings.wrap_default) {
    case 'N': settings.line_width = kUnwrappedLineWidth; break;
    case 'Y': settings.line_width = content_width; break;
    case 'A': settings.line_width = text ? kUnwrappedLineWidth : content_width; break;
    default: break;  // the line width stays as it was
  }
  settings.wrap = settings.line_width != kUnwrappedLineWidth;
  ApplyLineEndDefault(settings, buffer);
}

}  // namespace vorn

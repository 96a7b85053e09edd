/*
 * Sets tabs, line width and wrapping from the user's defaults, sampling the buffer for the
 * automatic choice.
 */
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

}  // namespace

void ApplyTextDefaults(TextSettings& settings, const FileBuffer& buffer, int content_width) {
  const bool text = LooksLikeText(buffer);
  if (settings.tab_default == 'A') {
    settings.tabs = text;
  } else if (settings.tab_default == 'Y' || settings.tab_default == 'N') {
    // Any other letter leaves tabs as they were.
    settings.tabs = settings.tab_default == 'Y';
  }
  switch (settings.wrap_default) {
    case 'N': settings.line_width = kUnwrappedLineWidth; break;
    case 'Y': settings.line_width = content_width; break;
    case 'A': settings.line_width = text ? kUnwrappedLineWidth : content_width; break;
    default: break;  // the line width stays as it was
  }
  // Derived last, so it also agrees with a width the switch left alone.
  settings.wrap = settings.line_width != kUnwrappedLineWidth;
}

}  // namespace vorn

// The Text view's settings: how lines end, whether they wrap at the screen
// width, whether tabs are expanded, and the defaults a newly opened file gets.
// The save-state file keeps the wrap and tab flags and the line-feed kind.
#pragma once

#include <array>
#include <cstdint>

namespace vorn {

// The numbers are those of the " Select "Line Feed" " menu and the save-state file.
enum class LineFeedKind : std::uint8_t { kCrLf = 0, kCr = 1, kLf = 2, kNull = 3 };

// A line end starts at o when the byte at o is first and the byte at
// o + length - 1 is last.
struct LineEnd {
  std::uint8_t first;
  std::uint8_t last;
  std::uint16_t length;
};

inline constexpr std::array<LineEnd, 4> kLineEnds = {{
    {0x0D, 0x0A, 2},  // CR/LF
    {0x0D, 0x0D, 1},  // CR
    {0x0A, 0x0A, 1},  // LF
    {0x00, 0x00, 1},  // NUL
}};

// The longest screen line when lines do not wrap.
inline constexpr int kUnwrappedLineWidth = 296;
inline constexpr std::uint8_t kDefaultHorizontalStep = 20;

struct TextSettings {
  bool wrap = false;                     // lines wrap at the content width
  bool tabs = false;                     // a tab advances to the next multiple of 8 columns
  int line_width = kUnwrappedLineWidth;  // most characters one screen line takes
  LineFeedKind line_feed = LineFeedKind::kCrLf;
  std::uint8_t horizontal_step = kDefaultHorizontalStep;  // 1..128, Ctrl-Left / Ctrl-Right
  // For a newly opened file: "Y", "N" or "A" (decide by the file's bytes).
  char wrap_default = 'A';
  char tab_default = 'A';
  // The line-end kind for a newly opened file: '0'..'3' a kind, 'A' the kind
  // that occurs first in its first window, 0 the kind as it stands.
  char line_end_default = 0;

  const LineEnd& line_end() const { return kLineEnds[static_cast<std::size_t>(line_feed)]; }
};

}  // namespace vorn

// The Info screen's lines, formatted from values already gathered.
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "dialogs/info_screen.h"

namespace vorn {
namespace {

constexpr std::string_view kBar = "\xB3";  // the vertical line between the two columns
constexpr std::size_t kNameField = 57;
constexpr std::size_t kLeftField = 22;  // puts the bar in column 33 of every line
constexpr std::size_t kSystemField = 10;
constexpr char kCutMark = '\x10';
// Where the terminal reports no lone Ctrl or Alt, F12 shows those labels.
constexpr std::string_view kLayerHint = "F12: Ctrl, Alt keys";

// Texts of any length and content are copied into their field, cut or
// padded; none is ever handed to printf as a format.
std::string Field(std::string_view text, std::size_t width) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return field;
}

// The parts of a line one after the other, cut at the Info width. Appended
// into one string rather than joined with operator+, whose temporaries GCC 12
// misjudges in Release builds (-Wstringop-overflow on the inlined copies).
std::string Line(std::initializer_list<std::string_view> parts) {
  std::string line;
  line.reserve(kInfoWidth);
  for (std::string_view part : parts) line.append(part);
  if (line.size() > static_cast<std::size_t>(kInfoWidth)) line.resize(kInfoWidth);
  return line;
}

std::string_view WriteStateText(WriteState state) {
  switch (state) {
    case WriteState::kOpen: return "Open for write";
    case WriteState::kUpdated: return "Updated";
    default: return "Read-only";
  }
}

// Lengths and sizes print unsigned in 64 bits: a 4 GiB - 1 file is 4294967295 long.
using Wide = unsigned long long;

std::string LengthText(std::uint64_t length) {
  char text[64];
  std::snprintf(text, sizeof text, " Length:   %llu/%.8llX", Wide{length}, Wide{length});
  return text;
}

std::string MemoryText(std::uint64_t bytes) {
  char text[64];
  std::snprintf(text, sizeof text, " Heap:     %llu bytes", Wide{bytes});
  return text;
}

std::string ScreenLine(const void* buffer, int cols, int rows) {
  char pointer[32], screen[48];
  std::snprintf(pointer, sizeof pointer, "%p", buffer);
  std::snprintf(screen, sizeof screen, " Screen:   %d x %d", cols, rows);
  return Line({"VideoBuf: ", Field(pointer, kLeftField), " ", kBar, screen});
}

std::string BufferLine(std::uint32_t top, std::uint32_t bottom, std::uint32_t frame) {
  char text[80];
  std::snprintf(text, sizeof text, "Buffer:   top:%.8X  bottom:%.8X   frame:%.8X", top, bottom, frame);
  return text;
}

std::string BlockLine(const Block& block) {
  if (block.state == BlockState::kNone) return "Block:    Not marked";
  const std::uint32_t first = std::min(block.top, block.bottom), last = std::max(block.top, block.bottom);
  const std::uint64_t length = std::uint64_t{last} - first + 1;
  char text[80];
  std::snprintf(text, sizeof text, "Block:    top:%.8X  bottom:%.8X  length:%.8llX", block.top, block.bottom,
                Wide{length});
  return text;
}

}  // namespace

std::array<std::string, kInfoLines> FormatInfoLines(const InfoValues& v) {
  const std::string_view name_end = v.file_name.size() > kNameField ? std::string_view(&kCutMark, 1) : " ";
  return {
      Line({Field(std::string(15, ' ') + v.build_line, kInfoWidth - kLayerHint.size()), kLayerHint}),
      Line({"Filename: ", Field(v.file_name, kNameField), name_end}),
      Line({"Status:   ", Field(WriteStateText(v.write_state), kLeftField), " ", kBar, LengthText(v.length)}),
      Line({Field(v.system_name + ":", kSystemField), Field(v.release, kLeftField), " ", kBar,
            MemoryText(v.free_memory)}),
      Line({ScreenLine(v.screen_buffer, v.cols, v.rows)}),
      Line({BufferLine(v.top, v.bottom, v.frame)}),
      Line({BlockLine(v.block)}),
  };
}

}  // namespace vorn

#include "console/status_line.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "console/console.h"

namespace vorn {
namespace {

constexpr int kStateFieldColumn = 19;
constexpr size_t kStateFieldWidth = 41;
// Where the view's short text lies in the state field, and its least width.
constexpr size_t kShortTextStart = 19;
constexpr size_t kShortTextCells = 3;
// The blanks between the state letter and the "*".
constexpr size_t kLetterGapStart = 1;
constexpr size_t kLetterGapEnd = 9;
constexpr int kPercentWidth = 4;
constexpr std::uint8_t kBarFull = 0xB2, kBarEmpty = 0xB0;

// Percentage of the file up to and including offset, in 64 bits so neither
// offset + 1 nor the product with 100 wraps for any 32-bit length; an offset
// at or past the end (including 0xFFFFFFFF, "end of file") gives 100.
int FilePercent(std::uint32_t offset, std::uint32_t length) {
  if (length == 0) return 0;
  const std::uint64_t position = std::min<std::uint64_t>(std::uint64_t{offset} + 1, length);
  return static_cast<int>(position * 100 / length);
}

}  // namespace

void PutStatus(Console& console, int col, int width, std::string_view text) {
  console.FillThenPutChars(0, col, text, width, ' ', console.Color(kColorStatus));
}

void DrawStatus(Console& console, const StatusFields& fields) {
  const std::string view_text(fields.view_text), marks(fields.marks);
  char field[81];
  std::snprintf(field, sizeof field, "%c        %c%.8lX %3s %8s %8lu", fields.state_letter, fields.base_set ? '*' : ' ',
                static_cast<unsigned long>(fields.shown_offset), view_text.c_str(), marks.c_str(),
                static_cast<unsigned long>(fields.file_length));
  // A length of ten digits makes the text one longer than the field. The
  // blank cells of the short text give way (all three are blank in the Hex
  // view), so that the state letter, the "*" and the offset stay where they
  // always are and no digit is lost. A short text without a blank keeps the
  // blanks on either side of it: the last blank behind the state letter
  // gives way then, and the "*" and the offset move one cell left.
  std::string text(field);
  size_t excess = text.size() > kStateFieldWidth ? text.size() - kStateFieldWidth : 0;
  const size_t short_text_end = kShortTextStart + std::max(view_text.size(), kShortTextCells);
  for (size_t i = short_text_end; i-- > kShortTextStart && excess > 0;) {
    if (text[i] == ' ') {
      text.erase(i, 1);
      --excess;
    }
  }
  for (size_t i = kLetterGapEnd; i-- > kLetterGapStart && excess > 0;) {
    text.erase(i, 1);
    --excess;
  }
  PutStatus(console, kStateFieldColumn, static_cast<int>(kStateFieldWidth), text);
}

// The bar fills the free column from the top, status line and key bar rows
// included; the "P" setting shows a percentage in the status line instead.
void DrawIndicator(Console& console, std::uint32_t offset, std::uint32_t length) {
  const int percent = FilePercent(offset, length);
  if (console.indicator() == 'P') {
    char text[16];
    std::snprintf(text, sizeof text, "%3d%%", percent);
    PutStatus(console, 0, kPercentWidth, text);
    return;
  }
  const int col = console.indicator() == 'L' ? 0 : console.cols() - 1;
  const int rows = console.rows();
  const int dark_rows = rows * percent / 100;
  for (int r = 0; r < rows; ++r) {
    const bool dark = length != 0 && r < dark_rows;
    console.FillCells(r, col, 1, dark ? kBarFull : kBarEmpty, console.Color(kColorIndicator));
  }
}

}  // namespace vorn

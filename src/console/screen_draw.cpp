// Writing cells into the screen buffer. Every operation shows what it wrote.
// Spans are row-major and may run on into the following rows, as in the
// buffer itself; cells outside the buffer are dropped, never written.
#include <algorithm>

#include "console/console.h"

namespace vorn {
namespace {

// Text up to its first zero byte, as the character-only writes take it.
std::string_view UpToZero(std::string_view text) { return text.substr(0, std::min(text.find('\0'), text.size())); }

std::uint8_t CharOf(std::string_view text, int i) {
  // A zero byte, or a byte the caller did not supply, is drawn as a blank.
  if (i >= static_cast<int>(text.size())) return ' ';
  const auto ch = static_cast<std::uint8_t>(text[static_cast<size_t>(i)]);
  return ch == 0 ? std::uint8_t{' '} : ch;
}

}  // namespace

void Console::WriteCells(int first, std::string_view text, int count, std::uint8_t attr) {
  for (int i = 0; i < count; ++i) {
    if (Cell* cell = CellAtAddress(first + i)) *cell = Cell{CharOf(text, i), attr};
  }
}

void Console::PutCells(int row, int col, std::string_view text, int count, std::uint8_t attr) {
  const int first = CellAddress(row, col);
  WriteCells(first, text, count, attr);
  ShowLinear(first, count);
}

void Console::PutCellsPadded(int row, int col, std::string_view text, int count, int width, std::uint8_t fill_char,
                             std::uint8_t attr) {
  const int first = CellAddress(row, col);
  WriteCells(first, text, count, attr);
  for (int i = std::max(count, 0); i < width; ++i) {
    if (Cell* cell = CellAtAddress(first + i)) *cell = Cell{fill_char, attr};
  }
  ShowLinear(first, std::max(count, width));
}

void Console::PutCellsAttrs(int row, int col, std::string_view text, int count, std::span<const std::uint8_t> attrs) {
  const int first = CellAddress(row, col);
  for (int i = 0; i < count; ++i) {
    Cell* cell = CellAtAddress(first + i);
    if (cell == nullptr) continue;
    cell->ch = CharOf(text, i);
    // Cells beyond the attributes given keep the attribute they had.
    if (i < static_cast<int>(attrs.size())) cell->attr = attrs[static_cast<size_t>(i)];
  }
  ShowLinear(first, count);
}

void Console::FillCells(int row, int col, int count, std::uint8_t ch, std::uint8_t attr) {
  const int first = CellAddress(row, col);
  for (int i = 0; i < count; ++i) {
    if (Cell* cell = CellAtAddress(first + i)) *cell = Cell{ch, attr};
  }
  ShowLinear(first, count);
}

void Console::PutChars(int row, int col, std::string_view text, int count) {
  const std::string_view chars = UpToZero(text);
  const int n = std::min(count, static_cast<int>(chars.size()));
  const int first = CellAddress(row, col);
  for (int i = 0; i < n; ++i) {
    if (Cell* cell = CellAtAddress(first + i)) {
      cell->ch = static_cast<std::uint8_t>(chars[static_cast<size_t>(i)]);
    }
  }
  ShowLinear(first, n);
}

void Console::FillAttr(int row, int col, int count, std::uint8_t attr) {
  const int first = CellAddress(row, col);
  for (int i = 0; i < count; ++i) {
    if (Cell* cell = CellAtAddress(first + i)) cell->attr = attr;
  }
  ShowLinear(first, count);
}

void Console::FillThenPutChars(int row, int col, std::string_view text, int count, std::uint8_t fill_char,
                               std::uint8_t attr) {
  FillCells(row, col, count, fill_char, attr);
  PutChars(row, col, text, count);
}

void Console::ClearLines(int first_row, int line_count, std::uint8_t attr) {
  for (int r = first_row; r < first_row + line_count; ++r) {
    FillCells(r, left_column_, content_width_, ' ', attr);
  }
}

}  // namespace vorn

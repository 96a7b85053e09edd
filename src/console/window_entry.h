// One open window of the window stack: where it lies and what it covers.
// Internal to the console.
#pragma once

#include <cstdint>
#include <vector>

#include "console/console.h"

namespace vorn {

struct Console::WindowEntry {
  struct SavedAttr {
    int address;
    std::uint8_t attr;
  };
  struct SavedCell {
    int address;
    Cell cell;
  };
  int top = 0;
  int left = 0;
  // Where the window's owner placed it (the centre of the size it was
  // opened at); drawing there lands at top and left.
  int origin_top = 0;
  int origin_left = 0;
  int row_offset = 0;
  int width = 0;   // W
  int height = 0;  // H
  // In the order they were saved: the right shadow, the bottom shadow, then
  // the window area row by row. Cells off the screen are not in the lists.
  std::vector<SavedAttr> shadow;
  std::vector<SavedCell> cells;
};

}  // namespace vorn

// The program-wide state: one record, created when the program starts and
// alive until it ends. Each subsystem owns the part it defines.
#pragma once

#include <cstdint>
#include <string>

#include "files/block.h"
#include "files/file_access.h"
#include "search/search_state.h"
#include "shell/select_mode.h"

namespace vorn {

struct ProgramState {
  // Sizes that follow from the screen.
  std::uint32_t hex_page_size = 0;     // content rows x 16: bytes of one Hex page
  std::uint32_t code_page_bound = 0;   // content rows x 15: most bytes one Code page shows
  std::uint32_t text_buffer_size = 0;  // content rows x 296: the Text view's line buffer

  std::string save_state_name;
  int view_mode = kModeText;

  FileAccess files;  // the file list, the open file and its window
  Block block;
  SearchState search;
  std::int32_t base_offset = 0;  // added to every offset shown
};

}  // namespace vorn

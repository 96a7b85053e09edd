// The key loop the ELF and PE header views share: the header's window with
// Info, Edit, Entry and the keys of its tables, each a pick list whose rows
// jump to a file offset and may have a small form of their own (a section's
// flags) behind F3.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exehdr/image_map.h"
#include "state/program_state.h"
#include "views/exe_header_form.h"
#include "views/exe_jump.h"

namespace vorn {

class Console;

struct ExeTable {
  KeyCode key = 0;  // the key that opens the pick list
  std::string heading;
  std::vector<std::string> rows;
  std::vector<std::uint64_t> offsets;  // where each row jumps
  std::vector<HeaderForm> edits;       // each row's form behind F3; empty when the rows have none
};

struct ExeHeaderScreen {
  std::string_view labels;  // the key bar: six cells a label
  std::array<std::uint8_t, 10> flags{};
  std::vector<std::uint8_t> bytes;  // the file's bytes the header was read from
  HeaderForm form;
  exehdr::ImageMap map;
  int entry_field = 0;           // the form's field that holds the entry point
  std::uint64_t entry_base = 0;  // added to it for the entry's address (a PE image base)
  bool damaged = false;          // a table was left out: one message says so
  std::vector<ExeTable> tables;
  // F4 when set: another view over this one (the DOS stub's header of a PE
  // file); its new current offset, or kNoOffset when the cursor stays.
  std::function<std::uint32_t()> other_view;
};

// Runs the view; as HeaderView, the new current offset is stored.
HeaderJump RunExeHeaderScreen(Console& console, ViewParts parts, ExeHeaderScreen& screen);

}  // namespace vorn

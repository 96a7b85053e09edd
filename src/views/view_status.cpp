#include "views/view_status.h"

#include "console/console.h"
#include "shell/program_state.h"

namespace vorn {

void DrawViewStatus(Console& console, const ProgramState& state, std::string_view view_text,
                    std::uint32_t indicator_offset) {
  static constexpr char kStateLetters[] = "RWU";
  const FileBuffer& b = state.files.buffer;
  const int write_state = state.files.file.flags.write_state;
  StatusFields fields;
  fields.state_letter = kStateLetters[write_state >= 0 && write_state <= 2 ? write_state : 0];
  fields.base_set = state.base_offset != 0;
  fields.shown_offset = b.current_offset + static_cast<std::uint32_t>(state.base_offset);
  fields.view_text = view_text;
  // No bookmark is stored yet: all eight slots show as empty.
  fields.marks = state.files.file.flags.editor_active ? "<Editor>" : "--------";
  fields.file_length = b.length;
  console.DrawStatus(fields);
  console.DrawIndicator(indicator_offset, b.length);
}

}  // namespace vorn

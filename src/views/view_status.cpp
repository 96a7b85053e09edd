#include "views/view_status.h"

#include "console/status_line.h"

namespace vorn {

void DrawViewStatus(Console& console, const FileAccess& files, std::uint32_t current_offset,
                    std::int32_t base_offset, std::string_view view_text, std::uint32_t indicator_offset) {
  static constexpr char kStateLetters[] = "RWU";
  StatusFields fields;
  fields.state_letter = kStateLetters[static_cast<int>(files.file.flags.write_state)];
  fields.base_set = base_offset != 0;
  fields.shown_offset = current_offset + static_cast<std::uint32_t>(base_offset);
  fields.view_text = view_text;
  // No bookmark is stored yet: all eight slots show as empty.
  fields.marks = files.file.flags.editor_active ? "<Editor>" : "--------";
  fields.file_length = files.buffer.length;
  DrawStatus(console, fields);
  DrawIndicator(console, indicator_offset, files.buffer.length);
}

}  // namespace vorn

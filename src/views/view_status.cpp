/*
 * Gathers the file's state, offsets and bookmark marks into one StatusFields, draws the status
 * line from it and then the position indicator.
 */
#include "views/view_status.h"

#include "console/status_line.h"
#include "state/bookmarks.h"

namespace vorn {

void DrawViewStatus(Console& console, const ViewParts& parts, ViewMode mode, std::string_view view_text,
                    std::uint32_t indicator_offset) {
  // Indexed by the value of write_state, so the letters must keep that enum's order.
  static constexpr char kStateLetters[] = "RWU";
  const FileAccess& files = parts.files;
  const auto marks = BuildBookmarkIndicator(parts.bookmarks.For(mode));
  StatusFields fields;
  fields.state_letter = kStateLetters[static_cast<int>(files.file.flags.write_state)];
  fields.base_set = parts.base_offset != 0;
  // Unsigned addition wraps, so a negative base offset subtracts: 300h with -100h shows 200h.
  fields.shown_offset = parts.positions.current_offset + static_cast<std::uint32_t>(parts.base_offset);
  fields.view_text = view_text;
  fields.marks = files.file.flags.editor_active ? "<Editor>" : std::string_view(marks.data(), kBookmarkSlots);
  fields.file_length = files.buffer.length;
  DrawStatus(console, fields);
  DrawIndicator(console, indicator_offset, files.buffer.length);
}

}  // namespace vorn

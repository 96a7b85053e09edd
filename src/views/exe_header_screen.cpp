#include "views/exe_header_screen.h"

#include "base/offset.h"
#include "console/console.h"
#include "console/key_bar.h"
#include "console/messages.h"
#include "dialogs/exe_file.h"
#include "dialogs/info_screen.h"

namespace vorn {
namespace {

constexpr std::string_view kHelpSection = "[Header]";

// Edits one row's form in a window of its own; true when it was written.
bool EditRow(Console& console, FileAccess& files, HeaderForm form, std::span<const std::uint8_t> bytes) {
  const std::vector<exehdr::EditField> original = form.fields;
  OpenHeaderForm(console, form);
  DrawHeaderForm(console, form, original);
  const bool update = EditHeaderForm(console, files.file, form);
  console.CloseWindow();
  return update && WriteHeaderForm(console, files, form, original, bytes);
}

enum class TableEnd : std::uint8_t { kStay, kJump, kWritten };

// The pick list of a table until a row is chosen, one was written, or Esc.
TableEnd RunTable(Console& console, FileAccess& files, const ExeTable& table, std::span<const std::uint8_t> bytes,
                  std::optional<std::uint32_t>& target) {
  int current = 0;
  for (;;) {
    const int chosen = PickTableRow(console, table.rows, table.heading, current, !table.edits.empty());
    if (chosen == kPickEdit) {
      if (EditRow(console, files, table.edits[static_cast<std::size_t>(current)], bytes)) return TableEnd::kWritten;
      continue;
    }
    if (chosen < 0) return TableEnd::kStay;
    target = OffsetInFile(console, table.offsets[static_cast<std::size_t>(chosen)], files.buffer.length);
    return target ? TableEnd::kJump : TableEnd::kStay;
  }
}

const ExeTable* TableOf(const ExeHeaderScreen& screen, KeyCode key) {
  for (const ExeTable& table : screen.tables) {
    if (table.key == key) return &table;
  }
  return nullptr;
}

}  // namespace

HeaderJump RunExeHeaderScreen(Console& console, ViewParts parts, ExeHeaderScreen& screen) {
  FileAccess& files = parts.files;
  HeaderForm& form = screen.form;
  const std::vector<exehdr::EditField> original = form.fields;
  OpenHeaderForm(console, form);
  DrawHeaderForm(console, form, original);
  if (screen.damaged) ShowError(console, kDamagedTable);
  HeaderJump jump;
  for (bool done = false; !done;) {
    std::optional<std::uint32_t> target;
    const KeyCode key = ReadKeyWithBar(console, {screen.labels, screen.flags.data()}, {kBlankLabels, nullptr});
    if (const ExeTable* table = TableOf(screen, key)) {
      done = RunTable(console, files, *table, screen.bytes, target) != TableEnd::kStay;
    } else {
      switch (key) {
        case key::kF1: InfoScreen(console, files, parts.block, parts.positions.frame); break;
        case key::kAltH: console.Help(kHelpSection); break;
        case key::kF3:
          if (!EditHeaderForm(console, files.file, form)) break;
          WriteHeaderForm(console, files, form, original, screen.bytes);
          done = true;
          break;
        case key::kF4:
          if (!screen.other_view) {
            console.Beep();
            break;
          }
          if (const std::uint32_t offset = screen.other_view(); offset != kNoOffset) target = offset;
          break;
        case key::kF5: {
          const std::uint64_t entry = form.fields[static_cast<std::size_t>(screen.entry_field)].value;
          target = EntryInFile(console, screen.map, screen.entry_base + entry);
          jump.to_code = target.has_value();
          break;
        }
        case key::kEsc: done = true; break;
        default: console.Beep(); break;
      }
    }
    if (target) {
      jump.offset = *target;
      done = true;
    }
  }
  console.CloseWindow();
  if (jump.offset != kNoOffset) parts.positions.current_offset = jump.offset;
  return jump;
}

}  // namespace vorn

#include "views/header_edit.h"

#include <string_view>

#include "console/console.h"
#include "console/key_bar.h"
#include "dialogs/file_dialogs.h"
#include "exehdr/header_edit.h"
#include "exehdr/header_layout.h"

namespace vorn {
namespace {

using exehdr::ExeHeader;
using exehdr::HeaderCursor;

// clang-format off
constexpr KeyBarRow kKeys[] = {
    // key  label     active
    {2,     "Pages",  kKeyAlways},
    {3,     "Undo",   kKeyAlways},
    {9,     "Update", kKeyAlways},
};
// clang-format on
static_assert(ValidKeyBarRows(kKeys));
constexpr KeyBarImage kKeyBar{kKeys};
constexpr std::string_view kHelpSection = "[HeaderEdit]";

// The window's content area: the header window is centred like every other.
int ContentRow(const Console& console) { return console.CenterRow(exehdr::kHeaderRows); }
int ContentColumn(const Console& console) { return console.CenterColumn(exehdr::kHeaderColumns); }

// Recolours cells that are already drawn, so it has to run after the text of the row is put.
void Highlight(Console& console, exehdr::HeaderPlace place, int cells) {
  console.FillAttr(ContentRow(console) + place.row, ContentColumn(console) + place.column, cells,
                   console.Color(kColorDialogChanged));
}

// kEditing keeps the loop going; of the two others only kUpdate makes HeaderEdit return true.
enum class EditEnd : std::uint8_t { kEditing, kUpdate, kLeave };

// One key of the editor.
EditEnd Act(Console& console, KeyCode key, ExeHeader& header, const ExeHeader& original, HeaderCursor& cursor,
            std::uint32_t file_length) {
  switch (key) {
    case key::kTab:
    case key::kDown: exehdr::NextHeaderField(cursor); break;
    case key::kShiftTab:
    case key::kUp: exehdr::PreviousHeaderField(cursor); break;
    case key::kLeft: exehdr::PreviousHeaderDigit(cursor); break;
    case key::kRight: exehdr::NextHeaderDigit(cursor); break;
    case key::kF2: exehdr::SetPagesFromLength(header, file_length); break;
    case key::kF3:
      exehdr::UndoHeaderField(header, original, cursor);
      // An undone field is finished like a fully typed one: the pushed Down moves the cursor to
      // the next field.
      console.PushKey(key::kDown);
      break;
    case key::kAltH: console.Help(kHelpSection); break;
    case key::kEnter:
    case key::kF9: return EditEnd::kUpdate;
    case key::kEsc: return EditEnd::kLeave;
    default: {
      // The range test comes before the cast, since an extended key code cut down to a char could
      // pass for a digit.
      const exehdr::DigitEntry entry = key < key::kFirstExtended
                                           ? exehdr::TypeHeaderDigit(header, cursor, static_cast<char>(key))
                                           : exehdr::DigitEntry::kNotDigit;
      if (entry == exehdr::DigitEntry::kNotDigit) console.Beep();
      // After the field's last digit the cursor goes on as Down takes it.
      if (entry == exehdr::DigitEntry::kFieldDone) console.PushKey(key::kDown);
      break;
    }
  }
  return EditEnd::kEditing;
}

}  // namespace

void DrawHeaderValues(Console& console, const ExeHeader& header, const ExeHeader& original) {
  const auto lines = exehdr::HeaderLines(header);
  const int row = ContentRow(console), col = ContentColumn(console);
  const std::uint8_t normal = console.Color(kColorDialog);
  // Each row is put whole in the normal colour first, which also clears the highlight of a field
  // that has its old value again. The changed fields are coloured afterwards.
  for (int r = 0; r < exehdr::kHeaderRows; ++r) {
    const exehdr::HeaderLine& line = lines[static_cast<std::size_t>(r)];
    console.PutCells(row + r, col, std::string_view(line.data(), line.size()), exehdr::kHeaderColumns, normal);
  }
  for (int field = 0; field < exehdr::kHeaderFieldCount; ++field) {
    if (exehdr::FieldChanged(header, original, static_cast<exehdr::HeaderField>(field))) {
      Highlight(console, exehdr::kFieldPlaces[static_cast<std::size_t>(field)], exehdr::kFieldDigits);
    }
  }
  // The entry point is computed and not one of the fields in the loop above, so it needs a test of
  // its own.
  if (exehdr::EntryPointChanged(header, original)) {
    Highlight(console, exehdr::kEntryPointPlace, exehdr::kEntryPointDigits);
  }
}

bool HeaderEdit(Console& console, CurrentFile& file, ExeHeader& header, const ExeHeader& original,
                std::uint32_t file_length) {
  if (!EnsureWritableOrShowError(console, file)) return false;
  HeaderCursor cursor;
  EditEnd end = EditEnd::kEditing;
  while (end == EditEnd::kEditing) {
    DrawHeaderValues(console, header, original);
    const exehdr::HeaderPlace place = exehdr::CursorPlace(cursor);
    console.SetCursor(ContentRow(console) + place.row, ContentColumn(console) + place.column);
    // Pasted digits come in as typed ones.
    const KeyCode key = ReadKeyWithBar(console, kKeyBar.labels(), {kBlankLabels, nullptr}, KeyInput::kText);
    end = Act(console, key, header, original, cursor, file_length);
  }
  console.HideCursor(true);
  if (end == EditEnd::kUpdate) return true;
  // Nothing typed outlives Esc: the window and the jumps are the file's again.
  header = original;
  DrawHeaderValues(console, header, original);
  return false;
}

}  // namespace vorn

#include "views/exe_header_form.h"

#include <algorithm>
#include <array>

#include "base/hex_text.h"
#include "commands/guarded_writes.h"
#include "console/console.h"
#include "console/frame.h"
#include "console/key_bar.h"
#include "console/messages.h"
#include "console/pick_list.h"
#include "dialogs/file_dialogs.h"
#include "exehdr/exe_header.h"

namespace vorn {
namespace {

// F3 Undo, F9 Update; six cells a label.
// clang-format off
constexpr std::string_view kEditLabels =
    "      " "      " "Undo  " "      " "      " "      " "      " "      " "Update" "      ";
// clang-format on
static_assert(kEditLabels.size() == 60);
constexpr std::array<std::uint8_t, 10> kEditFlags{0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
constexpr std::string_view kEditHelp = "[HeaderEdit]";
// The pick list of a table: F3 edits the flags of the row's section.
// clang-format off
constexpr std::string_view kPickLabels =
    "      " "      " "Edit  " "      " "      " "      " "      " "      " "      " "      ";
// clang-format on

int Top(const Console& console, const HeaderForm& form) {
  return console.CenterRow(static_cast<int>(form.rows.size()));
}
int Left(const Console& console, const HeaderForm& form) { return console.CenterColumn(form.width); }

// The row that shows a field.
int FieldRowIndex(const HeaderForm& form, int field) {
  for (std::size_t r = 0; r < form.rows.size(); ++r) {
    if (form.rows[r].field == field) return static_cast<int>(r);
  }
  return 0;
}

struct FormCursor {
  int field = 0;
  int digit = 0;
};

enum class EditEnd : std::uint8_t { kEditing, kUpdate, kLeave };

// A click on a shown row of a table's pick list chooses it, as Enter on it
// does; 0 for a click beside the rows.
KeyCode ClickedRow(const Console& console, const MouseReport& mouse, int count, int height, int width, int top,
                   int& current) {
  const int k = mouse.row - console.CenterRow(height), column = mouse.col - console.CenterColumn(width);
  if (k < 0 || k >= height || top + k >= count || column < 0 || column >= width) return 0;
  current = top + k;
  return key::kEnter;
}

void NextField(const HeaderForm& form, FormCursor& cursor) {
  if (cursor.field + 1 < static_cast<int>(form.fields.size())) cursor = {cursor.field + 1, 0};
}

EditEnd Act(Console& console, KeyCode key, HeaderForm& form, std::span<const exehdr::EditField> original,
            FormCursor& cursor) {
  exehdr::EditField& field = form.fields[static_cast<std::size_t>(cursor.field)];
  switch (key) {
    case key::kTab:
    case key::kDown: NextField(form, cursor); break;
    case key::kShiftTab:
    case key::kUp:
      if (cursor.field > 0) cursor = {cursor.field - 1, 0};
      break;
    case key::kLeft: cursor.digit = std::max(cursor.digit - 1, 0); break;
    case key::kRight: cursor.digit = std::min(cursor.digit + 1, field.digits() - 1); break;
    case key::kF3:
      field.value = original[static_cast<std::size_t>(cursor.field)].value;
      NextField(form, cursor);
      break;
    case key::kAltH: console.Help(kEditHelp); break;
    case key::kEnter:
    case key::kF9: return EditEnd::kUpdate;
    case key::kEsc: return EditEnd::kLeave;
    default:
      if (key >= key::kFirstExtended || !exehdr::TypeFieldDigit(field, cursor.digit, static_cast<char>(key))) {
        console.Beep();
      } else if (++cursor.digit == field.digits()) {
        cursor.digit = field.digits() - 1;
        NextField(form, cursor);
      }
      break;
  }
  return EditEnd::kEditing;
}

}  // namespace

FormRow TextRow(std::string_view label, std::string value) { return {std::string(label), std::move(value), -1, {}}; }

FormRow FieldRow(HeaderForm& form, std::string_view label, exehdr::EditField field, std::string after) {
  form.fields.push_back(field);
  return {std::string(label), std::move(after), static_cast<int>(form.fields.size()) - 1, {}};
}

std::string HexDigits(std::uint64_t value, int digits) {
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kHexDigits[value & 0xF];
  return text;
}

std::string HexCount(std::uint64_t value, int digits) {
  return HexDigits(value, digits) + " (" + std::to_string(value) + ")";
}

void OpenHeaderForm(Console& console, const HeaderForm& form) {
  std::vector<std::string_view> labels;
  for (const FormRow& row : form.rows) labels.push_back(row.label);
  const int height = static_cast<int>(form.rows.size());
  console.OpenWindow(height, form.width,
                     BuildFrame(height, form.width, {}, Align::kCenter, {}, Align::kCenter, labels, Align::kLeft),
                     console.Color(kColorDialog), 0);
}

void DrawHeaderForm(Console& console, const HeaderForm& form, std::span<const exehdr::EditField> original) {
  const int top = Top(console, form), left = Left(console, form) + form.value_column;
  const int room = form.width - form.value_column;
  const std::uint8_t normal = console.Color(kColorDialog), changed = console.Color(kColorDialogChanged);
  for (std::size_t r = 0; r < form.rows.size(); ++r) {
    const FormRow& row = form.rows[r];
    const int at = top + static_cast<int>(r);
    const std::string value = row.value_of ? row.value_of(form) : row.value;
    if (row.field < 0) {
      console.PutCellsPadded(at, left, value, static_cast<int>(value.size()), room, ' ', normal);
      continue;
    }
    const exehdr::EditField& field = form.fields[static_cast<std::size_t>(row.field)];
    const std::string text = exehdr::FieldText(field) + (value.empty() ? "" : " " + value);
    console.PutCellsPadded(at, left, text, static_cast<int>(text.size()), room, ' ', normal);
    if (field.value != original[static_cast<std::size_t>(row.field)].value) {
      console.FillAttr(at, left, field.digits(), changed);
    }
  }
}

bool EditHeaderForm(Console& console, CurrentFile& file, HeaderForm& form) {
  if (form.fields.empty() || !EnsureWritableOrShowError(console, file)) return false;
  const std::vector<exehdr::EditField> original = form.fields;
  FormCursor cursor;
  EditEnd end = EditEnd::kEditing;
  while (end == EditEnd::kEditing) {
    DrawHeaderForm(console, form, original);
    console.SetCursor(Top(console, form) + FieldRowIndex(form, cursor.field),
                      Left(console, form) + form.value_column + cursor.digit);
    const KeyCode key = ReadKeyWithBar(console, {kEditLabels, kEditFlags.data()}, {kBlankLabels, nullptr});
    end = Act(console, key, form, original, cursor);
  }
  console.HideCursor(true);
  // Leaving with Esc gives the fields the values the file holds.
  if (end == EditEnd::kLeave) {
    form.fields = original;
    DrawHeaderForm(console, form, original);
  }
  return end == EditEnd::kUpdate;
}

bool WriteHeaderForm(Console& console, FileAccess& files, const HeaderForm& form,
                     std::span<const exehdr::EditField> original, std::span<const std::uint8_t> image) {
  const std::optional<exehdr::FieldWrite> write = exehdr::ChangedFieldsWrite(form.fields, original, image);
  if (!write) return false;
  const WriteResult written =
      WriteIntoExaminedFile(console, files, static_cast<std::uint32_t>(write->offset), write->bytes);
  if (written.status == FileStatus::kWriteError) {
    ShowError(console, WriteMessage(written, exehdr::HeaderMessage(exehdr::HeaderStatus::kWriteError)),
              files.file.name);
  } else {
    ShowWriteError(console, written, files.file.name);  // a failed sync has its own message
  }
  // Bytes that were written but not synced count as written.
  return written.ok() || written.status == FileStatus::kFlushError;
}

int PickTableRow(Console& console, std::span<const std::string> rows, std::string_view heading, int& current,
                 bool editable) {
  const std::vector<std::string_view> items(rows.begin(), rows.end());
  const int count = static_cast<int>(items.size());
  const int width = std::min(static_cast<int>(heading.size()), console.cols() - 4);
  int height = 0, top = 0;
  // At the height the screen has room for; again after the terminal changed size.
  const auto open = [&] {
    height = std::max(1, std::min(count, console.content_rows() - 4));
    top = std::clamp(top, std::max(current - height + 1, 0), current);
    console.OpenWindow(height, width,
                       BuildFrame(height, width, heading, Align::kLeft, {}, Align::kCenter, {}, Align::kCenter),
                       console.Color(kColorList), 0);
  };
  open();
  const std::array<std::uint8_t, 10> flags{0, 0, static_cast<std::uint8_t>(editable), 0, 0, 0, 0, 0, 0, 0};
  const KeyBarLabels bar{kPickLabels, flags.data()};
  const Console::ClickScope clicks(console);
  int result = -1;
  for (bool done = false; !done;) {
    DrawPickItems(console, items, height, width, top, current, console.Color(kColorListItem),
                  console.Color(kColorListCurrent));
    DrawKeyBar(console, bar);
    const int layouts = console.layouts();
    while (!console.KeyWaiting() && console.layouts() == layouts) console.WaitForEvent();
    if (console.layouts() != layouts) {
      console.CloseWindow();
      open();
      continue;
    }
    KeyCode key = ReadKeyWithBar(console, bar, {kBlankLabels, nullptr});
    if (key == kMouseKey) key = ClickedRow(console, console.last_mouse(), count, height, width, top, current);
    if (key == 0) continue;  // a click beside the rows
    if (key == key::kEnter && count > 0) {
      result = current;
      done = true;
    } else if (key == key::kF3 && editable && count > 0) {
      result = kPickEdit;
      done = true;
    } else if (key == key::kEsc) {
      done = true;
    } else if (!MovePickHighlight(key, count, height, top, current)) {
      console.Beep();
    }
  }
  console.CloseWindow();
  return result;
}

}  // namespace vorn

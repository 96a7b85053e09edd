// The window the ELF and PE header views share: one field a row, the
// format's own field name on the left and the value from the value column
// on, framed and centred in the dialog colour like the DOS header's window;
// its editor for the fields a patcher changes, their write, and the pick
// list of a table (program headers, section headers, the section table).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exehdr/field_edit.h"
#include "files/file_access.h"

namespace vorn {

class Console;

struct HeaderForm;

struct FormRow {
  std::string label;
  std::string value;  // for a row with a field: what follows its digits
  int field = -1;     // the editable field shown on this row, or -1
  // When set, the value from the fields as they stand (the entry's offset,
  // the name of a typed e_type), drawn at every redraw.
  std::function<std::string(const HeaderForm&)> value_of;
};

struct HeaderForm {
  std::vector<FormRow> rows;
  std::vector<exehdr::EditField> fields;
  int width = 0;
  int value_column = 0;
};

// A row of digits, or one whose value is text.
FormRow TextRow(std::string_view label, std::string value);
// A row whose value is a field's digits and, when given, the text after them.
FormRow FieldRow(HeaderForm& form, std::string_view label, exehdr::EditField field, std::string after = {});

// Upper-case hexadecimal digits; with a count, its decimal value after them.
std::string HexDigits(std::uint64_t value, int digits);
std::string HexCount(std::uint64_t value, int digits);

void OpenHeaderForm(Console& console, const HeaderForm& form);
// The values; a field that differs from original's in the changed-value colour.
void DrawHeaderForm(Console& console, const HeaderForm& form, std::span<const exehdr::EditField> original);

// Edits the fields in memory as the DOS header's editor does: hexadecimal
// digits, Tab/Down and Shift-Tab/Up between the fields, Left/Right inside
// one, F3 Undo, Enter or F9 Update (true: the caller writes), Esc (false,
// the fields back at the values the file holds). False at once when the
// file can't be made writable or the form has no field.
bool EditHeaderForm(Console& console, CurrentFile& file, HeaderForm& form);

// Writes the changed fields through the checked, synced write of the
// examined file; image holds the file's bytes the form was read from. False
// when nothing was written.
bool WriteHeaderForm(Console& console, FileAccess& files, const HeaderForm& form,
                     std::span<const exehdr::EditField> original, std::span<const std::uint8_t> image);

// The pick list of a table's rows under a heading of its columns: Enter
// gives the row under the highlight, Esc -1; when the rows are editable, F3
// gives kPickEdit with current on the row (the section's flags editor).
inline constexpr int kPickEdit = -2;
int PickTableRow(Console& console, std::span<const std::string> rows, std::string_view heading, int& current,
                 bool editable);

}  // namespace vorn

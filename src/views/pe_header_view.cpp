/*
 * Parses the file's image bytes as a PE image and fills in a screen description: a form of header
 * fields, a section table and the callback for the DOS header. Fields that can be edited enter the
 * form with file offset, size and value, the rest as plain text rows. The address map has to be
 * built before the form, which keeps a copy of it to work out the entry offset. When parsing
 * fails, an error is shown and an empty jump returned.
 */
#include "views/pe_header_view.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/offset.h"
#include "console/console.h"
#include "console/key_bar.h"
#include "console/messages.h"
#include "dialogs/exe_file.h"
#include "exehdr/exe_names.h"
#include "exehdr/pe_image.h"
#include "views/exe_header_form.h"
#include "views/exe_header_screen.h"
#include "views/header_view.h"

namespace vorn {
namespace {

using exehdr::PeImage;

// F1 Info, F3 Edit, F4 the DOS stub's header, F5 Entry, F7 the section table.
// clang-format off
constexpr std::string_view kLabels =
    "Info  " "      " "Edit  " "DosHdr" "Entry " "      " "Sectns" "      " "      " "      ";
// clang-format on
static_assert(kLabels.size() == 60);
// One flag for each six-character label, F1 to F10: 1 where kLabels names a key, 0 where it is
// blank, so the two must change together.
constexpr std::array<std::uint8_t, 10> kFlags{1, 0, 1, 1, 1, 0, 1, 0, 0, 0};
constexpr int kValueColumn = 21;
constexpr int kWidth = 50;
constexpr int kEntryField = 1;  // AddressOfEntryPoint, behind Characteristics

// The data directories the view shows, by their index in the table.
struct DirectoryRow {
  int index;
  std::string_view label;
};
constexpr std::array<DirectoryRow, 5> kDirectories{{
    // clang-format off
    {0, "ExportTable"}, {1, "ImportTable"}, {2, "ResourceTable"}, {5, "BaseRelocationTable"}, {6, "Debug"},
    // clang-format on
}};

// An empty name leaves no trailing blank: 0x10B with 4 digits and "PE32" gives "010B PE32",
// without a name "010B".
std::string Named(std::uint64_t value, int digits, std::string_view name) {
  return HexDigits(value, digits) + (name.empty() ? "" : " " + std::string(name));
}

// Those inside NumberOfRvaAndSizes and the optional header.
bool DirectoryExists(const PeImage& pe, int index) {
  // The directory table starts behind the fixed fields, at 112 for PE32+ and 96 otherwise, with 8
  // bytes an entry. Index 6 in a PE32 header thus needs an optional header of at least 96 + 8 * 7
  // = 152 bytes, whatever the directory count says.
  const std::uint64_t fixed = pe.wide() ? 112 : 96;
  return static_cast<std::uint32_t>(index) < pe.directory_count &&
         fixed + 8 * (static_cast<std::uint64_t>(index) + 1) <= pe.optional_size;
}

HeaderForm PeForm(const PeImage& pe, const exehdr::ImageMap& map) {
  HeaderForm form;
  form.width = kWidth;
  form.value_column = kValueColumn;
  form.rows.push_back(TextRow("Machine", Named(pe.machine, 4, exehdr::PeMachineName(pe.machine))));
  form.rows.push_back(TextRow("NumberOfSections", HexCount(pe.section_count, 4)));
  form.rows.push_back(TextRow("TimeDateStamp", exehdr::TimeStampText(pe.time_stamp)));
  form.rows.push_back(
      FieldRow(form, "Characteristics", {exehdr::PeCharacteristicsOffset(pe), 2, {}, pe.characteristics}));
  const std::string_view kind = pe.magic == exehdr::kPe32Magic       ? "PE32"
                                : pe.magic == exehdr::kPe32PlusMagic ? "PE32+"
                                                                     : "";
  form.rows.push_back(TextRow("Magic", Named(pe.magic, 4, kind)));
  // Must stay the second field added: kEntryField finds it by index, and Characteristics takes
  // index 0.
  form.rows.push_back(FieldRow(form, "AddressOfEntryPoint", {exehdr::PeEntryOffset(pe), 4, {}, pe.entry_rva}));
  form.rows.push_back(TextRow("ImageBase", HexDigits(pe.image_base, pe.wide() ? 16 : 8)));
  form.rows.push_back(TextRow("Subsystem", Named(pe.subsystem, 4, exehdr::PeSubsystemName(pe.subsystem))));
  form.rows.push_back(
      FieldRow(form, "DllCharacteristics", {exehdr::PeDllCharacteristicsOffset(pe), 2, {}, pe.dll_characteristics}));
  for (const DirectoryRow& d : kDirectories) {
    if (!DirectoryExists(pe, d.index)) continue;
    const exehdr::PeDirectory& entry = pe.directories[static_cast<std::size_t>(d.index)];
    form.rows.push_back(TextRow(d.label, HexDigits(entry.rva, 8) + " " + HexDigits(entry.size, 8)));
  }
  form.rows.push_back(TextRow(">Entry offset", {}));
  // Works from the field's value in the form passed in, not from pe.entry_rva, so the row follows
  // a change of that field. Map and base are copied because the closure leaves this function
  // inside the form.
  form.rows.back().value_of = [map, base = pe.image_base](const HeaderForm& f) {
    return EntryOffsetText(map, base + f.fields[kEntryField].value);
  };
  return form;
}

// Name, VirtualAddress, VirtualSize, PointerToRawData, SizeOfRawData, Characteristics.
constexpr std::string_view kSectionHeading = "Name     VirtAddr VirtSize RawData  RawSize  Flags   ";

std::vector<std::string> SectionRows(const PeImage& pe) {
  std::vector<std::string> rows;
  for (const exehdr::PeSection& s : pe.sections) {
    std::string name = s.name;
    // Pads or cuts the name to the heading's 8-character column: ".text" gets three blanks, which
    // keeps the address under VirtAddr.
    name.resize(8, ' ');
    rows.push_back(name + " " + HexDigits(s.virtual_address, 8) + " " + HexDigits(s.virtual_size, 8) + " " +
                   HexDigits(s.raw_offset, 8) + " " + HexDigits(s.raw_size, 8) + " " + HexDigits(s.characteristics, 8));
  }
  return rows;
}

// Each section's Characteristics in a form of their own.
HeaderForm SectionFlagsForm(const exehdr::PeSection& section) {
  HeaderForm form;
  form.width = kWidth;
  form.value_column = kValueColumn;
  form.rows.push_back(TextRow("Name", section.name));
  form.rows.push_back(FieldRow(form, "Characteristics",
                               {exehdr::PeSectionCharacteristicsOffset(section), 4, {}, section.characteristics}));
  return form;
}

ExeTable SectionTable(const PeImage& pe) {
  ExeTable table{key::kF7, std::string(kSectionHeading), SectionRows(pe), {}, {}};
  // Goes through the sections in the same order as SectionRows, so one index picks a section's
  // row, raw data offset and form.
  for (const exehdr::PeSection& s : pe.sections) {
    table.offsets.push_back(s.raw_offset);
    table.edits.push_back(SectionFlagsForm(s));
  }
  return table;
}

}  // namespace

HeaderJump PeHeaderView(Console& console, ViewParts parts) {
  FileAccess& files = parts.files;
  ExeHeaderScreen screen;
  screen.labels = kLabels;
  screen.flags = kFlags;
  screen.bytes = ReadImageBytes(files.file, files.buffer.length);
  const std::optional<PeImage> pe = exehdr::ReadPe(screen.bytes);
  if (!pe) {
    ShowError(console, "Header read error");
    return {};
  }
  screen.map = exehdr::PeImageMap(*pe, files.buffer.length);
  screen.form = PeForm(*pe, screen.map);
  screen.entry_field = kEntryField;
  screen.entry_base = pe->image_base;
  screen.damaged = pe->problems != 0;
  screen.tables = {SectionTable(*pe)};
  // The callback holds its own copy of parts but only a reference to the console, which must
  // outlive it.
  screen.other_view = [&console, parts] { return MzHeaderView(console, parts, 0); };
  return RunExeHeaderScreen(console, parts, screen);
}

}  // namespace vorn

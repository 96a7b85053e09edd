#include "views/elf_header_view.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/offset.h"
#include "console/console.h"
#include "console/key_bar.h"
#include "console/messages.h"
#include "dialogs/exe_file.h"
#include "exehdr/elf_image.h"
#include "exehdr/exe_names.h"
#include "views/exe_header_form.h"
#include "views/exe_header_screen.h"

namespace vorn {
namespace {

using exehdr::ElfImage;

// F1 Info, F3 Edit, F5 Entry, F6 program headers, F7 section headers.
// clang-format off
constexpr std::string_view kLabels =
    "Info  " "      " "Edit  " "      " "Entry " "PrgHdr" "SecHdr" "      " "      " "      ";
// clang-format on
static_assert(kLabels.size() == 60);
constexpr std::array<std::uint8_t, 10> kFlags{1, 0, 1, 0, 1, 1, 1, 0, 0, 0};
constexpr int kValueColumn = 14;
constexpr int kWidth = 32;
constexpr int kTypeField = 0;   // e_type
constexpr int kEntryField = 1;  // e_entry

std::string Named(std::uint64_t value, int digits, std::string_view name) {
  return HexDigits(value, digits) + (name.empty() ? "" : " " + std::string(name));
}

// A size or offset as eight digits, or sixteen when it needs them.
std::string Wide(std::uint64_t value) { return HexDigits(value, value > 0xFFFFFFFF ? 16 : 8); }

HeaderForm ElfForm(const ElfImage& elf, const exehdr::ImageMap& map) {
  const exehdr::ElfHeader& h = elf.header;
  const exehdr::ByteOrder order = exehdr::ElfByteOrder(h);
  const int word = h.wide() ? 16 : 8;
  HeaderForm form;
  form.width = kWidth;
  form.value_column = kValueColumn;
  form.rows = {
      TextRow("EI_CLASS", Named(h.elf_class, 2, exehdr::ElfClassName(h.elf_class))),
      TextRow("EI_DATA", Named(h.data, 2, exehdr::ElfDataName(h.data))),
      TextRow("EI_OSABI", Named(h.os_abi, 2, exehdr::ElfOsAbiName(h.os_abi))),
  };
  form.rows.push_back(FieldRow(form, "e_type", {exehdr::ElfTypeOffset(), 2, order, h.type}));
  form.rows.back().value_of = [](const HeaderForm& f) {
    return std::string(exehdr::ElfTypeName(static_cast<std::uint16_t>(f.fields[kTypeField].value)));
  };
  form.rows.push_back(TextRow("e_machine", Named(h.machine, 4, exehdr::ElfMachineName(h.machine))));
  form.rows.push_back(
      FieldRow(form, "e_entry", {exehdr::ElfEntryOffset(), static_cast<std::uint8_t>(word / 2), order, h.entry}));
  form.rows.push_back(TextRow("e_phoff", HexDigits(h.phoff, word)));
  form.rows.push_back(TextRow("e_shoff", HexDigits(h.shoff, word)));
  form.rows.push_back(TextRow("e_flags", HexDigits(h.flags, 8)));
  form.rows.push_back(TextRow("e_ehsize", HexDigits(h.ehsize, 4)));
  form.rows.push_back(TextRow("e_phentsize", HexDigits(h.phentsize, 4)));
  form.rows.push_back(TextRow("e_phnum", HexCount(h.phnum, 4)));
  form.rows.push_back(TextRow("e_shentsize", HexDigits(h.shentsize, 4)));
  form.rows.push_back(TextRow("e_shnum", HexCount(h.shnum, 4)));
  form.rows.push_back(TextRow("e_shstrndx", HexDigits(h.shstrndx, 4)));
  form.rows.push_back(TextRow(">Entry offset", {}));
  form.rows.back().value_of = [map](const HeaderForm& f) { return EntryOffsetText(map, f.fields[kEntryField].value); };
  return form;
}

std::string TypeText(std::string_view name, std::uint32_t type, std::size_t width) {
  std::string text = name.empty() ? HexDigits(type, 8) : std::string(name);
  text.resize(width, ' ');
  return text;
}

// Type, p_offset, p_vaddr, p_filesz, p_memsz and p_flags as "RWE".
std::vector<std::string> SegmentRows(const ElfImage& elf) {
  std::vector<std::string> rows;
  const int address = elf.header.wide() ? 16 : 8;
  for (const exehdr::ElfSegment& s : elf.segments) {
    std::string flags = "   ";
    if (s.flags & 4) flags[0] = 'R';
    if (s.flags & 2) flags[1] = 'W';
    if (s.flags & 1) flags[2] = 'E';
    rows.push_back(TypeText(exehdr::ElfSegmentTypeName(s.type), s.type, 12) + " " + Wide(s.offset) + " " +
                   HexDigits(s.vaddr, address) + " " + Wide(s.filesz) + " " + Wide(s.memsz) + " " + flags);
  }
  return rows;
}

std::string SegmentHeading(const ElfImage& elf) {
  return elf.header.wide() ? "Type         Offset   VirtAddr         FileSiz  MemSiz   Flg"
                           : "Type         Offset   VirtAddr FileSiz  MemSiz   Flg";
}

// Index, name, type, sh_addr, sh_offset and sh_size.
std::vector<std::string> SectionRows(const ElfImage& elf) {
  std::vector<std::string> rows;
  const int address = elf.header.wide() ? 16 : 8;
  for (std::size_t i = 0; i < elf.sections.size(); ++i) {
    const exehdr::ElfSection& s = elf.sections[i];
    std::string number = std::to_string(i);
    number.insert(0, number.size() < 3 ? 3 - number.size() : 0, ' ');
    std::string name = s.name.substr(0, 16);
    name.resize(16, ' ');
    rows.push_back(number + " " + name + " " + TypeText(exehdr::ElfSectionTypeName(s.type), s.type, 12) + " " +
                   HexDigits(s.addr, address) + " " + Wide(s.offset) + " " + Wide(s.size));
  }
  return rows;
}

std::string SectionHeading(const ElfImage& elf) {
  return elf.header.wide() ? " Nr Name             Type         Address          Offset   Size    "
                           : " Nr Name             Type         Address  Offset   Size    ";
}

// Each section's sh_flags in a form of their own.
HeaderForm SectionFlagsForm(const ElfImage& elf, const exehdr::ElfSection& section) {
  HeaderForm form;
  form.width = kWidth;
  form.value_column = kValueColumn;
  form.rows.push_back(TextRow("sh_name", section.name));
  form.rows.push_back(
      FieldRow(form, "sh_flags",
               {exehdr::ElfSectionFlagsOffset(section), static_cast<std::uint8_t>(elf.header.wide() ? 8 : 4),
                exehdr::ElfByteOrder(elf.header), section.flags}));
  return form;
}

std::vector<ExeTable> ElfTables(const ElfImage& elf) {
  ExeTable segments{key::kF6, SegmentHeading(elf), SegmentRows(elf), {}, {}};
  for (const exehdr::ElfSegment& s : elf.segments) segments.offsets.push_back(s.offset);
  ExeTable sections{key::kF7, SectionHeading(elf), SectionRows(elf), {}, {}};
  for (const exehdr::ElfSection& s : elf.sections) {
    sections.offsets.push_back(s.offset);
    sections.edits.push_back(SectionFlagsForm(elf, s));
  }
  return {segments, sections};
}

}  // namespace

HeaderJump ElfHeaderView(Console& console, ViewParts parts) {
  FileAccess& files = parts.files;
  ExeHeaderScreen screen;
  screen.labels = kLabels;
  screen.flags = kFlags;
  screen.bytes = ReadImageBytes(files.file, files.buffer.length);
  const std::optional<ElfImage> elf = exehdr::ReadElf(screen.bytes);
  if (!elf) {
    ShowError(console, "Header read error");
    return {};
  }
  screen.map = exehdr::ElfImageMap(*elf, files.buffer.length);
  screen.form = ElfForm(*elf, screen.map);
  screen.entry_field = kEntryField;
  screen.damaged = elf->problems != 0;
  screen.tables = ElfTables(*elf);
  return RunExeHeaderScreen(console, parts, screen);
}

}  // namespace vorn

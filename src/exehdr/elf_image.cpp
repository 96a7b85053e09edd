#include "exehdr/elf_image.h"

#include "exehdr/image_bytes.h"

namespace vorn::exehdr {
namespace {

constexpr std::uint64_t kHeader32Size = 52;
constexpr std::uint64_t kHeader64Size = 64;
constexpr std::uint64_t kSegment32Size = 32;
constexpr std::uint64_t kSegment64Size = 56;
constexpr std::uint64_t kSection32Size = 40;
constexpr std::uint64_t kSection64Size = 64;
constexpr std::uint64_t kSymbol32Size = 16;
constexpr std::uint64_t kSymbol64Size = 24;
constexpr std::uint16_t kExtendedIndex = 0xFFFF;  // SHN_XINDEX: the index lies in section 0
constexpr std::uint32_t kSectionSymbols = 2;      // SHT_SYMTAB
constexpr std::uint32_t kSectionDynamicSymbols = 11;
constexpr std::uint64_t kSectionAlloc = 2;  // SHF_ALLOC

ImageBytes BytesOf(std::span<const std::uint8_t> file) {
  return ImageBytes(file, file.size() > 5 && file[5] == 2 ? ByteOrder::kBig : ByteOrder::kLittle);
}

ElfHeader ReadHeader(const ImageBytes& in) {
  ElfHeader h;
  h.elf_class = in.U8(4);
  h.data = in.U8(5);
  h.os_abi = in.U8(7);
  h.type = in.U16(16);
  h.machine = in.U16(18);
  h.version = in.U32(20);
  const bool wide = h.wide();
  h.entry = in.Word(24, wide);
  h.phoff = in.Word(wide ? 32 : 28, wide);
  h.shoff = in.Word(wide ? 40 : 32, wide);
  const std::uint64_t rest = wide ? 48 : 36;  // e_flags and the six halves behind it
  h.flags = in.U32(rest);
  h.ehsize = in.U16(rest + 4);
  h.phentsize = in.U16(rest + 6);
  h.phnum = in.U16(rest + 8);
  h.shentsize = in.U16(rest + 10);
  h.shnum = in.U16(rest + 12);
  h.shstrndx = in.U16(rest + 14);
  return h;
}

// A table of count entries of entry_size bytes (at least minimum) at offset,
// all inside the file.
bool TableFits(const ImageBytes& in, std::uint64_t offset, std::uint64_t count, std::uint64_t entry_size,
               std::uint64_t minimum) {
  return entry_size >= minimum && in.Holds(offset, count * entry_size);
}

ElfSegment ReadSegment(const ImageBytes& in, std::uint64_t at, bool wide) {
  ElfSegment s;
  s.type = in.U32(at);
  if (wide) {
    s.flags = in.U32(at + 4);
    s.offset = in.U64(at + 8);
    s.vaddr = in.U64(at + 16);
    s.filesz = in.U64(at + 32);
    s.memsz = in.U64(at + 40);
  } else {
    s.offset = in.U32(at + 4);
    s.vaddr = in.U32(at + 8);
    s.filesz = in.U32(at + 16);
    s.memsz = in.U32(at + 20);
    s.flags = in.U32(at + 24);
  }
  return s;
}

ElfSection ReadSection(const ImageBytes& in, std::uint64_t at, bool wide, std::uint32_t& name_index) {
  ElfSection s;
  s.header_offset = at;
  name_index = in.U32(at);
  s.type = in.U32(at + 4);
  const std::uint64_t word = wide ? 8 : 4;
  s.flags = in.Word(at + 8, wide);
  s.addr = in.Word(at + 8 + word, wide);
  s.offset = in.Word(at + 8 + 2 * word, wide);
  s.size = in.Word(at + 8 + 3 * word, wide);
  s.link = in.U32(at + 8 + 4 * word);
  s.entsize = in.Word(at + 16 + 5 * word, wide);
  return s;
}

void ReadSegments(const ImageBytes& in, ElfImage& image, std::uint64_t count) {
  const ElfHeader& h = image.header;
  if (count == 0) return;
  if (!TableFits(in, h.phoff, count, h.phentsize, h.wide() ? kSegment64Size : kSegment32Size)) {
    image.problems |= kElfSegmentsDamaged;
    return;
  }
  image.segments.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i)
    image.segments.push_back(ReadSegment(in, h.phoff + i * h.phentsize, h.wide()));
}

// The section count and the name table's index, which a file with 65280
// sections or more keeps in section 0.
void ReadSections(const ImageBytes& in, ElfImage& image) {
  const ElfHeader& h = image.header;
  if (h.shoff == 0) return;
  const std::uint64_t minimum = h.wide() ? kSection64Size : kSection32Size;
  if (!TableFits(in, h.shoff, 1, h.shentsize, minimum)) {
    image.problems |= kElfSectionsDamaged;
    return;
  }
  std::uint32_t unused = 0;
  const ElfSection first = ReadSection(in, h.shoff, h.wide(), unused);
  const std::uint64_t count = h.shnum != 0 ? h.shnum : first.size;
  const std::uint64_t names = h.shstrndx != kExtendedIndex ? h.shstrndx : first.link;
  if (count == 0) return;
  // The table must fit the file; dividing first keeps a lying count from overflowing.
  if (count > in.size() / h.shentsize || !TableFits(in, h.shoff, count, h.shentsize, minimum)) {
    image.problems |= kElfSectionsDamaged;
    return;
  }
  std::vector<std::uint32_t> name_indexes(static_cast<std::size_t>(count));
  image.sections.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    image.sections.push_back(ReadSection(in, h.shoff + i * h.shentsize, h.wide(), name_indexes[i]));
  }
  const bool names_fit = names != 0 && names < count &&
                         in.Holds(image.sections[names].offset, image.sections[names].size) &&
                         image.sections[names].type != kElfSectionNoBits;
  if (!names_fit) {
    image.problems |= kElfNamesDamaged;
    return;
  }
  const ElfSection& table = image.sections[names];
  for (std::size_t i = 0; i < image.sections.size(); ++i) {
    image.sections[i].name = in.String(table.offset, table.size, name_indexes[i], kNameLimit);
  }
}

void AddSymbols(const ImageBytes& in, const ElfImage& image, const ElfSection& table, std::vector<ElfSymbol>& symbols,
                bool& damaged) {
  const bool wide = image.header.wide();
  const std::uint64_t entry = wide ? kSymbol64Size : kSymbol32Size;
  if (table.link >= image.sections.size() || !in.Holds(table.offset, table.size)) {
    damaged = true;
    return;
  }
  const ElfSection& strings = image.sections[table.link];
  if (!in.Holds(strings.offset, strings.size) || strings.type == kElfSectionNoBits) {
    damaged = true;
    return;
  }
  for (std::uint64_t at = table.offset; at + entry <= table.offset + table.size; at += entry) {
    ElfSymbol symbol;
    symbol.name = in.String(strings.offset, strings.size, in.U32(at), kNameLimit);
    symbol.value = wide ? in.U64(at + 8) : in.U32(at + 4);
    symbol.info = wide ? in.U8(at + 4) : in.U8(at + 12);
    if (!symbol.name.empty() && symbol.value != 0) symbols.push_back(std::move(symbol));
  }
}

}  // namespace

bool IsElf(std::span<const std::uint8_t> file) {
  if (file.size() < kHeader32Size) return false;
  if (file[0] != 0x7F || file[1] != 'E' || file[2] != 'L' || file[3] != 'F') return false;
  if ((file[4] != 1 && file[4] != 2) || (file[5] != 1 && file[5] != 2)) return false;
  return file[4] == 1 || file.size() >= kHeader64Size;
}

std::optional<ElfImage> ReadElf(std::span<const std::uint8_t> file) {
  if (!IsElf(file)) return std::nullopt;
  const ImageBytes in = BytesOf(file);
  ElfImage image;
  image.header = ReadHeader(in);
  const bool extended = image.header.phnum == kExtendedIndex;  // PN_XNUM: the count lies in section 0's sh_info
  ReadSections(in, image);
  std::uint64_t segment_count = image.header.phnum;
  if (extended && image.header.shoff != 0 && in.Holds(image.header.shoff, 48)) {
    segment_count = in.U32(image.header.shoff + (image.header.wide() ? 44 : 28));
  }
  if (segment_count > in.size()) segment_count = in.size();  // no table can have more entries than bytes
  ReadSegments(in, image, segment_count);
  return image;
}

std::uint64_t ElfTypeOffset() { return 16; }
std::uint64_t ElfEntryOffset() { return 24; }

std::uint64_t ElfSectionFlagsOffset(const ElfSection& section) { return section.header_offset + 8; }

ImageMap ElfImageMap(const ElfImage& image, std::uint64_t file_length) {
  ImageMap map;
  map.file_length = file_length;
  for (const ElfSegment& s : image.segments) {
    if (s.type == kElfSegmentLoad) map.ranges.push_back({s.vaddr, s.memsz, s.offset, s.filesz});
  }
  if (!map.ranges.empty()) return map;
  for (const ElfSection& s : image.sections) {
    if ((s.flags & kSectionAlloc) != 0 && s.type != kElfSectionNoBits) {
      map.ranges.push_back({s.addr, s.size, s.offset, s.size});
    }
  }
  return map;
}

std::vector<ElfSymbol> ReadElfSymbols(std::span<const std::uint8_t> file, const ElfImage& image, bool& damaged) {
  std::vector<ElfSymbol> symbols;
  const ImageBytes in = BytesOf(file);
  for (const ElfSection& section : image.sections) {
    if (section.type == kSectionSymbols || section.type == kSectionDynamicSymbols) {
      AddSymbols(in, image, section, symbols, damaged);
    }
  }
  return symbols;
}

}  // namespace vorn::exehdr

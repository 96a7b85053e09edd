#include "exehdr/pe_image.h"

#include "exehdr/image_bytes.h"

namespace vorn::exehdr {
namespace {

constexpr std::uint64_t kNewHeaderField = 0x3C;  // e_lfanew
constexpr std::uint64_t kSignatureSize = 4;      // "PE\0\0"
constexpr std::uint64_t kCoffSize = 20;
constexpr std::uint64_t kSectionSize = 40;
constexpr std::uint64_t kDirectorySize = 8;
// The optional header's fields up to NumberOfRvaAndSizes, and where the
// directories start, for PE32 and PE32+.
constexpr std::uint64_t kOptional32Size = 96;
constexpr std::uint64_t kOptional64Size = 112;
constexpr std::uint64_t kExportDirectorySize = 40;

std::uint64_t OptionalStart(const PeImage& image) {
  return std::uint64_t{image.header_offset} + kSignatureSize + kCoffSize;
}

void ReadCoff(const ImageBytes& in, PeImage& image) {
  const std::uint64_t at = std::uint64_t{image.header_offset} + kSignatureSize;
  image.machine = in.U16(at);
  image.section_count = in.U16(at + 2);
  image.time_stamp = in.U32(at + 4);
  image.optional_size = in.U16(at + 16);
  image.characteristics = in.U16(at + 18);
}

// The fields a PE32 and a PE32+ header share lie at the same offsets, but
// for ImageBase and the directories.
void ReadOptional(const ImageBytes& in, PeImage& image) {
  const std::uint64_t at = OptionalStart(image);
  if (image.optional_size < 2 || !in.Holds(at, 2)) return;
  image.magic = in.U16(at);
  const std::uint64_t fixed = image.wide() ? kOptional64Size : kOptional32Size;
  if ((image.magic != kPe32Magic && image.magic != kPe32PlusMagic) || image.optional_size < fixed ||
      !in.Holds(at, fixed)) {
    image.problems |= kPeOptionalDamaged;
    return;
  }
  image.entry_rva = in.U32(at + 16);
  image.image_base = image.wide() ? in.U64(at + 24) : in.U32(at + 28);
  image.size_of_headers = in.U32(at + 60);
  image.subsystem = in.U16(at + 68);
  image.dll_characteristics = in.U16(at + 70);
  image.directory_count = in.U32(at + fixed - 4);
  const std::uint64_t room = (image.optional_size - fixed) / kDirectorySize;
  for (std::uint64_t i = 0; i < kPeDirectoryCount && i < image.directory_count && i < room; ++i) {
    const std::uint64_t entry = at + fixed + i * kDirectorySize;
    image.directories[i] = {in.U32(entry), in.U32(entry + 4)};
  }
}

void ReadSections(const ImageBytes& in, PeImage& image) {
  const std::uint64_t start = OptionalStart(image) + image.optional_size;
  if (!in.Holds(start, image.section_count * kSectionSize)) {
    image.problems |= kPeSectionsDamaged;
    return;
  }
  image.sections.reserve(image.section_count);
  for (std::uint64_t i = 0; i < image.section_count; ++i) {
    const std::uint64_t at = start + i * kSectionSize;
    PeSection s;
    s.header_offset = at;
    s.name = in.String(at, 8, 0, 8);
    s.virtual_size = in.U32(at + 8);
    s.virtual_address = in.U32(at + 12);
    s.raw_size = in.U32(at + 16);
    s.raw_offset = in.U32(at + 20);
    s.characteristics = in.U32(at + 36);
    image.sections.push_back(std::move(s));
  }
}

// The file offset of [rva, rva + length) when one range of the map holds it all.
std::optional<std::uint64_t> TableOffset(const ImageMap& map, const ImageBytes& in, std::uint64_t address,
                                         std::uint64_t length) {
  const std::optional<std::uint64_t> at = FileOffsetOf(map, address);
  if (!at || !in.Holds(*at, length)) return std::nullopt;
  return at;
}

}  // namespace

std::optional<std::uint32_t> NewHeaderOffset(std::span<const std::uint8_t> file) {
  const ImageBytes in(file);
  if (!in.Holds(0, kNewHeaderField + 4) || file[0] != 'M' || file[1] != 'Z') return std::nullopt;
  return in.U32(kNewHeaderField);
}

bool IsPe(std::span<const std::uint8_t> file) {
  const std::optional<std::uint32_t> at = NewHeaderOffset(file);
  const ImageBytes in(file);
  return at && in.Holds(*at, kSignatureSize + kCoffSize) && in.U32(*at) == 0x00004550;
}

std::optional<PeImage> ReadPe(std::span<const std::uint8_t> file) {
  if (!IsPe(file)) return std::nullopt;
  const ImageBytes in(file);
  PeImage image;
  image.header_offset = *NewHeaderOffset(file);
  ReadCoff(in, image);
  ReadOptional(in, image);
  ReadSections(in, image);
  return image;
}

std::uint64_t PeCharacteristicsOffset(const PeImage& image) {
  return std::uint64_t{image.header_offset} + kSignatureSize + 18;
}
std::uint64_t PeEntryOffset(const PeImage& image) { return OptionalStart(image) + 16; }
std::uint64_t PeDllCharacteristicsOffset(const PeImage& image) { return OptionalStart(image) + 70; }
std::uint64_t PeSectionCharacteristicsOffset(const PeSection& section) { return section.header_offset + 36; }

ImageMap PeImageMap(const PeImage& image, std::uint64_t file_length) {
  ImageMap map;
  map.file_length = file_length;
  map.ranges.push_back({image.image_base, image.size_of_headers, 0, image.size_of_headers});
  for (const PeSection& s : image.sections) {
    // A virtual size of 0 (some linkers) means the raw size; the bytes past
    // the virtual size are file padding, not loaded.
    const std::uint64_t memory = s.virtual_size != 0 ? s.virtual_size : s.raw_size;
    map.ranges.push_back({image.image_base + s.virtual_address, memory, s.raw_offset, s.raw_size});
  }
  return map;
}

std::vector<PeExport> ReadPeExports(std::span<const std::uint8_t> file, const PeImage& image, bool& damaged) {
  std::vector<PeExport> exports;
  const PeDirectory directory = image.directories[0];
  if (directory.rva == 0 || directory.size == 0) return exports;
  const ImageBytes in(file);
  const ImageMap map = PeImageMap(image, file.size());
  const std::uint64_t base = image.image_base;
  const auto at = TableOffset(map, in, base + directory.rva, kExportDirectorySize);
  if (!at) {
    damaged = true;
    return exports;
  }
  const std::uint32_t function_count = in.U32(*at + 20);
  const std::uint32_t name_count = in.U32(*at + 24);
  const auto functions = TableOffset(map, in, base + in.U32(*at + 28), std::uint64_t{function_count} * 4);
  const auto names = TableOffset(map, in, base + in.U32(*at + 32), std::uint64_t{name_count} * 4);
  const auto ordinals = TableOffset(map, in, base + in.U32(*at + 36), std::uint64_t{name_count} * 2);
  if (!functions || !names || !ordinals) {
    damaged = true;
    return exports;
  }
  for (std::uint64_t i = 0; i < name_count; ++i) {
    const std::uint16_t ordinal = in.U16(*ordinals + 2 * i);
    const auto name_at = FileOffsetOf(map, base + in.U32(*names + 4 * i));
    if (ordinal >= function_count || !name_at) continue;
    PeExport entry{in.String(*name_at, file.size() - *name_at, 0, kNameLimit),
                   base + in.U32(*functions + 4 * std::uint64_t{ordinal})};
    if (!entry.name.empty()) exports.push_back(std::move(entry));
  }
  return exports;
}

}  // namespace vorn::exehdr

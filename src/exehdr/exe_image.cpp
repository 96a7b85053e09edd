#include "exehdr/exe_image.h"

#include <algorithm>

#include "exehdr/elf_image.h"
#include "exehdr/pe_image.h"

namespace vorn::exehdr {
namespace {

constexpr std::uint8_t kSymbolTypeMask = 0xF;
constexpr std::uint8_t kSymbolFunction = 2;
constexpr std::uint8_t kSymbolObject = 1;

void AddName(ExeImage& image, std::uint64_t address, const std::string& name) {
  const std::optional<std::uint64_t> offset = FileOffsetOf(image.map, address);
  if (offset) image.names.push_back({static_cast<std::uint32_t>(*offset), name});
}

// Sorted by offset; of several names at one place the first read stays
// (.symtab comes before .dynsym in a linked file).
void SortNames(ExeImage& image) {
  std::stable_sort(image.names.begin(), image.names.end(),
                   [](const ExeName& a, const ExeName& b) { return a.offset < b.offset; });
  const auto end = std::unique(image.names.begin(), image.names.end(),
                               [](const ExeName& a, const ExeName& b) { return a.offset == b.offset; });
  image.names.erase(end, image.names.end());
}

}  // namespace

ExeImage ReadExeImage(std::span<const std::uint8_t> file, std::uint64_t file_length) {
  ExeImage image;
  if (const std::optional<ElfImage> elf = ReadElf(file)) {
    image.mapped = true;
    image.map = ElfImageMap(*elf, file_length);
    for (const ElfSymbol& symbol : ReadElfSymbols(file, *elf, image.damaged)) {
      const std::uint8_t type = symbol.info & kSymbolTypeMask;
      if (type == kSymbolFunction || type == kSymbolObject) AddName(image, symbol.value, symbol.name);
    }
  } else if (const std::optional<PeImage> pe = ReadPe(file)) {
    image.mapped = true;
    image.map = PeImageMap(*pe, file_length);
    for (const PeExport& entry : ReadPeExports(file, *pe, image.damaged)) AddName(image, entry.address, entry.name);
  }
  SortNames(image);
  return image;
}

const std::string* NameAt(const ExeImage& image, std::uint32_t offset) {
  const auto at = std::lower_bound(image.names.begin(), image.names.end(), offset,
                                   [](const ExeName& name, std::uint32_t value) { return name.offset < value; });
  return at != image.names.end() && at->offset == offset ? &at->name : nullptr;
}

MappedTarget MapBranchTarget(const ExeImage& image, std::uint32_t instruction_offset, std::uint32_t decoded,
                             std::uint16_t code_size) {
  if (!image.mapped) return {};
  const std::optional<std::uint64_t> from = AddressOf(image.map, instruction_offset);
  if (!from) return {};
  const std::uint32_t distance = decoded - instruction_offset;
  const std::uint64_t address =
      code_size == 64 ? *from + static_cast<std::uint64_t>(std::int64_t{static_cast<std::int32_t>(distance)})
                      : static_cast<std::uint32_t>(*from + distance);
  const std::optional<std::uint64_t> offset = FileOffsetOf(image.map, address);
  if (!offset) return {TargetKind::kOutside, address};
  if (*offset == decoded) return {};
  return {TargetKind::kOffset, *offset};
}

}  // namespace vorn::exehdr

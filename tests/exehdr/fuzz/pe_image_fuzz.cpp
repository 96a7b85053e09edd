// libFuzzer target: reads any bytes as a PE file, with its image map and its
// exports. The input is copied into a block of exactly its length, so
// AddressSanitizer reports any read past the file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "exehdr/pe_image.h"

namespace {

using namespace vorn::exehdr;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto copy = std::make_unique<std::uint8_t[]>(size);
  if (size != 0) std::memcpy(copy.get(), data, size);
  const std::span<const std::uint8_t> file(copy.get(), size);
  const std::optional<PeImage> image = ReadPe(file);
  Check(image.has_value() == IsPe(file));
  if (!image) return 0;
  Check(image->sections.empty() || image->sections.size() == image->section_count);
  for (const PeSection& section : image->sections) {
    Check(section.name.size() <= 8);
    Check(PeSectionCharacteristicsOffset(section) + 4 <= size);
  }
  const ImageMap map = PeImageMap(*image, size);
  for (const ImageRange& range : map.ranges) {
    if (const auto offset = FileOffsetOf(map, range.address)) Check(*offset < size);
  }
  if (const auto entry = FileOffsetOf(map, image->image_base + image->entry_rva)) Check(*entry < size);
  bool damaged = false;
  for (const PeExport& entry : ReadPeExports(file, *image, damaged)) Check(!entry.name.empty());
  return 0;
}

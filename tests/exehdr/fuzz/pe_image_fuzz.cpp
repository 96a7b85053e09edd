// libFuzzer target: reads any bytes as a PE file, with its image map and its
// exports. The input is copied into a block of exactly its length, so
// AddressSanitizer reports any read past the file.
#include <cstddef>
#include <cstdint>
#include <span>

#include "exehdr/fuzz/fuzz_input.h"
#include "exehdr/pe_image.h"

using namespace vorn::exehdr;
using vorn::exehdr::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vorn::exehdr::fuzz::FuzzFile input(data, size);
  const std::span<const std::uint8_t> file = input.bytes();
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

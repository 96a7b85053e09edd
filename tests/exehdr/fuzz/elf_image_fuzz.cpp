// libFuzzer target: reads any bytes as an ELF file, with its image map and
// its symbols. The input is copied into a block of exactly its length, so
// AddressSanitizer reports any read past the file; what the reader gives
// must lie inside the file.
#include <cstddef>
#include <cstdint>
#include <span>

#include "exehdr/elf_image.h"
#include "exehdr/fuzz/fuzz_input.h"
#include "exehdr/image_bytes.h"

using namespace vorn::exehdr;
using vorn::exehdr::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vorn::exehdr::fuzz::FuzzFile input(data, size);
  const std::span<const std::uint8_t> file = input.bytes();
  const std::optional<ElfImage> image = ReadElf(file);
  Check(image.has_value() == IsElf(file));
  if (!image) return 0;
  Check(image->segments.size() * image->header.phentsize <= size);
  Check(image->sections.size() * image->header.shentsize <= size);
  for (const ElfSection& section : image->sections) {
    Check(section.name.size() <= kNameLimit);
    Check(section.header_offset < size);
  }
  const ImageMap map = ElfImageMap(*image, size);
  for (const ImageRange& range : map.ranges) {
    if (const auto offset = FileOffsetOf(map, range.address)) Check(*offset < size);
    if (const auto offset = FileOffsetOf(map, range.address + range.file_size - 1)) Check(*offset < size);
  }
  if (const auto entry = FileOffsetOf(map, image->header.entry)) Check(*entry < size);
  bool damaged = false;
  for (const ElfSymbol& symbol : ReadElfSymbols(file, *image, damaged)) Check(!symbol.name.empty());
  return 0;
}

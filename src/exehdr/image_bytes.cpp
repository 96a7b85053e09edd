#include "exehdr/image_bytes.h"

namespace vorn::exehdr {

std::uint64_t ImageBytes::Unsigned(std::uint64_t at, unsigned width) const {
  if (!Holds(at, width)) return 0;
  std::uint64_t value = 0;
  for (unsigned i = 0; i < width; ++i) {
    const unsigned index = order_ == ByteOrder::kLittle ? width - 1 - i : i;
    value = value << 8 | bytes_[static_cast<std::size_t>(at + index)];
  }
  return value;
}

std::string ImageBytes::String(std::uint64_t start, std::uint64_t length, std::uint64_t index,
                               std::size_t limit) const {
  std::string text;
  if (!Holds(start, length) || index >= length) return text;
  for (std::uint64_t at = start + index; at < start + length && text.size() < limit; ++at) {
    const auto byte = static_cast<char>(bytes_[static_cast<std::size_t>(at)]);
    if (byte == '\0') break;
    text.push_back(byte);
  }
  return text;
}

}  // namespace vorn::exehdr

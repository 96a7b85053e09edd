#include "exehdr/field_edit.h"

#include <algorithm>
#include <string>

#include "base/hex_text.h"

namespace vorn::exehdr {

bool TypeFieldDigit(EditField& field, int digit, char key) {
  const int value = HexDigitValue(key);
  if (value < 0 || digit < 0 || digit >= field.digits()) return false;
  const int shift = 4 * (field.digits() - 1 - digit);
  field.value = (field.value & ~(std::uint64_t{0xF} << shift)) | std::uint64_t(value) << shift;
  return true;
}

std::string FieldText(const EditField& field) {
  std::string text(static_cast<std::size_t>(field.digits()), '0');
  for (int i = 0; i < field.digits(); ++i) {
    text[static_cast<std::size_t>(i)] = kHexDigits[(field.value >> (4 * (field.digits() - 1 - i))) & 0xF];
  }
  return text;
}

std::optional<FieldWrite> ChangedFieldsWrite(std::span<const EditField> fields, std::span<const EditField> original,
                                             std::span<const std::uint8_t> file) {
  const ImageBytes in(file);
  std::uint64_t low = UINT64_MAX, high = 0;
  for (std::size_t i = 0; i < fields.size() && i < original.size(); ++i) {
    if (fields[i].value == original[i].value) continue;
    if (!in.Holds(fields[i].offset, fields[i].bytes)) return std::nullopt;
    low = std::min(low, fields[i].offset);
    high = std::max(high, fields[i].offset + fields[i].bytes);
  }
  if (low >= high) return std::nullopt;
  FieldWrite write{low, std::vector<std::uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(low),
                                                  file.begin() + static_cast<std::ptrdiff_t>(high))};
  for (std::size_t i = 0; i < fields.size() && i < original.size(); ++i) {
    const EditField& f = fields[i];
    if (f.value == original[i].value) continue;
    for (unsigned b = 0; b < f.bytes; ++b) {
      const unsigned shift = 8 * (f.order == ByteOrder::kLittle ? b : f.bytes - 1u - b);
      write.bytes[static_cast<std::size_t>(f.offset - low + b)] = static_cast<std::uint8_t>(f.value >> shift);
    }
  }
  return write;
}

}  // namespace vorn::exehdr

// The fields of an ELF or PE header that the header editor changes (the
// ELF type, the entry point, the characteristics, a section's flags): where
// each lies in the file, its width and byte order, and hexadecimal digit
// entry into it. A write covers the bytes from the first changed field to
// the end of the last one, the bytes between them as the file holds them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "exehdr/image_bytes.h"

namespace vorn::exehdr {

struct EditField {
  std::uint64_t offset = 0;  // in the file
  std::uint8_t bytes = 2;    // 2, 4 or 8
  ByteOrder order = ByteOrder::kLittle;
  std::uint64_t value = 0;

  int digits() const { return 2 * bytes; }
};

// A character that is a hexadecimal digit in either case replaces digit
// (0 the most significant) of the field's value; false, and nothing
// changed, for any other character.
bool TypeFieldDigit(EditField& field, int digit, char key);

// The value as the field's hexadecimal digits, most significant first.
std::string FieldText(const EditField& field);

struct FieldWrite {
  std::uint64_t offset = 0;
  std::vector<std::uint8_t> bytes;
};

// The one write that brings the changed fields (those whose value differs
// from original's) into the file: from the first changed byte to the last,
// the others taken from file. None when nothing changed or a field lies
// outside file.
std::optional<FieldWrite> ChangedFieldsWrite(std::span<const EditField> fields, std::span<const EditField> original,
                                             std::span<const std::uint8_t> file);

}  // namespace vorn::exehdr

/*
 * Renders the header as text lines and tells which values differ from an earlier copy. Labels go
 * in first and values are then written over them at fixed places, so filling a row after its
 * values would erase them.
 */
#include "exehdr/header_layout.h"

#include <algorithm>

#include "base/hex_text.h"

namespace vorn::exehdr {

std::array<HeaderLine, kHeaderRows> HeaderLines(const ExeHeader& header) {
  std::array<HeaderLine, kHeaderRows> lines;
  for (int row = 0; row < kHeaderRows; ++row) {
    HeaderLine& line = lines[static_cast<std::size_t>(row)];
    line.fill(' ');
    const std::string_view label = kHeaderLabels[static_cast<std::size_t>(row)];
    std::copy(label.begin(), label.end(), line.begin());
  }
  // Runs over fields, not rows, because rows 7 and 9 take two values each.
  for (int field = 0; field < kHeaderFieldCount; ++field) {
    const HeaderPlace place = kFieldPlaces[static_cast<std::size_t>(field)];
    HexValueToText(header.fields[static_cast<std::size_t>(field)],
                   lines[static_cast<std::size_t>(place.row)].data() + place.column, kFieldDigits / 2);
  }
  HexValueToText(EntryPoint(header),
                 lines[static_cast<std::size_t>(kEntryPointPlace.row)].data() + kEntryPointPlace.column,
                 kEntryPointDigits / 2);
  return lines;
}

bool FieldChanged(const ExeHeader& header, const ExeHeader& original, HeaderField field) {
  return header[field] != original[field];
}

bool EntryPointChanged(const ExeHeader& header, const ExeHeader& original) {
  // Compares the computed address, so edits can cancel out: CS one higher and header paragraphs
  // one lower leave it unchanged.
  return EntryPoint(header) != EntryPoint(original);
}

}  // namespace vorn::exehdr

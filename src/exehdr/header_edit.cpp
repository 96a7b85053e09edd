/*
 * Moves a cursor over the header's fields and their four digits, and changes a field one
 * hexadecimal digit at a time. The moves stop at both ends instead of wrapping, which keeps field
 * and digit valid as the indexes that typing, undo and placing use unchecked.
 */
#include "exehdr/header_edit.h"

#include <cstddef>

#include "base/hex_text.h"

namespace vorn::exehdr {
namespace {

constexpr int kLastField = kOverlayNumber;
constexpr int kLastDigit = kFieldDigits - 1;

}  // namespace

void NextHeaderField(HeaderCursor& cursor) {
  if (cursor.field >= kLastField) return;
  ++cursor.field;
  cursor.digit = 0;
}

void PreviousHeaderField(HeaderCursor& cursor) {
  if (cursor.field <= 0) return;
  --cursor.field;
  cursor.digit = 0;
}

void PreviousHeaderDigit(HeaderCursor& cursor) {
  if (cursor.digit > 0) --cursor.digit;
}

void NextHeaderDigit(HeaderCursor& cursor) {
  if (cursor.digit < kLastDigit) ++cursor.digit;
}

DigitEntry TypeHeaderDigit(ExeHeader& header, HeaderCursor& cursor, char key) {
  const int value = HexDigitValue(key);
  if (value < 0) return DigitEntry::kNotDigit;
  // Digit 0 is shifted by 12 bits and digit 3 by none: typing A on digit 1 of 1234h clears 0F00h
  // and gives 1A34h.
  const int shift = 4 * (kLastDigit - cursor.digit);
  std::uint16_t& field = header.fields[static_cast<std::size_t>(cursor.field)];
  field = static_cast<std::uint16_t>((field & ~(0xF << shift)) | value << shift);
  // The cursor stays on the last digit here; moving to the next field is left to the caller.
  if (cursor.digit == kLastDigit) return DigitEntry::kFieldDone;
  ++cursor.digit;
  return DigitEntry::kTaken;
}

void UndoHeaderField(ExeHeader& header, const ExeHeader& original, const HeaderCursor& cursor) {
  const auto field = static_cast<std::size_t>(cursor.field);
  header.fields[field] = original.fields[field];
}

HeaderPlace CursorPlace(const HeaderCursor& cursor) {
  const HeaderPlace place = kFieldPlaces[static_cast<std::size_t>(cursor.field)];
  return {place.row, place.column + cursor.digit};
}

}  // namespace vorn::exehdr

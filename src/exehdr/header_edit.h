// The header editor's cursor and digit entry: a field and one of its four
// hexadecimal digits (0 the most significant).
#pragma once

#include "exehdr/exe_header.h"
#include "exehdr/header_layout.h"

namespace vorn::exehdr {

struct HeaderCursor {
  int field = kSignature;
  int digit = 0;

  bool operator==(const HeaderCursor&) const = default;
};

// Tab or Down, Shift-Tab or Up: the next or previous field, from its first
// digit; nothing past the overlay number or before the signature.
void NextHeaderField(HeaderCursor& cursor);
void PreviousHeaderField(HeaderCursor& cursor);

// Left and Right, inside the field.
void PreviousHeaderDigit(HeaderCursor& cursor);
void NextHeaderDigit(HeaderCursor& cursor);

enum class DigitEntry : std::uint8_t {
  kNotDigit,   // the key is no hexadecimal digit: nothing changed
  kTaken,      // the digit replaced the one under the cursor, which moved on
  kFieldDone,  // the field's last digit was typed: the editor moves to the next field
};

// A typed character: a hexadecimal digit in either case replaces the digit
// under the cursor.
DigitEntry TypeHeaderDigit(ExeHeader& header, HeaderCursor& cursor, char key);

// Undo (F3): the field under the cursor gets its value from the copy made
// when editing began; the editor then moves to the next field.
void UndoHeaderField(ExeHeader& header, const ExeHeader& original, const HeaderCursor& cursor);

// The cursor's place inside the window's content area.
HeaderPlace CursorPlace(const HeaderCursor& cursor);

}  // namespace vorn::exehdr

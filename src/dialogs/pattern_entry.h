// The pattern entry window ("[FindEdit]"): the search pattern, and for
// Replace also the replacement, typed into two linked fields that show the
// same bytes, as characters (ASCII) and as hexadecimal digits (Hex). The
// window also sets the search direction (F2) and area (F4). Everything it
// edits lives in the search record, and stays there when the entry is
// cancelled.
//
//   [F2:Forward /F4:Full ]            <- the top border of the window
//   ASCII:ab░░░░░░░░░░░░░░░░░░
//
//     Hex:61 62 ░░░░░░░░░░░░░░░░ ...  (60 cells)
#pragma once

#include <cstdint>
#include <span>

#include "search/search_state.h"

namespace vorn {

class Console;

// The F7 "Asm" key: assembles one instruction into the pattern. The
// assembler supplies it; an entry opened without one beeps on F7.
class PatternAssembler {
 public:
  virtual ~PatternAssembler() = default;
  // A pattern entry has opened: nothing has been assembled into it yet.
  virtual void EntryOpened() = 0;
  // Assembles one instruction at address (the cursor's index in the
  // pattern, so that a relative jump is encoded as if the pattern began at
  // offset 0) into out and returns the number of bytes it took, 0 when
  // nothing was assembled. offered holds the pattern's bytes from the cursor
  // on (none at the end), for the assembler's default line.
  virtual int Assemble(Console& console, std::span<const std::uint8_t> offered, std::uint32_t address,
                       std::span<std::uint8_t, kMaxPatternLength> out) = 0;
  // The assembled bytes went into the pattern.
  virtual void Assembled() = 0;
};

// What the views pass for the F7 "Asm" key until an assembler is wired in.
inline constexpr PatternAssembler* kNoPatternAssembler = nullptr;

// A byte buffer of the search record and its length there.
struct PatternBuffer {
  std::span<std::uint8_t> bytes;  // the capacity: kMaxPatternLength bytes are edited
  std::int16_t& length;
};

// The search pattern's entry window; returns the accepted length (1..20), or
// 0 when cancelled or empty. The folded pattern is rebuilt either way.
int EnterSearchPattern(Console& console, SearchState& search, PatternAssembler* assembler);

// The 7-row window with the pattern above a " Replace " line and the
// replacement below; returns the replacement's accepted length, or 0 when
// either entry was cancelled or left empty.
int EnterReplacePatterns(Console& console, SearchState& search, PatternAssembler* assembler);

// Edits buffer with its ASCII field at (row, column) and its Hex field two
// rows lower; the direction and area words are drawn title_distance rows
// above the ASCII field. The field that is active is search.exact_match's
// (false: ASCII). Returns the length on Enter, 0 on Esc.
int EditPattern(Console& console, SearchState& search, PatternAssembler* assembler, int row, int column,
                PatternBuffer buffer, int title_distance);

enum class FieldColors : std::uint8_t {
  kActiveField,  // the active field as an input field, the other as the window
  kPlain,        // both as the window (the replacement while the pattern is edited)
};

// Both fields of length bytes: characters (a zero byte as a blank) over 20
// cells and digit pairs over 60, the rest of each in light shade.
void DrawPatternFields(Console& console, int row, int column, std::span<const std::uint8_t> bytes, int length,
                       bool hex_active, FieldColors colors);

}  // namespace vorn

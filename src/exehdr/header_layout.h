// What the header window shows: 13 lines of 28 characters, the labels with
// the values written over their blank ends, and where each value stands.
#pragma once

#include <array>
#include <string_view>

#include "exehdr/exe_header.h"

namespace vorn::exehdr {

inline constexpr int kHeaderRows = 13;
inline constexpr int kHeaderColumns = 28;
inline constexpr int kFieldDigits = 4;
inline constexpr int kEntryPointDigits = 8;

// "SS:SP" and "CS:IP" have a ":" in column 23, between the two values.
inline constexpr std::array<std::string_view, kHeaderRows> kHeaderLabels{
    "Signature",
    "Bytes on last page",
    "Pages in file",
    "Relocations",
    "Paragraphs in header",
    "Minimum memory",
    "Maximum memory",
    "SS:SP                  :",
    "Checksum",
    "CS:IP                  :",
    "Relocation table adress",
    "Overlay number",
    ">Entry point",
};
static_assert(kHeaderLabels[7][23] == ':' && kHeaderLabels[9][23] == ':');

struct HeaderPlace {
  int row;
  int column;
};

// Where each field's four digits start, by field (screen order: SP at
// column 24 and SS at 19 on row 7, IP at 24 and CS at 19 on row 9).
inline constexpr std::array<HeaderPlace, kHeaderFieldCount> kFieldPlaces{{
    // clang-format off
    {0, 24}, {1, 24}, {2, 24}, {3, 24}, {4, 24}, {5, 24}, {6, 24},
    {7, 24}, {7, 19}, {8, 24}, {9, 24}, {9, 19}, {10, 24}, {11, 24},
    // clang-format on
}};

inline constexpr HeaderPlace kEntryPointPlace{12, 20};

using HeaderLine = std::array<char, kHeaderColumns>;

// The 13 lines: labels padded with blanks, every field as four upper-case
// hexadecimal digits and the entry point as eight.
std::array<HeaderLine, kHeaderRows> HeaderLines(const ExeHeader& header);

// Whether a value differs from the copy made when editing began (the window
// shows those in the changed-value colour).
bool FieldChanged(const ExeHeader& header, const ExeHeader& original, HeaderField field);
bool EntryPointChanged(const ExeHeader& header, const ExeHeader& original);

}  // namespace vorn::exehdr

#include "views/code_addresses.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "base/hex_text.h"

namespace vorn {
namespace {

constexpr int kTargetDigits = 8;
constexpr char kOutsideMark = '*';
constexpr int kMarkerDashes = 10;  // "----------" before " (c)"
constexpr int kMarkerLength = 14;  // "---------- (c)"
constexpr std::size_t kNameRoom = 20;

char* At(disasm::InstructionLine& line, int column) { return line.chars.data() + column; }

void PutTarget(disasm::InstructionLine& line, std::uint32_t value) {
  HexValueToText(value, At(line, disasm::kOperandColumn), kTargetDigits / 2);
}

// Whether the digits at the operand column are the decoder's target: a near
// branch, not a far pointer.
bool ShowsTarget(disasm::InstructionLine& line, std::uint32_t shown) {
  char digits[kTargetDigits];
  HexValueToText(shown, digits, kTargetDigits / 2);
  return std::memcmp(digits, At(line, disasm::kOperandColumn), kTargetDigits) == 0;
}

void Unrecord(disasm::InstructionLine& line, disasm::ReferenceList& references) {
  references.count = static_cast<std::uint16_t>(references.count - 1);
  references.targets[references.count] = disasm::kNoTarget;
  std::fill_n(At(line, disasm::kMarkerColumn), kMarkerLength, '\0');
}

// Writes text from column on, at most room characters and never past the line.
void PutText(disasm::InstructionLine& line, int column, const std::string& text, std::size_t room) {
  const std::size_t fits = std::min({text.size(), room, static_cast<std::size_t>(disasm::kLineLength - 1 - column)});
  std::copy_n(text.begin(), fits, At(line, column));
}

// The name of the branch's target over the marker's dashes, or where the
// marker would stand.
void PutTargetName(disasm::InstructionLine& line, const std::string& name, bool marked) {
  PutText(line, disasm::kMarkerColumn, name, marked ? kMarkerDashes : kNameRoom);
}

// "<name>" two cells behind the last character of the line.
void PutPlaceName(disasm::InstructionLine& line, const std::string& name) {
  int end = disasm::kLineLength - 1;
  while (end > disasm::kOperandColumn && line.chars[static_cast<std::size_t>(end - 1)] == '\0') --end;
  PutText(line, end + 2, "<" + name + ">", kNameRoom + 2);
}

bool IsHexDigit(char c) { return HexDigitValue(c) >= 0; }

// An absolute 32-bit address as the decoder writes it: "[0", eight digits, "]".
constexpr int kAbsoluteLength = kTargetDigits + 3;

bool AbsoluteAt(const disasm::InstructionLine& line, int column) {
  if (column + kAbsoluteLength >= disasm::kLineLength || line.chars[static_cast<std::size_t>(column)] != '[' ||
      line.chars[static_cast<std::size_t>(column + 1)] != '0') {
    return false;
  }
  for (int i = 2; i < kTargetDigits + 2; ++i) {
    if (!IsHexDigit(line.chars[static_cast<std::size_t>(column + i)])) return false;
  }
  return line.chars[static_cast<std::size_t>(column + kAbsoluteLength - 1)] == ']';
}

std::uint32_t DigitsValue(const disasm::InstructionLine& line, int column) {
  std::uint32_t value = 0;
  for (int i = 0; i < kTargetDigits; ++i) {
    value = value << 4 | static_cast<std::uint32_t>(HexDigitValue(line.chars[static_cast<std::size_t>(column + i)]));
  }
  return value;
}

// Makes room for one character at column: the text behind it moves right.
void OpenCell(disasm::InstructionLine& line, int column) {
  char* at = At(line, column);
  std::memmove(at + 1, at, static_cast<std::size_t>(disasm::kLineLength - 2 - column));
}

// An absolute memory operand ("[00804A000]") is an address: it shows the
// file offset that holds it, or the address and a mark when none does.
void MapAbsoluteOperands(disasm::InstructionLine& line, const exehdr::ExeImage& image, std::uint32_t base) {
  for (int column = disasm::kOperandColumn; column < disasm::kMarkerColumn; ++column) {
    if (!AbsoluteAt(line, column)) continue;
    const std::uint32_t address = DigitsValue(line, column + 2);
    if (const std::optional<std::uint64_t> offset = exehdr::FileOffsetOf(image.map, address)) {
      HexValueToText(static_cast<std::uint32_t>(*offset) + base, At(line, column + 2), kTargetDigits / 2);
    } else {
      OpenCell(line, column + kAbsoluteLength);
      line.chars[static_cast<std::size_t>(column + kAbsoluteLength)] = kOutsideMark;
    }
    column += kAbsoluteLength - 1;
  }
}

}  // namespace

bool MapsCode(const exehdr::ExeImage& image, const disasm::DecoderState& decoder) {
  return image.mapped && decoder.default_size == 32;
}

std::uint32_t MappedTarget(const exehdr::ExeImage& image, std::uint32_t offset, std::uint32_t decoded) {
  const exehdr::MappedTarget mapped = exehdr::MapBranchTarget(image, offset, decoded);
  switch (mapped.kind) {
    case exehdr::TargetKind::kAsDecoded: return decoded;
    case exehdr::TargetKind::kOffset: return static_cast<std::uint32_t>(mapped.value);
    case exehdr::TargetKind::kOutside: return disasm::kNoTarget;
  }
  return decoded;
}

void MapCodeLine(disasm::InstructionLine& line, const exehdr::ExeImage& image, std::uint32_t offset,
                 std::uint32_t file_length, std::int32_t base_offset, const CodeLineBranch& branch,
                 disasm::ReferenceList* references) {
  const auto base = static_cast<std::uint32_t>(base_offset);
  if (branch.target != disasm::kNoTarget && ShowsTarget(line, branch.target + base)) {
    const bool recorded = references != nullptr && references->count > branch.count_before;
    const exehdr::MappedTarget mapped = exehdr::MapBranchTarget(image, offset, branch.target);
    std::uint32_t lands = branch.target;
    if (mapped.kind == exehdr::TargetKind::kOutside) {
      PutTarget(line, static_cast<std::uint32_t>(mapped.value));
      line.chars[disasm::kOperandColumn + kTargetDigits] = kOutsideMark;
      if (recorded) Unrecord(line, *references);
      lands = disasm::kNoTarget;
    } else if (mapped.kind == exehdr::TargetKind::kOffset) {
      lands = static_cast<std::uint32_t>(mapped.value);
      PutTarget(line, lands + base);
      if (recorded) {
        references->targets[references->count - 1u] = lands;
      } else if (references != nullptr) {
        disasm::RecordReference(line, lands, file_length, references);
      }
    }
    const bool marked = references != nullptr && references->count > branch.count_before;
    if (lands != disasm::kNoTarget) {
      if (const std::string* name = exehdr::NameAt(image, lands)) PutTargetName(line, *name, marked);
    }
  }
  if (branch.target == disasm::kNoTarget) MapAbsoluteOperands(line, image, base);
  if (const std::string* name = exehdr::NameAt(image, offset)) PutPlaceName(line, *name);
}

}  // namespace vorn

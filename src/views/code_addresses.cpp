#include "views/code_addresses.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "base/hex_text.h"

namespace vorn {
namespace {

constexpr int kTargetDigits = 8;
constexpr char kOutsideMark = '*';
constexpr std::string_view kMarkerDashes = "---------- (";  // the marker's start: dashes, " (c)"
constexpr int kMarkerLength = 14;                           // "---------- (c)"
constexpr std::size_t kDashCount = 10;
constexpr std::size_t kNameRoom = 20;
constexpr std::string_view kRelative = "rip=";  // a memory operand relative to the next instruction

char* At(disasm::InstructionLine& line, int column) { return line.chars.data() + column; }

bool DigitsAt(const disasm::InstructionLine& line, int column, std::uint32_t shown) {
  char digits[kTargetDigits];
  HexValueToText(shown, digits, kTargetDigits / 2);
  return std::memcmp(digits, line.chars.data() + column, kTargetDigits) == 0;
}

// Where the decoder wrote the target: at the operand column for a near
// branch (not a far pointer), behind "rip=" for an operand relative to the
// next instruction; -1 when neither shows it.
int TargetColumn(const disasm::InstructionLine& line, std::uint32_t shown) {
  if (DigitsAt(line, disasm::kOperandColumn, shown)) return disasm::kOperandColumn;
  const std::string_view text(line.chars.data(), line.chars.size());
  const std::size_t relative = text.find(kRelative, disasm::kOperandColumn);
  if (relative == std::string_view::npos || relative + kRelative.size() + kTargetDigits > text.size()) return -1;
  const int column = static_cast<int>(relative + kRelative.size());
  return DigitsAt(line, column, shown) ? column : -1;
}

// The column of the line's marker, or -1.
int MarkerColumn(const disasm::InstructionLine& line) {
  const std::string_view text(line.chars.data(), line.chars.size());
  const std::size_t at = text.find(kMarkerDashes, disasm::kOperandColumn);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The column behind the line's last character.
int TextEnd(const disasm::InstructionLine& line) {
  int end = disasm::kLineLength - 1;
  while (end > disasm::kOperandColumn && line.chars[static_cast<std::size_t>(end - 1)] == '\0') --end;
  return end;
}

void Unrecord(disasm::InstructionLine& line, disasm::ReferenceList& references) {
  references.count = static_cast<std::uint16_t>(references.count - 1);
  references.targets[references.count] = disasm::kNoTarget;
  if (const int marker = MarkerColumn(line); marker >= 0) std::fill_n(At(line, marker), kMarkerLength, '\0');
}

// Makes room for count characters at column: the text behind it moves right.
void OpenCells(disasm::InstructionLine& line, int column, int count) {
  char* at = At(line, column);
  std::memmove(at + count, at, static_cast<std::size_t>(disasm::kLineLength - 1 - count - column));
}

// Writes text from column on, at most room characters and never past the line.
void PutText(disasm::InstructionLine& line, int column, std::string_view text, std::size_t room) {
  if (column >= disasm::kLineLength - 1) return;
  const std::size_t fits = std::min({text.size(), room, static_cast<std::size_t>(disasm::kLineLength - 1 - column)});
  std::copy_n(text.begin(), fits, At(line, column));
}

// An address the file holds no byte for, in place of the target's digits:
// eight digits, or sixteen when it needs them, and the mark.
void PutOutside(disasm::InstructionLine& line, int column, std::uint64_t address) {
  std::string text(address > 0xFFFFFFFF ? 16 : 8, '0');
  for (std::size_t i = text.size(); i-- > 0; address >>= 4) text[i] = kHexDigits[address & 0xF];
  text.push_back(kOutsideMark);
  OpenCells(line, column + kTargetDigits, static_cast<int>(text.size()) - kTargetDigits);
  PutText(line, column, text, text.size());
}

// The name of the branch's target over the marker's dashes, or two cells
// behind the operands (at the marker's column at the least).
void PutTargetName(disasm::InstructionLine& line, const std::string& name) {
  if (const int marker = MarkerColumn(line); marker >= 0) {
    PutText(line, marker, name, kDashCount);
    return;
  }
  PutText(line, std::max(disasm::kMarkerColumn, TextEnd(line) + 2), name, kNameRoom);
}

// "<name>" two cells behind the last character of the line.
void PutPlaceName(disasm::InstructionLine& line, const std::string& name) {
  PutText(line, TextEnd(line) + 2, "<" + name + ">", kNameRoom + 2);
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

// An absolute memory operand ("[00804A000]") is an address: it shows the
// file offset that holds it, or the address and a mark when none does.
void MapAbsoluteOperands(disasm::InstructionLine& line, const exehdr::ExeImage& image, std::uint32_t base) {
  for (int column = disasm::kOperandColumn; column < disasm::kMarkerColumn; ++column) {
    if (!AbsoluteAt(line, column)) continue;
    const std::uint32_t address = DigitsValue(line, column + 2);
    if (const std::optional<std::uint64_t> offset = exehdr::FileOffsetOf(image.map, address)) {
      HexValueToText(static_cast<std::uint32_t>(*offset) + base, At(line, column + 2), kTargetDigits / 2);
    } else {
      OpenCells(line, column + kAbsoluteLength, 1);
      line.chars[static_cast<std::size_t>(column + kAbsoluteLength)] = kOutsideMark;
    }
    column += kAbsoluteLength - 1;
  }
}

}  // namespace

bool MapsCode(const exehdr::ExeImage& image, const disasm::DecoderState& decoder) {
  return image.mapped && decoder.default_size != 16;
}

std::uint32_t MappedTarget(const exehdr::ExeImage& image, std::uint32_t offset, std::uint32_t decoded,
                           std::uint16_t code_size) {
  const exehdr::MappedTarget mapped = exehdr::MapBranchTarget(image, offset, decoded, code_size);
  switch (mapped.kind) {
    case exehdr::TargetKind::kAsDecoded: return decoded;
    case exehdr::TargetKind::kOffset: return static_cast<std::uint32_t>(mapped.value);
    case exehdr::TargetKind::kOutside: return disasm::kNoTarget;
  }
  return decoded;
}

void MapCodeLine(disasm::InstructionLine& line, const exehdr::ExeImage& image, std::uint32_t offset,
                 std::uint32_t file_length, std::int32_t base_offset, const CodeLineBranch& branch,
                 disasm::ReferenceList* references, std::uint16_t code_size) {
  const auto base = static_cast<std::uint32_t>(base_offset);
  const int column = branch.target != disasm::kNoTarget ? TargetColumn(line, branch.target + base) : -1;
  if (column >= 0) {
    const bool recorded = references != nullptr && references->count > branch.count_before;
    const exehdr::MappedTarget mapped = exehdr::MapBranchTarget(image, offset, branch.target, code_size);
    std::uint32_t lands = branch.target;
    if (mapped.kind == exehdr::TargetKind::kOutside) {
      if (recorded) Unrecord(line, *references);
      PutOutside(line, column, mapped.value);
      lands = disasm::kNoTarget;
    } else if (mapped.kind == exehdr::TargetKind::kOffset) {
      lands = static_cast<std::uint32_t>(mapped.value);
      HexValueToText(lands + base, At(line, column), kTargetDigits / 2);
      if (recorded) {
        references->targets[references->count - 1u] = lands;
      } else if (references != nullptr) {
        disasm::RecordReferenceAt(line, lands, file_length, references,
                                  std::max(disasm::kMarkerColumn, TextEnd(line) + 2));
      }
    }
    if (lands != disasm::kNoTarget) {
      if (const std::string* name = exehdr::NameAt(image, lands)) PutTargetName(line, *name);
    }
  }
  if (branch.target == disasm::kNoTarget) MapAbsoluteOperands(line, image, base);
  if (const std::string* name = exehdr::NameAt(image, offset)) PutPlaceName(line, *name);
}

}  // namespace vorn

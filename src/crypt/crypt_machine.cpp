#include "crypt/crypt_machine.h"

#include <algorithm>
#include <utility>

#include "base/little_endian.h"

namespace vorn::crypt {
namespace {

using Registers = std::array<std::uint16_t, kCryptRegisterCount>;

// Register numbers come from compiled or checked records; the masks keep a
// stray number inside the eight registers all the same.
std::uint16_t ReadRegister(const Registers& registers, CryptWidth width, std::uint8_t number) {
  if (width == CryptWidth::kWord) return registers[number & 7];
  // Byte numbers 0..3 are the low halves of AX, CX, DX and BX, and 4..7 their high halves. Number
  // 5 gives 5 & 3 = 1 with bit 2 set, so it is CH: with CX = 1234 hex it reads 12.
  const std::uint16_t word = registers[number & 3];
  return (number & 4) != 0 ? word >> 8 : word & 0xFF;
}

void WriteRegister(Registers& registers, CryptWidth width, std::uint8_t number, std::uint16_t value) {
  if (width == CryptWidth::kWord) {
    registers[number & 7] = value;
    return;
  }
  std::uint16_t& word = registers[number & 3];
  const std::uint8_t byte = static_cast<std::uint8_t>(value);
  // The other half of the word is kept: writing AB to CH when CX is 1234 hex leaves AB34.
  word = (number & 4) != 0 ? static_cast<std::uint16_t>((word & 0x00FF) | byte << 8)
                           : static_cast<std::uint16_t>((word & 0xFF00) | byte);
}

std::uint16_t Mask(CryptWidth width) { return width == CryptWidth::kWord ? 0xFFFF : 0xFF; }
int Bits(CryptWidth width) { return width == CryptWidth::kWord ? 16 : 8; }

std::uint16_t Rotate(std::uint16_t value, unsigned count, CryptWidth width, bool left) {
  const int bits = Bits(width);
  // The count wraps at the width, which a mask can do because 8 and 16 are powers of two. Rotating
  // the byte 81 hex left by 9 shifts by 1: 102 | 1 = 103, masked to 03.
  const unsigned shift = count & static_cast<unsigned>(bits - 1);
  if (shift == 0) return value;
  const unsigned v = value & Mask(width);
  const unsigned right = static_cast<unsigned>(bits) - shift;
  const unsigned rotated = left ? (v << shift | v >> right) : (v >> shift | v << right);
  return static_cast<std::uint16_t>(rotated & Mask(width));
}

// mul: AX := AL * r (byte), DX:AX := AX * r (word), unsigned.
void Multiply(Registers& registers, const CryptRecord& record) {
  // The factor is read before AX or DX is written, since it may be part of either. The largest
  // products, FF * FF = FE01 and FFFF * FFFF = FFFE0001, fit their destinations.
  const std::uint32_t factor = ReadRegister(registers, record.width, record.first);
  if (record.width == CryptWidth::kByte) {
    registers[kAx] = static_cast<std::uint16_t>((registers[kAx] & 0xFF) * factor);
    return;
  }
  const std::uint32_t product = registers[kAx] * factor;
  registers[kAx] = static_cast<std::uint16_t>(product);
  registers[kDx] = static_cast<std::uint16_t>(product >> 16);
}

// div: AL := AX / r, AH := remainder (byte); AX := DX:AX / r, DX := remainder
// (word); unsigned. Nothing changes on an error.
CryptStepResult Divide(Registers& registers, const CryptRecord& record) {
  const std::uint32_t divisor = ReadRegister(registers, record.width, record.first);
  if (divisor == 0) return CryptStepResult::kDivideByZero;
  const bool word = record.width == CryptWidth::kWord;
  const std::uint32_t dividend =
      word ? static_cast<std::uint32_t>(registers[kDx]) << 16 | registers[kAx] : registers[kAx];
  const std::uint32_t quotient = dividend / divisor;
  const std::uint32_t remainder = dividend % divisor;
  // The quotient must fit AL or AX. In byte form AX = 1234 hex divided by 2 is 91A, an overflow;
  // AX = 100 divided by 7 gives quotient 14 and remainder 2, so AX becomes 020E hex. The remainder
  // needs no test, being smaller than the divisor.
  if (quotient > Mask(record.width)) return CryptStepResult::kDivideOverflow;
  if (word) {
    registers[kAx] = static_cast<std::uint16_t>(quotient);
    registers[kDx] = static_cast<std::uint16_t>(remainder);
  } else {
    registers[kAx] = static_cast<std::uint16_t>(remainder << 8 | quotient);
  }
  return CryptStepResult::kDone;
}

// One record other than loop; flags do not exist, results wrap.
CryptStepResult Execute(Registers& registers, const CryptRecord& record) {
  const CryptWidth width = record.width;
  const std::uint16_t first = ReadRegister(registers, width, record.first);
  const std::uint16_t second =
      record.form == CryptForm::kRegisterRegister ? ReadRegister(registers, width, record.second) : record.value;
  const auto put = [&](unsigned value) {
    WriteRegister(registers, width, record.first, static_cast<std::uint16_t>(value & Mask(width)));
  };
  switch (record.operation) {
    case CryptOperation::kMov: put(second); break;
    case CryptOperation::kXor: put(first ^ second); break;
    case CryptOperation::kAdd: put(first + second); break;
    case CryptOperation::kSub: put(first - second + 0x10000u); break;
    case CryptOperation::kRol: put(Rotate(first, second, width, true)); break;
    case CryptOperation::kRor: put(Rotate(first, second, width, false)); break;
    case CryptOperation::kNeg: put(0x10000u - first); break;
    case CryptOperation::kXchg:
      put(ReadRegister(registers, width, record.second));
      WriteRegister(registers, width, record.second, first);
      break;
    case CryptOperation::kMul: Multiply(registers, record); break;
    case CryptOperation::kDiv: return Divide(registers, record);
    case CryptOperation::kEmpty:
    case CryptOperation::kLoop: break;
  }
  return CryptStepResult::kDone;
}

void StoreUnit(const CryptProgram& program, std::span<std::uint8_t> unit) {
  if (program.width == CryptWidth::kWord) {
    Put16(unit, 0, program.registers[kAx]);
  } else {
    unit[0] = static_cast<std::uint8_t>(program.registers[kAx]);
  }
}

}  // namespace

CryptStepResult CryptStep(CryptProgram& program, std::span<std::uint8_t> unit) {
  const bool word = program.width == CryptWidth::kWord;
  if (unit.size() < static_cast<std::size_t>(program.width)) return CryptStepResult::kDone;
  Registers& registers = program.registers;
  registers[kAx] = word ? Get16(unit, 0) : static_cast<std::uint16_t>((registers[kAx] & 0xFF00) | unit[0]);
  // Every line moves the resume line on by one, so the walk ends at the
  // latest when it reaches the line count. A resume line at or past the line
  // count (a loop to a line that is gone, an edited program) runs the closing
  // loop, so no record past the program is ever read.
  const int line_count = std::clamp(program.line_count, 0, kCryptLineCount);
  for (;;) {
    const int line = program.resume_line;
    if (line < 0 || line >= line_count) {
      program.resume_line = 0;
      StoreUnit(program, unit);
      return CryptStepResult::kDone;
    }
    const CryptRecord& record = program.records[static_cast<std::size_t>(line)];
    if (record.operation == CryptOperation::kLoop) {
      program.resume_line = record.value - 1;
      StoreUnit(program, unit);
      return CryptStepResult::kDone;
    }
    const CryptStepResult result = Execute(registers, record);
    if (result != CryptStepResult::kDone) return result;
    program.resume_line = line + 1;
  }
}

CryptRunResult CryptRun(CryptProgram& program, std::span<std::uint8_t> copy, std::uint32_t index, std::uint32_t valid) {
  if (program.line_count <= 0) return {CryptRunStatus::kEmptyProgram, 0};
  const std::uint64_t width = static_cast<std::uint64_t>(program.width);
  const std::uint64_t end = std::min<std::uint64_t>(valid, copy.size());
  const bool forward = program.direction == CryptDirection::kForward;
  // In either direction only a unit wholly inside the file's bytes: a word on
  // the last byte would take in a byte from past the end of the file, and
  // storing it would throw the file's byte away.
  if (index + width > end) return {CryptRunStatus::kOutside, 0};

  switch (CryptStep(program, copy.subspan(index, static_cast<std::size_t>(width)))) {
    case CryptStepResult::kDivideByZero: return {CryptRunStatus::kDivideByZero, 0};
    case CryptStepResult::kDivideOverflow: return {CryptRunStatus::kDivideOverflow, 0};
    case CryptStepResult::kDone: break;
  }
  const int step = static_cast<int>(width);
  if (forward) return {CryptRunStatus::kDone, index + width < end ? step : 0};
  return {CryptRunStatus::kDone, index >= width ? -step : 0};
}

CryptRunResult CryptWalk(CryptProgram& program, CryptWalkEnd& walk_end, std::span<std::uint8_t> copy,
                         std::uint32_t frame, std::uint32_t index, std::uint32_t valid) {
  const auto unit_bytes = [&](CryptWidth width) {
    const std::size_t size = static_cast<std::size_t>(width);
    std::array<std::uint8_t, 2> bytes{};
    if (index < copy.size() && size <= copy.size() - index) std::copy_n(copy.begin() + index, size, bytes.begin());
    return bytes;
  };
  const std::uint64_t offset = static_cast<std::uint64_t>(frame) + index;
  if (walk_end.reached && walk_end.offset == offset && walk_end.width == program.width &&
      walk_end.bytes == unit_bytes(program.width)) {
    return {CryptRunStatus::kWalkEnded, 0};
  }
  const CryptRunResult run = CryptRun(program, copy, index, valid);
  if (run.status != CryptRunStatus::kDone) return run;
  walk_end = {};
  if (run.step == 0) {
    walk_end = {true, static_cast<std::uint32_t>(offset), program.width, unit_bytes(program.width)};
  }
  return run;
}

std::string_view CryptRunMessage(CryptRunStatus status) {
  switch (status) {
    case CryptRunStatus::kDivideByZero: return "Divide by 0";
    case CryptRunStatus::kDivideOverflow: return "Divide overflow";
    // The other results, an empty program or a position outside included, give an empty message.
    default: return {};
  }
}

}  // namespace vorn::crypt

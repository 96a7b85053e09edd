#include "crypt/crypt_file.h"

#include <algorithm>
#include <optional>

#include "base/byte_sum.h"
#include "base/little_endian.h"

namespace vorn::crypt {
namespace {

// Offsets inside the 408-byte body.
constexpr std::size_t kWidthAt = 0;
constexpr std::size_t kDirectionAt = 2;
constexpr std::size_t kResumeLineAt = 4;
constexpr std::size_t kCursorLineAt = 6;
constexpr std::size_t kLineCountAt = 8;
constexpr std::size_t kRegistersAt = 10;
constexpr std::size_t kRecordsAt = 26;
constexpr std::size_t kRecordSize = 6;
constexpr std::size_t kTextsAt = 134;
constexpr std::size_t kCheckByteAt = 406;
// These asserts chain the tables end to end: 10 + 2 * 8 = 26, 26 + 6 * 18 = 134, 134 + 16 * 17 =
// 406, 406 + 2 = 408. Changing a count or an offset alone stops the build instead of shifting the
// format.
static_assert(kRegistersAt + 2 * kCryptRegisterCount == kRecordsAt);
static_assert(kRecordsAt + kRecordSize * kCryptRecordCount == kTextsAt);
static_assert(kTextsAt + kCryptTextSize * kCryptLineCount == kCheckByteAt);
static_assert(kCheckByteAt + 2 == kCryptBodySize);

constexpr std::uint16_t kBackwardWord = 0xFFFF;  // -1

using Body = std::span<const std::uint8_t, kCryptBodySize>;

// The width travels in bit 0 of the operation byte: code 16 is written as 16 for bytes and 17 for
// words. This relies on even operation codes, since ReadRecord separates the two again with a
// mask.
std::uint8_t OperationByte(const CryptRecord& record) {
  const int word = record.width == CryptWidth::kWord ? 1 : 0;
  return static_cast<std::uint8_t>(static_cast<int>(record.operation) + word);
}

void WriteRecord(const CryptRecord& record, std::span<std::uint8_t> bytes) {
  Put16(bytes, 0, record.value);
  bytes[2] = OperationByte(record);
  bytes[3] = static_cast<std::uint8_t>(record.form);
  bytes[4] = record.first;
  bytes[5] = record.second;
}

// The operation bytes a compiled line can hold: empty, loop, and the byte and
// word forms of xchg .. ror.
bool IsOperationByte(std::uint8_t byte) { return byte == 0 || byte == 2 || (byte >= 16 && byte <= 35); }

bool IsRegister(std::uint8_t number) { return number <= 7; }

// The fields an operation reads are checked; the others mean nothing to it
// (the form of a neg, the register of a loop) and are taken as they are.
bool UsedFieldsValid(const CryptRecord& record, int line_count) {
  switch (record.operation) {
    case CryptOperation::kEmpty: return true;
    case CryptOperation::kLoop: return record.value >= 1 && record.value <= line_count;
    case CryptOperation::kNeg:
    case CryptOperation::kMul:
    case CryptOperation::kDiv: return IsRegister(record.first);
    case CryptOperation::kXchg: return IsRegister(record.first) && IsRegister(record.second);
    case CryptOperation::kMov:
    case CryptOperation::kXor:
    case CryptOperation::kAdd:
    case CryptOperation::kSub:
    case CryptOperation::kRol:
    case CryptOperation::kRor:
      if (record.form == CryptForm::kRegisterImmediate) return IsRegister(record.first);
      return record.form == CryptForm::kRegisterRegister && IsRegister(record.first) && IsRegister(record.second);
  }
  return false;
}

// A record as the file holds it, every byte kept, so that storing it again
// gives the same bytes.
CryptRecord ReadRecord(std::span<const std::uint8_t> bytes) {
  CryptRecord record;
  record.value = Get16(bytes, 0);
  record.operation = static_cast<CryptOperation>(bytes[2] & 0xFE);
  record.width = (bytes[2] & 1) != 0 ? CryptWidth::kWord : CryptWidth::kByte;
  record.form = static_cast<CryptForm>(bytes[3]);
  record.first = bytes[4];
  record.second = bytes[5];
  return record;
}

// Only the program's own lines are ever run: they hold known operations whose
// fields are in range and loops to a line of the program. The records after
// them (the closing loop's place, lines deleted or never written) are not
// run and are overwritten before a line there is used, so nothing in them
// is checked.
bool ReadRecords(Body body, CryptProgram& program) {
  for (int i = 0; i < kCryptRecordCount; ++i) {
    const auto bytes = body.subspan(kRecordsAt + kRecordSize * i, kRecordSize);
    const CryptRecord record = ReadRecord(bytes);
    if (i < program.line_count && (!IsOperationByte(bytes[2]) || !UsedFieldsValid(record, program.line_count))) {
      return false;
    }
    program.records[static_cast<std::size_t>(i)] = record;
  }
  return true;
}

bool ReadTexts(Body body, CryptProgram& program) {
  for (int i = 0; i < kCryptLineCount; ++i) {
    const auto text = body.subspan(kTextsAt + kCryptTextSize * i, kCryptTextSize);
    const auto end = std::find(text.begin(), text.end(), 0);
    // Sixteen bytes without a zero are refused, so an accepted text has at most 15 characters.
    if (end == text.end()) return false;
    // What follows the terminator is not part of the text.
    SetLineText(program.texts[static_cast<std::size_t>(i)],
                {reinterpret_cast<const char*>(text.data()), static_cast<std::size_t>(end - text.begin())});
  }
  return true;
}

bool ReadSettings(Body body, CryptProgram& program) {
  const std::uint16_t width = Get16(body, kWidthAt);
  const std::uint16_t direction = Get16(body, kDirectionAt);
  const int line_count = Get16(body, kLineCountAt);
  const int resume_line = Get16(body, kResumeLineAt);
  const int cursor_line = Get16(body, kCursorLineAt);
  if (width != 1 && width != 2) return false;
  if (direction != 1 && direction != kBackwardWord) return false;
  // The line count bounds the two line fields: with 5 lines the resume line may be 0..4 and the
  // cursor 0..5; with 17 both end at 16; with none both must be 0. Registers need no check, as any
  // word is a valid value.
  if (line_count > kCryptLineCount) return false;
  if (resume_line > std::max(line_count, 1) - 1) return false;
  if (cursor_line > std::min(line_count, kCryptLineCount - 1)) return false;
  program.width = width == 1 ? CryptWidth::kByte : CryptWidth::kWord;
  program.direction = direction == 1 ? CryptDirection::kForward : CryptDirection::kBackward;
  program.line_count = line_count;
  program.resume_line = resume_line;
  program.cursor_line = cursor_line;
  for (int i = 0; i < kCryptRegisterCount; ++i) {
    program.registers[static_cast<std::size_t>(i)] = Get16(body, kRegistersAt + 2 * i);
  }
  return true;
}

}  // namespace

void WriteCryptBody(const CryptProgram& program, std::span<std::uint8_t, kCryptBodySize> body) {
  std::fill(body.begin(), body.end(), 0);
  Put16(body, kWidthAt, static_cast<std::uint16_t>(program.width));
  Put16(body, kDirectionAt, program.direction == CryptDirection::kForward ? std::uint16_t{1} : kBackwardWord);
  Put16(body, kResumeLineAt, static_cast<std::uint16_t>(program.resume_line));
  Put16(body, kCursorLineAt, static_cast<std::uint16_t>(program.cursor_line));
  Put16(body, kLineCountAt, static_cast<std::uint16_t>(program.line_count));
  for (int i = 0; i < kCryptRegisterCount; ++i) {
    Put16(body, kRegistersAt + 2 * i, program.registers[static_cast<std::size_t>(i)]);
  }
  for (int i = 0; i < kCryptRecordCount; ++i) {
    WriteRecord(program.records[static_cast<std::size_t>(i)], body.subspan(kRecordsAt + kRecordSize * i, kRecordSize));
  }
  for (int i = 0; i < kCryptLineCount; ++i) {
    const CryptText& text = program.texts[static_cast<std::size_t>(i)];
    std::copy(text.begin(), text.end(), body.begin() + static_cast<std::ptrdiff_t>(kTextsAt + kCryptTextSize * i));
  }
  // The texts' last byte is their terminator whatever the memory holds.
  for (int i = 0; i < kCryptLineCount; ++i) body[kTextsAt + kCryptTextSize * i + kCryptTextLength] = 0;
  body[kCheckByteAt] = CheckByteFor(body);
}

CryptFileBytes BuildCryptFile(const CryptProgram& program) {
  CryptFileBytes file{};
  std::copy(kCryptSignature.begin(), kCryptSignature.end(), file.begin());
  WriteCryptBody(program, std::span<std::uint8_t, kCryptBodySize>(file.data() + kCryptSignatureSize, kCryptBodySize));
  return file;
}

CryptReadResult ReadCryptFile(std::span<const std::uint8_t> file, CryptProgram& program) {
  // The length test must come first: the signature comparison and the body view below read from
  // the file without bounds checks of their own.
  if (file.size() < kCryptFileSize) return CryptReadResult::kInvalidData;
  if (!std::equal(kCryptSignature.begin(), kCryptSignature.end(), file.begin())) {
    return CryptReadResult::kInvalidData;
  }
  const Body body(file.data() + kCryptSignatureSize, kCryptBodySize);
  // The sum includes the check byte itself. If the other bytes add up to 34 hex modulo 256, the
  // check byte is CC and the total wraps to 0.
  if (ByteSum(body) != 0) return CryptReadResult::kInvalidData;
  CryptProgram loaded;
  if (!ReadSettings(body, loaded) || !ReadRecords(body, loaded) || !ReadTexts(body, loaded)) {
    return CryptReadResult::kInvalidData;
  }
  program = loaded;
  return CryptReadResult::kLoaded;
}

}  // namespace vorn::crypt

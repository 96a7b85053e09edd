// Field by field, in the record's order; the offsets are the layout's.
#include "search/search_state_record.h"

#include <algorithm>
#include <cstring>

#include "base/little_endian.h"

namespace vorn {
namespace {

// Four 4-byte fields, then seven of 2 bytes, the switches included, put the first buffer at 4 * 4
// + 7 * 2 = 30.
constexpr std::size_t kReferenceTarget = 0;
constexpr std::size_t kTextFound = 4;
constexpr std::size_t kReferenceFound = 8;
constexpr std::size_t kFoundOffset = 12;
constexpr std::size_t kPatternLength = 16;
constexpr std::size_t kTextFoundLength = 18;
constexpr std::size_t kReplaceLength = 20;
constexpr std::size_t kBackward = 22;
constexpr std::size_t kBlockOnly = 24;
constexpr std::size_t kExactMatch = 26;
constexpr std::size_t kFoundColumn = 28;
constexpr std::size_t kPattern = 30;
constexpr std::size_t kFoldedPattern = kPattern + kPatternBufferSize;
constexpr std::size_t kReplacement = kFoldedPattern + kPatternBufferSize;
constexpr std::size_t kTextPattern = kReplacement + kPatternBufferSize;
// A changed buffer size moves the offsets behind it, so the build stops here rather than misread
// existing records: 30 + 3 * 21 = 93, and 93 + 65 = 158.
static_assert(kTextPattern == 93 && kTextPattern + kTextPatternBufferSize == kSearchStateRecordSize);

// How each switch is stored: the editor toggles backward and exact_match by
// a bitwise NOT of 0, and block_only by flipping bit 0.
constexpr std::uint16_t kNotSwitch = 0xFFFF;
constexpr std::uint16_t kBitSwitch = 0x0001;

// N comes from the array's type, so the whole buffer is copied and at must have N bytes behind it;
// nothing checks that here, the static_assert on the layout covers it.
template <std::size_t N, class Byte>
void PutBytes(std::uint8_t* at, const std::array<Byte, N>& bytes) {
  std::memcpy(at, bytes.data(), N);
}

template <std::size_t N, class Byte>
void GetBytes(const std::uint8_t* at, std::array<Byte, N>& bytes) {
  std::memcpy(bytes.data(), at, N);
}

std::uint16_t SwitchValue(bool on, std::uint16_t stored_on) { return on ? stored_on : 0; }

// The switch's state, or false in ok when the value is not one the program stores.
bool ReadSwitch(std::span<const std::uint8_t> record, std::size_t at, std::uint16_t stored_on, bool& ok) {
  const std::uint16_t value = Get16(record, at);
  // ok is only ever cleared, so one flag can gather several switches if the caller sets it to true
  // first. With stored_on 0xFFFF, a value of 1 clears ok and still returns true.
  if (value != 0 && value != stored_on) ok = false;
  return value != 0;
}

// The lower bound matters because the lengths are signed: a stored 0xFFFF arrives as -1.
bool LengthInRange(std::int16_t length) { return length >= 0 && length <= kMaxPatternLength; }

}  // namespace

void WriteSearchState(const SearchState& state, std::span<std::uint8_t, kSearchStateRecordSize> record) {
  std::uint8_t* at = record.data();
  Put32(record, kReferenceTarget, state.reference_target);
  Put32(record, kTextFound, state.text_found);
  Put32(record, kReferenceFound, state.reference_found);
  Put32(record, kFoundOffset, state.found_offset);
  Put16(record, kPatternLength, static_cast<std::uint16_t>(state.pattern_length));
  Put16(record, kTextFoundLength, static_cast<std::uint16_t>(state.text_found_length));
  Put16(record, kReplaceLength, static_cast<std::uint16_t>(state.replace_length));
  Put16(record, kBackward, SwitchValue(state.backward, kNotSwitch));
  Put16(record, kBlockOnly, SwitchValue(state.block_only, kBitSwitch));
  Put16(record, kExactMatch, SwitchValue(state.exact_match, kNotSwitch));
  Put16(record, kFoundColumn, static_cast<std::uint16_t>(state.found_column));
  PutBytes(at + kPattern, state.pattern);
  PutBytes(at + kFoldedPattern, state.folded_pattern);
  PutBytes(at + kReplacement, state.replacement);
  PutBytes(at + kTextPattern, state.text_pattern);
}

SearchStateStatus ReadSearchState(std::span<const std::uint8_t, kSearchStateRecordSize> record, SearchState& state) {
  const std::uint8_t* at = record.data();
  SearchState read;
  read.reference_target = Get32(record, kReferenceTarget);
  read.text_found = Get32(record, kTextFound);
  read.reference_found = Get32(record, kReferenceFound);
  read.found_offset = Get32(record, kFoundOffset);
  read.pattern_length = static_cast<std::int16_t>(Get16(record, kPatternLength));
  read.text_found_length = static_cast<std::int16_t>(Get16(record, kTextFoundLength));
  read.replace_length = static_cast<std::int16_t>(Get16(record, kReplaceLength));
  bool switches_ok = true;
  read.backward = ReadSwitch(record, kBackward, kNotSwitch, switches_ok);
  read.block_only = ReadSwitch(record, kBlockOnly, kBitSwitch, switches_ok);
  read.exact_match = ReadSwitch(record, kExactMatch, kNotSwitch, switches_ok);
  read.found_column = static_cast<std::int16_t>(Get16(record, kFoundColumn));
  GetBytes(at + kPattern, read.pattern);
  GetBytes(at + kFoldedPattern, read.folded_pattern);
  GetBytes(at + kReplacement, read.replacement);
  GetBytes(at + kTextPattern, read.text_pattern);

  if (!LengthInRange(read.pattern_length)) return SearchStateStatus::kPatternLength;
  if (!LengthInRange(read.replace_length)) return SearchStateStatus::kReplaceLength;
  if (!switches_ok) return SearchStateStatus::kFlag;
  const auto& text = read.text_pattern;
  if (std::find(text.begin(), text.end(), '\0') == text.end()) {
    return SearchStateStatus::kTextPatternNoEnd;
  }
  state = read;
  return SearchStateStatus::kOk;
}

}  // namespace vorn

// The 158-byte record: its exact bytes, the round trip, and the records the
// reader refuses.
#include "search/search_state_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>

#include "search/search_state.h"

namespace vorn {
namespace {

using Record = std::array<std::uint8_t, kSearchStateRecordSize>;

// reference_target and found_offset hold four different bytes each, so a wrong byte order can't
// pass unseen. KnownRecord spells out the same values by hand; a change to one needs the same
// change in the other.
SearchState KnownState() {
  SearchState state;
  state.reference_target = 0x11223344;
  state.text_found = 0xFFFFFFFF;
  state.reference_found = 0x00000102;
  state.found_offset = 0xA1B2C3D4;
  state.pattern_length = 3;
  state.text_found_length = 5;
  state.replace_length = 20;
  state.backward = true;
  state.block_only = true;
  state.exact_match = false;
  state.found_column = -1;
  state.pattern[0] = 'a';
  state.pattern[1] = 0xA0;
  state.pattern[2] = 'c';
  state.pattern[20] = 0x77;  // the spare byte is kept as it is
  // Has to come after the pattern bytes are set, as folded_pattern is worked out from them: 'a',
  // 0xA0, 'c' give 'A', 0x80, 'C'.
  FoldPattern(state, 3);
  state.replacement.fill(0x90);
  // Ten bytes are the nine characters and their terminator, which lands at index 9.
  std::memcpy(state.text_pattern.data(), "mov ax,bx", 10);
  state.text_pattern[64] = 'z';  // behind the terminator, kept too
  return state;
}

// The bytes of KnownState, written out by hand from the layout.
Record KnownRecord() {
  // Zeroed first, so every byte not set below is expected to be zero in the written record, such
  // as the rest of folded_pattern.
  Record r{};
  const std::uint8_t head[] = {
      0x44, 0x33, 0x22, 0x11,  // 0 reference_target
      0xFF, 0xFF, 0xFF, 0xFF,  // 4 text_found
      0x02, 0x01, 0x00, 0x00,  // 8 reference_found
      0xD4, 0xC3, 0xB2, 0xA1,  // 12 found_offset
      0x03, 0x00,              // 16 pattern_length
      0x05, 0x00,              // 18 text_found_length
      0x14, 0x00,              // 20 replace_length
      0xFF, 0xFF,              // 22 backward
      0x01, 0x00,              // 24 block_only
      0x00, 0x00,              // 26 exact_match
      0xFF, 0xFF,              // 28 found_column
  };
  std::memcpy(r.data(), head, sizeof head);
  // The byte arrays follow the 30 bytes of head. pattern has 21 bytes from 30, so its index 20 is
  // r[50]; folded_pattern starts at 51, replacement at 72, and the 65 bytes of text_pattern run
  // from 93 to 157, the last byte of the record.
  r[30] = 'a', r[31] = 0xA0, r[32] = 'c', r[50] = 0x77;  // pattern
  r[51] = 'A', r[52] = 0x80, r[53] = 'C';                // folded_pattern
  std::memset(&r[72], 0x90, 21);                         // replacement
  std::memcpy(&r[93], "mov ax,bx", 10);                  // text_pattern
  r[157] = 'z';
  return r;
}

TEST(SearchStateRecord, WritesTheLayoutByteForByte) {
  Record record;
  // Filled with a value that KnownRecord doesn't contain, so a byte the writer leaves out fails
  // the comparison, even one that should be zero.
  record.fill(0xEE);
  WriteSearchState(KnownState(), record);
  EXPECT_EQ(record, KnownRecord());
}

TEST(SearchStateRecord, ReadsTheLayoutBack) {
  SearchState read;
  ASSERT_EQ(ReadSearchState(KnownRecord(), read), SearchStateStatus::kOk);
  const SearchState known = KnownState();
  EXPECT_EQ(read.reference_target, known.reference_target);
  EXPECT_EQ(read.text_found, known.text_found);
  EXPECT_EQ(read.reference_found, known.reference_found);
  EXPECT_EQ(read.found_offset, known.found_offset);
  EXPECT_EQ(read.pattern_length, 3);
  EXPECT_EQ(read.text_found_length, 5);
  EXPECT_EQ(read.replace_length, 20);
  EXPECT_TRUE(read.backward);
  EXPECT_TRUE(read.block_only);
  EXPECT_FALSE(read.exact_match);
  // Stored as FF FF, so this holds only if the 16 bits are read back with their sign and not as
  // 65535.
  EXPECT_EQ(read.found_column, -1);
  EXPECT_EQ(read.pattern, known.pattern);
  EXPECT_EQ(read.folded_pattern, known.folded_pattern);
  EXPECT_EQ(read.replacement, known.replacement);
  EXPECT_EQ(read.text_pattern, known.text_pattern);
}

// Random sound records come back as the same bytes: nothing is lost
// between the file and memory, so the save file's check sum still holds.
TEST(SearchStateRecord, SoundRecordsSurviveARoundTrip) {
  // The fixed seed gives the same records on each run, so a reported round number can be
  // reproduced.
  std::mt19937 random(11);
  for (int round = 0; round < 500; ++round) {
    Record record;
    for (auto& byte : record) byte = static_cast<std::uint8_t>(random());
    // The fields the reader checks are now overwritten with values it accepts; the others stay
    // random. Here the remainder gives 0 to 20 and the high byte is cleared, so the length is
    // within its limit.
    record[16] = static_cast<std::uint8_t>(random() % 21), record[17] = 0;
    record[20] = static_cast<std::uint8_t>(random() % 21), record[21] = 0;
    // Both bytes get the same value, which makes the flag 0 or 0xFFFF. block_only, at 24, differs:
    // it is 0 or 1.
    record[22] = record[23] = random() % 2 ? 0xFF : 0;
    record[24] = random() % 2, record[25] = 0;
    record[26] = record[27] = random() % 2 ? 0xFF : 0;
    // Puts a terminator somewhere in 93 to 157, as random bytes may contain none. The random bytes
    // behind it stay and have to survive the round trip too.
    record[93 + random() % 65] = 0;
    SearchState state;
    ASSERT_EQ(ReadSearchState(record, state), SearchStateStatus::kOk) << "round " << round;
    Record again;
    WriteSearchState(state, again);
    ASSERT_EQ(again, record) << "round " << round;
  }
}

// One value the reader must refuse. line is the row's own source line, so that a failure message
// points at the row and not at the shared loop.
struct BadField {
  int line;
  std::size_t offset;
  std::uint16_t value;  // stored little-endian at offset
  SearchStateStatus status;
};

// Each row spoils a single field of a record that is otherwise accepted, so the status can only
// come from that field. 21 is one past the longest length, and 0x8000 has a low byte of zero, so a
// check of the low byte alone would let it through.
constexpr BadField kBadFields[] = {
    {__LINE__, 16, 21, SearchStateStatus::kPatternLength},
    {__LINE__, 16, 0xFFFF, SearchStateStatus::kPatternLength},  // -1
    {__LINE__, 16, 0x8000, SearchStateStatus::kPatternLength},
    {__LINE__, 20, 21, SearchStateStatus::kReplaceLength},
    {__LINE__, 20, 0xFFFE, SearchStateStatus::kReplaceLength},
    {__LINE__, 22, 0x0001, SearchStateStatus::kFlag},  // backward is 0 or FFFF
    {__LINE__, 22, 0x00FF, SearchStateStatus::kFlag},
    {__LINE__, 24, 0xFFFF, SearchStateStatus::kFlag},  // block_only is 0 or 1
    {__LINE__, 24, 0x0002, SearchStateStatus::kFlag},
    {__LINE__, 26, 0x0001, SearchStateStatus::kFlag},  // exact_match is 0 or FFFF
    {__LINE__, 26, 0xFF00, SearchStateStatus::kFlag},
};

TEST(SearchStateRecord, RefusesValuesTheProgramNeverStores) {
  for (const BadField& bad : kBadFields) {
    Record record = KnownRecord();
    record[bad.offset] = static_cast<std::uint8_t>(bad.value);
    record[bad.offset + 1] = static_cast<std::uint8_t>(bad.value >> 8);
    SearchState state;
    // A marker that differs from the 0xA1B2C3D4 in the record: if the reader stored fields before
    // it had checked them all, the marker would be gone.
    state.found_offset = 1234;
    EXPECT_EQ(ReadSearchState(record, state), bad.status) << __FILE__ << ":" << bad.line;
    EXPECT_EQ(state.found_offset, 1234u) << __FILE__ << ":" << bad.line << " changed the state";
  }
}

TEST(SearchStateRecord, TakesTheLengthsAtTheirLimits) {
  Record record = KnownRecord();
  // The high bytes at 17 and 21 are already zero in KnownRecord, so setting the low byte sets the
  // whole length.
  record[16] = 0, record[20] = 0;
  SearchState state;
  EXPECT_EQ(ReadSearchState(record, state), SearchStateStatus::kOk);
  record[16] = 20, record[20] = 20;
  EXPECT_EQ(ReadSearchState(record, state), SearchStateStatus::kOk);
}

TEST(SearchStateRecord, RefusesATextPatternWithoutTerminator) {
  Record record = KnownRecord();
  // Covers the whole field, including the terminator at 102 and the zeros after it, so no end is
  // left to find.
  std::memset(&record[93], 'x', 65);
  SearchState state;
  EXPECT_EQ(ReadSearchState(record, state), SearchStateStatus::kTextPatternNoEnd);
  record[157] = 0;  // the last byte may hold it
  EXPECT_EQ(ReadSearchState(record, state), SearchStateStatus::kOk);
}

TEST(FoldPattern, FoldsTheGivenLengthOnly) {
  SearchState state;
  const std::uint8_t bytes[] = {'a', 'Z', 0xA5, 0xE3, 0xF1, '{', 'q'};
  std::memcpy(state.pattern.data(), bytes, sizeof bytes);
  // Marks the first place past the length given. If the fold went one byte too far, 'q' would turn
  // this into 'Q'.
  state.folded_pattern[6] = 0x55;
  FoldPattern(state, 6);
  // 'Z' and '{' sit at the edges of the letters and stay as they are. Above ASCII the distance
  // varies: 0xA5 drops by 0x20 but 0xE3 by 0x50, and 0xF1 doesn't change.
  const std::uint8_t folded[] = {'A', 'Z', 0x85, 0x93, 0xF1, '{', 0x55};
  EXPECT_EQ(std::memcmp(state.folded_pattern.data(), folded, sizeof folded), 0);
  FoldPattern(state, 100);  // taken as 20: the buffer is never overrun
  EXPECT_EQ(state.folded_pattern[6], 'Q');
  EXPECT_EQ(state.folded_pattern[20], 0);
}

}  // namespace
}  // namespace vorn

// The save-state file's bytes: the writer against a file made by a second,
// independent description of the layout (tools/make_save_state.py), the
// round trip, and every field the reader refuses.
#include "persist/save_state_file.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "read_file.h"
#include "support/case_table.h"

namespace vorn {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The record tools/make_save_state.py writes into data/sample.sav.
SavedState Sample() {
  SavedState s;
  s.file_name = "dir/Program.EXE";
  s.block_file_name = "blocks.bin";
  s.base_table = {0, 0x10, -0x100, 0, 0, 0, 0x7FFFFFFF, 0x100};
  s.base_offset = -0x100;
  s.base_index = 2;
  s.line_end_length = 1;
  s.line_feed_kind = 2;
  s.default_size = 32;
  s.other_size = 16;
  s.current_bookmark = {-1, 3, 0};
  for (auto [view, slot] : {std::pair{1, 3}, {2, 0}, {0, 7}}) {
    const std::uint32_t frame =
        0x1000u * static_cast<std::uint32_t>(view + 1) + static_cast<std::uint32_t>(slot) * 0x10;
    s.bookmarks[static_cast<std::size_t>(view)][static_cast<std::size_t>(slot)] = {
        frame, frame + 5, static_cast<std::uint16_t>(40 + slot)};
  }
  s.wrap = 'Y';
  s.tabs = 'N';
  s.view_mode = 3;
  s.block_state = 2;
  s.top = 0x6000;
  s.bottom = 0x12000;
  s.frame = 0x8010;
  s.second_line = 0x8020;
  s.page_end = 0x8180;
  s.current_offset = 0x8055;
  s.block_top = 0x8000;
  s.block_bottom = 0x80FF;
  SearchState& search = s.search;
  search.reference_target = 0x1234;
  search.text_found = 0xFFFFFFFF;
  search.reference_found = 0x777;
  search.found_offset = 0x8050;
  search.pattern_length = 5;
  search.text_found_length = 3;
  search.replace_length = 2;
  search.backward = true;
  search.block_only = true;
  search.exact_match = false;
  search.found_column = -1;
  const auto put = [](auto& buffer, std::string_view text) { std::copy(text.begin(), text.end(), buffer.begin()); };
  put(search.pattern, "hello");
  put(search.folded_pattern, "HELLO");
  put(search.replacement, "HI");
  put(search.text_pattern, "mov ax,?");
  return s;
}

Bytes SampleFile() {
  const std::string file = testing::TestFile("sample.sav");
  return Bytes(file.begin(), file.end());
}

Bytes Built(const SavedState& state) {
  const SaveStateBytes bytes = BuildSaveState(state);
  return Bytes(bytes.begin(), bytes.end());
}

// The check byte made right again after a change: the sum is no protection
// against a forged file, so every field must be checked on its own.
void Forge(Bytes& bytes) {
  constexpr std::size_t kCheckByteAt = 16 + 511;
  bytes[kCheckByteAt] = 0;
  const unsigned sum = std::accumulate(bytes.begin() + 16, bytes.begin() + 1014, 0u);
  bytes[kCheckByteAt] = static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
}

void Put(Bytes& bytes, std::size_t at, int width, std::uint32_t value) {
  for (int i = 0; i < width; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST(SaveStateFile, TheWriterMakesTheIndependentlyDescribedFile) {
  const Bytes expected = SampleFile();
  ASSERT_EQ(expected.size(), kSaveStateFileSize);
  const Bytes built = Built(Sample());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(built[i], expected[i]) << "first difference at file offset " << i;
  }
  // The 998 bytes behind the signature sum to 0; the signature is not counted.
  EXPECT_EQ(std::accumulate(built.begin() + 16, built.end(), 0u) & 0xFF, 0u);
}

TEST(SaveStateFile, ReadingTheFileGivesEveryFieldBack) {
  SavedState read;
  ASSERT_EQ(ReadSaveState(SampleFile(), read), SaveStateStatus::kOk);
  const SavedState want = Sample();
  EXPECT_EQ(read.file_name, want.file_name);
  EXPECT_EQ(read.block_file_name, want.block_file_name);
  EXPECT_EQ(read.base_table, want.base_table);
  EXPECT_EQ(read.base_offset, -0x100);
  EXPECT_EQ(read.base_index, 2);
  EXPECT_EQ(read.line_feed_kind, 2);
  EXPECT_EQ(read.default_size, 32);
  EXPECT_EQ(read.current_bookmark, want.current_bookmark);
  EXPECT_EQ(read.bookmarks, want.bookmarks);
  EXPECT_EQ(read.wrap, 'Y');
  EXPECT_EQ(read.tabs, 'N');
  EXPECT_EQ(read.view_mode, 3);
  EXPECT_EQ(read.block_state, 2);
  EXPECT_EQ(read.frame, 0x8010u);
  EXPECT_EQ(read.current_offset, 0x8055u);
  EXPECT_EQ(read.block_bottom, 0x80FFu);
  EXPECT_EQ(read.search.found_offset, 0x8050u);
  EXPECT_EQ(read.search.pattern_length, 5);
  EXPECT_TRUE(read.search.backward);
  EXPECT_EQ(std::string(read.search.text_pattern.data()), "mov ax,?");
  // Written again, the same bytes.
  EXPECT_EQ(Built(read), SampleFile());
}

TEST(SaveStateFile, TheFoldedPatternIsRebuiltFromThePattern) {
  Bytes bytes = SampleFile();
  constexpr std::size_t kFoldedAt = 856 + 51;
  Put(bytes, kFoldedAt, 4, 0x78787878);  // "xxxx": not what "hell" folds to
  Forge(bytes);
  SavedState read;
  ASSERT_EQ(ReadSaveState(bytes, read), SaveStateStatus::kOk);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(read.search.folded_pattern.data()), 5), "HELLO");
}

TEST(SaveStateFile, LengthsAroundTheFileSize) {
  SavedState read;
  const Bytes file = SampleFile();
  EXPECT_EQ(ReadSaveState(Bytes(file.begin(), file.end() - 1), read), SaveStateStatus::kShort);
  EXPECT_EQ(ReadSaveState(Bytes(), read), SaveStateStatus::kShort);
  Bytes longer = file;
  longer.insert(longer.end(), {1, 2, 3});
  EXPECT_EQ(ReadSaveState(longer, read), SaveStateStatus::kOk);  // bytes behind the first 1,014 are ignored
}

TEST(SaveStateFile, AChangedByteIsRefusedByTheSum) {
  // Every byte of the three blocks counts, the check byte too; the sum is
  // all the reader needs for a change it can't tell from a field's range.
  const Bytes file = SampleFile();
  for (std::size_t at : {16u, 527u, 600u, 823u, 824u, 900u, 1013u}) {
    Bytes changed = file;
    changed[at] ^= 0x01;
    SavedState read;
    EXPECT_EQ(ReadSaveState(changed, read), SaveStateStatus::kCheckSum) << "offset " << at;
  }
}

struct Refusal {
  int line;
  std::size_t at;  // file offset
  int width;       // bytes
  std::uint32_t value;
  SaveStateStatus want;
};

// Changes with the check byte forged to match. Offsets are the file's: the
// state block starts at 16, the search record at 856.
constexpr Refusal kRefusals[] = {
    {__LINE__, 0, 1, 'v', SaveStateStatus::kSignature},
    {__LINE__, 14, 1, 0x04, SaveStateStatus::kSignature},
    {__LINE__, 16, 1, 0, SaveStateStatus::kFileName},  // empty name
    {__LINE__, 16 + 548, 2, 8, SaveStateStatus::kBaseIndex},
    {__LINE__, 16 + 548, 2, 0xFFFF, SaveStateStatus::kBaseIndex},
    {__LINE__, 16 + 550, 2, 2, SaveStateStatus::kLineEnd},  // LF is one byte long
    {__LINE__, 16 + 552, 2, 4, SaveStateStatus::kLineEnd},
    {__LINE__, 16 + 552, 2, 0, SaveStateStatus::kLineEnd},    // CR/LF with the length of 1
    {__LINE__, 16 + 554, 2, 16, SaveStateStatus::kCodeSize},  // 16 and 16
    {__LINE__, 16 + 554, 2, 64, SaveStateStatus::kCodeSize},
    {__LINE__, 16 + 556, 2, 0, SaveStateStatus::kCodeSize},
    {__LINE__, 16 + 558, 2, 8, SaveStateStatus::kBookmark},
    {__LINE__, 16 + 562, 2, 0xFFFE, SaveStateStatus::kBookmark},  // -2
    {__LINE__, 16 + 804, 1, 'y', SaveStateStatus::kTextFlag},
    {__LINE__, 16 + 805, 1, 0, SaveStateStatus::kTextFlag},
    {__LINE__, 16 + 806, 1, 0, SaveStateStatus::kViewMode},
    {__LINE__, 16 + 806, 1, 4, SaveStateStatus::kViewMode},
    {__LINE__, 16 + 807, 1, 3, SaveStateStatus::kBlock},
    {__LINE__, 824 + 28, 4, 0x7FFF, SaveStateStatus::kBlock},    // a marked block's bottom below its top
    {__LINE__, 856 + 16, 2, 21, SaveStateStatus::kSearchState},  // pattern length
    {__LINE__, 856 + 16, 2, 500, SaveStateStatus::kSearchState},
    {__LINE__, 856 + 20, 2, 0xFFFF, SaveStateStatus::kSearchState},  // replacement length -1
    {__LINE__, 856 + 22, 2, 1, SaveStateStatus::kSearchState},       // backward neither 0 nor -1
    {__LINE__, 856 + 26, 2, 0x8000, SaveStateStatus::kSearchState},  // exact match
};

TEST(SaveStateFile, OutOfRangeFieldsAreRefusedWhateverTheSum) {
  test::ForEachRow(__FILE__, kRefusals, [](const Refusal& row) {
    Bytes bytes = SampleFile();
    Put(bytes, row.at, row.width, row.value);
    Forge(bytes);
    SavedState read = Sample();
    read.file_name = "untouched";
    EXPECT_EQ(ReadSaveState(bytes, read), row.want);
    EXPECT_EQ(read.file_name, "untouched");  // nothing taken from a refused file
  });
}

// 64-bit code is kept as the sizes 64 and 32, a pair files of 16- and
// 32-bit code never hold; 64 with 16 is refused above.
TEST(SaveStateFile, SixtyFourBitCodeIsKeptAsSixtyFourAndThirtyTwo) {
  Bytes bytes = SampleFile();
  Put(bytes, 16 + 554, 2, 64);
  Put(bytes, 16 + 556, 2, 32);
  Forge(bytes);
  SavedState read;
  ASSERT_EQ(ReadSaveState(bytes, read), SaveStateStatus::kOk);
  EXPECT_EQ(read.default_size, 64);
  EXPECT_EQ(read.other_size, 32);
}

TEST(SaveStateFile, NamesWithoutTheirTerminator) {
  Bytes bytes = SampleFile();
  std::fill(bytes.begin() + 16, bytes.begin() + 16 + 256, 'a');
  Forge(bytes);
  SavedState read;
  EXPECT_EQ(ReadSaveState(bytes, read), SaveStateStatus::kFileName);

  bytes = SampleFile();
  std::fill(bytes.begin() + 16 + 256, bytes.begin() + 16 + 511, 'b');
  Forge(bytes);
  EXPECT_EQ(ReadSaveState(bytes, read), SaveStateStatus::kBlockFileName);

  // The text pattern of the search record: 65 bytes, none of them zero.
  bytes = SampleFile();
  std::fill(bytes.begin() + 856 + 93, bytes.end(), 'c');
  Forge(bytes);
  EXPECT_EQ(ReadSaveState(bytes, read), SaveStateStatus::kSearchState);
}

TEST(SaveStateFile, BoundaryValuesThatAreAccepted) {
  SavedState s = Sample();
  s.base_index = 7;
  s.current_bookmark = {7, -1, 0};
  s.line_feed_kind = 0;
  s.line_end_length = 2;
  s.block_state = 1;  // while marking, the bottom follows the cursor and may lie before the top
  s.block_top = 0x9000;
  s.block_bottom = 0x10;
  s.file_name = std::string(kMaxSavedFileName, 'n');
  s.block_file_name = std::string(kMaxSavedBlockFileName, 'b');
  s.search.pattern_length = 20;
  ASSERT_TRUE(SaveStateNamesFit(s));
  SavedState read;
  ASSERT_EQ(ReadSaveState(Built(s), read), SaveStateStatus::kOk);
  EXPECT_EQ(read.file_name, s.file_name);
  EXPECT_EQ(read.block_file_name, s.block_file_name);
  EXPECT_EQ(read.current_bookmark, s.current_bookmark);
  EXPECT_EQ(read.block_bottom, 0x10u);
}

// A marked block of one byte has its bottom on its top.
TEST(SaveStateFile, AOneByteMarkedBlockRoundTrips) {
  SavedState s = Sample();
  s.block_state = 2;
  for (const std::uint32_t at : {0u, 0x8000u, 0xFFFFFFFEu}) {
    s.block_top = at;
    s.block_bottom = at;
    SavedState read;
    ASSERT_EQ(ReadSaveState(Built(s), read), SaveStateStatus::kOk) << at;
    EXPECT_EQ(read.block_state, 2) << at;
    EXPECT_EQ(read.block_top, at);
    EXPECT_EQ(read.block_bottom, at);
    EXPECT_EQ(Built(read), Built(s)) << at;
  }
}

TEST(SaveStateFile, NamesThatDoNotFitTheirFields) {
  SavedState s = Sample();
  s.file_name = std::string(kMaxSavedFileName + 1, 'n');
  EXPECT_FALSE(SaveStateNamesFit(s));
  s.file_name = "";
  EXPECT_FALSE(SaveStateNamesFit(s));
  s = Sample();
  s.block_file_name = std::string(kMaxSavedBlockFileName + 1, 'b');
  EXPECT_FALSE(SaveStateNamesFit(s));
  s.block_file_name = std::string("a\0b", 3);
  EXPECT_FALSE(SaveStateNamesFit(s));
}

}  // namespace
}  // namespace vorn

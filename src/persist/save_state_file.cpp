// Field by field, in the file's order; the offsets are the layout's.
#include "persist/save_state_file.h"

#include <algorithm>
#include <cstring>

#include "base/byte_sum.h"
#include "base/little_endian.h"
#include "search/search_state_record.h"

namespace vorn {
namespace {

// The length is given because a view built from the literal alone would end at the first zero
// byte, after "VornSave".
constexpr std::string_view kSignature{"VornSave\0\0\0\0\0\0\x05\x02", kSaveStateSignatureSize};
static_assert(kSignature.size() == 16 && kSignature[15] == '\x02');

// Where the three checked blocks start in the file.
constexpr std::size_t kStateBlockAt = kSaveStateSignatureSize;
// Each block starts where the one before it ends: 16 + 808 = 824, then 824 + 32 = 856, and the 158
// bytes of the search record end at 1,014.
constexpr std::size_t kPositionBlockAt = kStateBlockAt + kStateBlockSize;
constexpr std::size_t kSearchBlockAt = kPositionBlockAt + kPositionBlockSize;
static_assert(kPositionBlockAt == 824 && kSearchBlockAt == 856);
static_assert(kSearchBlockAt + kSearchStateRecordSize == kSaveStateFileSize);

// The state block, relative to its start.
constexpr std::size_t kFileName = 0;
constexpr std::size_t kFileNameField = 256;
constexpr std::size_t kBlockFileName = 256;
// One byte shorter than the field before it, which leaves byte 511 for the check byte: 256 + 255 =
// 511.
constexpr std::size_t kBlockFileNameField = 255;
constexpr std::size_t kCheckByte = 511;
constexpr std::size_t kBaseTable = 512;
constexpr std::size_t kBaseOffset = 544;
constexpr std::size_t kBaseIndex = 548;
constexpr std::size_t kLineEndLength = 550;
constexpr std::size_t kLineFeedKind = 552;
constexpr std::size_t kDefaultSize = 554;
constexpr std::size_t kOtherSize = 556;
constexpr std::size_t kCurrentBookmark = 558;
constexpr std::size_t kBookmarks = 564;
// Packed without padding: frame 4, offset 4, scroll column 2. The fields are therefore stored one
// at a time, not as a copied SavedBookmark.
constexpr std::size_t kBookmarkSize = 10;
constexpr std::size_t kWrap = 804;
constexpr std::size_t kTabs = 805;
constexpr std::size_t kViewMode = 806;
constexpr std::size_t kBlockState = 807;
// These checks tie each field's end to the next one's start, so a changed size or count stops the
// build instead of shifting the layout. For the bookmarks: 564 + 10 x 8 x 3 = 804, where wrap
// begins.
static_assert(kFileName + kFileNameField == kBlockFileName);
static_assert(kBlockFileName + kBlockFileNameField == kCheckByte);
static_assert(kBaseTable + 4 * kSavedBaseEntries == kBaseOffset);
static_assert(kCurrentBookmark + 2 * kSavedViews == kBookmarks);
static_assert(kBookmarks + kBookmarkSize * kSavedBookmarkSlots * kSavedViews == kWrap);
static_assert(kBlockState + 1 == kStateBlockSize);
static_assert(kFileNameField - 1 == kMaxSavedFileName && kBlockFileNameField - 1 == kMaxSavedBlockFileName);

constexpr int kMaxBaseIndex = kSavedBaseEntries - 1;
constexpr int kLineFeedKinds = 4;
constexpr std::uint8_t kMaxViewMode = 3;
constexpr std::uint8_t kMaxBlockState = 2;
constexpr std::uint8_t kMarked = 2;

using Bytes = std::span<std::uint8_t>;
using ConstBytes = std::span<const std::uint8_t>;

// A zero byte inside a name would be taken for the terminator by GetName, and the name would come
// back cut short.
bool FitsField(const std::string& name, std::size_t longest) {
  return name.size() <= longest && name.find('\0') == std::string::npos;
}

// The name and zero bytes up to the end of its field.
void PutName(Bytes field, const std::string& name) {
  // One byte is held back for the terminator: a name of 300 bytes in the 256-byte field keeps its
  // first 255.
  const std::size_t count = std::min(name.size(), field.size() - 1);
  std::fill(field.begin(), field.end(), 0);
  std::memcpy(field.data(), name.data(), count);
}

// The text before the terminator; false when the field has none.
bool GetName(ConstBytes field, std::string& name) {
  const auto end = std::find(field.begin(), field.end(), 0);
  // A field without a zero byte is refused, so a name never runs on into the bytes of the next
  // field. What follows the first zero byte is ignored.
  if (end == field.end()) return false;
  name.assign(field.begin(), end);
  return true;
}

// Slots run within a view, views one after another. View 2, slot 3 lies at 564 + 10 x (2 x 8 + 3)
// = 754; view and slot must be in range, as nothing is checked here.
std::size_t BookmarkAt(int view, int slot) {
  return kBookmarks + kBookmarkSize * static_cast<std::size_t>(view * kSavedBookmarkSlots + slot);
}

// Must store the same fields at the same offsets as GetStateBlock reads; a field changed in one
// has to be changed in the other.
void PutStateBlock(Bytes block, const SavedState& state) {
  PutName(block.subspan(kFileName, kFileNameField), state.file_name);
  PutName(block.subspan(kBlockFileName, kBlockFileNameField), state.block_file_name);
  // Only a placeholder: the real value depends on all three blocks, so BuildSaveState sets it once
  // they are filled.
  block[kCheckByte] = 0;
  for (std::size_t i = 0; i < state.base_table.size(); ++i) {
    // The cast keeps the bit pattern, so -1 is stored as FFFFFFFFh and GetStateBlock turns it back
    // into -1.
    Put32(block, kBaseTable + 4 * i, static_cast<std::uint32_t>(state.base_table[i]));
  }
  Put32(block, kBaseOffset, static_cast<std::uint32_t>(state.base_offset));
  Put16(block, kBaseIndex, state.base_index);
  Put16(block, kLineEndLength, state.line_end_length);
  Put16(block, kLineFeedKind, state.line_feed_kind);
  Put16(block, kDefaultSize, state.default_size);
  Put16(block, kOtherSize, state.other_size);
  for (int view = 0; view < kSavedViews; ++view) {
    const auto v = static_cast<std::size_t>(view);
    Put16(block, kCurrentBookmark + 2 * v, static_cast<std::uint16_t>(state.current_bookmark[v]));
    for (int slot = 0; slot < kSavedBookmarkSlots; ++slot) {
      const SavedBookmark& mark = state.bookmarks[v][static_cast<std::size_t>(slot)];
      const std::size_t at = BookmarkAt(view, slot);
      Put32(block, at, mark.frame);
      Put32(block, at + 4, mark.current_offset);
      Put16(block, at + 8, mark.scroll_column);
    }
  }
  block[kWrap] = static_cast<std::uint8_t>(state.wrap);
  block[kTabs] = static_cast<std::uint8_t>(state.tabs);
  block[kViewMode] = state.view_mode;
  block[kBlockState] = state.block_state;
}

// Takes the numbers as they stand, without judging them; CheckFields does that afterwards. The two
// names aren't read here because reading them can fail, and each has its own status.
void GetStateBlock(ConstBytes block, SavedState& state) {
  for (std::size_t i = 0; i < state.base_table.size(); ++i) {
    state.base_table[i] = static_cast<std::int32_t>(Get32(block, kBaseTable + 4 * i));
  }
  state.base_offset = static_cast<std::int32_t>(Get32(block, kBaseOffset));
  state.base_index = Get16(block, kBaseIndex);
  state.line_end_length = Get16(block, kLineEndLength);
  state.line_feed_kind = Get16(block, kLineFeedKind);
  state.default_size = Get16(block, kDefaultSize);
  state.other_size = Get16(block, kOtherSize);
  for (int view = 0; view < kSavedViews; ++view) {
    const auto v = static_cast<std::size_t>(view);
    // Read as signed, so that FFFFh becomes -1, the one value below the slot numbers that
    // CheckFields lets through.
    state.current_bookmark[v] = static_cast<std::int16_t>(Get16(block, kCurrentBookmark + 2 * v));
    for (int slot = 0; slot < kSavedBookmarkSlots; ++slot) {
      SavedBookmark& mark = state.bookmarks[v][static_cast<std::size_t>(slot)];
      const std::size_t at = BookmarkAt(view, slot);
      mark.frame = Get32(block, at);
      mark.current_offset = Get32(block, at + 4);
      mark.scroll_column = Get16(block, at + 8);
    }
  }
  state.wrap = static_cast<char>(block[kWrap]);
  state.tabs = static_cast<char>(block[kTabs]);
  state.view_mode = block[kViewMode];
  state.block_state = block[kBlockState];
}

// The position in the array is the position in the file: current_offset is entry 5, so it goes to
// byte 20 of the block, 844 in the file. GetPositionBlock must list the fields in the same order.
void PutPositionBlock(Bytes block, const SavedState& state) {
  // clang-format off
  const std::array<std::uint32_t, 8> positions{state.top,      state.bottom,         state.frame,
                                               state.second_line, state.page_end, state.current_offset,
                                               state.block_top,   state.block_bottom};
  // clang-format on
  for (std::size_t i = 0; i < positions.size(); ++i) Put32(block, 4 * i, positions[i]);
}

void GetPositionBlock(ConstBytes block, SavedState& state) {
  // clang-format off
  std::uint32_t* const positions[] = {&state.top,      &state.bottom,         &state.frame,
                                      &state.second_line, &state.page_end, &state.current_offset,
                                      &state.block_top,   &state.block_bottom};
  // clang-format on
  for (std::size_t i = 0; i < std::size(positions); ++i) *positions[i] = Get32(block, 4 * i);
}

// Lower-case letters are refused too; the letters are stored and compared exactly.
bool IsFlagLetter(char letter) { return letter == 'Y' || letter == 'N'; }

// The line-end length that goes with each kind: CR/LF is two bytes long.
std::uint16_t LineEndLengthOf(std::uint16_t kind) { return kind == 0 ? 2 : 1; }

// The checks of the fields beyond the names and the search record.
SaveStateStatus CheckFields(const SavedState& state) {
  // The fields are tested in a fixed order and the first bad one decides the status. The index is
  // unsigned, so the upper bound of 7 is test enough.
  if (state.base_index > kMaxBaseIndex) return SaveStateStatus::kBaseIndex;
  // The range test has to stay beside the length test: LineEndLengthOf gives 1 for every kind but
  // 0, so an unknown kind 4 with length 1 would otherwise pass.
  if (state.line_feed_kind >= kLineFeedKinds || state.line_end_length != LineEndLengthOf(state.line_feed_kind)) {
    return SaveStateStatus::kLineEnd;
  }
  // 64-bit code is stored as 64 and 32, a pair older files never hold.
  const bool sizes_ok = (state.default_size == 16 && state.other_size == 32) ||
                        (state.default_size == 32 && state.other_size == 16) ||
                        (state.default_size == 64 && state.other_size == 32);
  // The sizes are judged as a pair: 16 with 16, or 32 with 64, is refused although each number
  // alone is a known size.
  if (!sizes_ok) return SaveStateStatus::kCodeSize;
  for (const std::int16_t current : state.current_bookmark) {
    if (current < -1 || current >= kSavedBookmarkSlots) return SaveStateStatus::kBookmark;
  }
  if (!IsFlagLetter(state.wrap) || !IsFlagLetter(state.tabs)) return SaveStateStatus::kTextFlag;
  if (state.view_mode < 1 || state.view_mode > kMaxViewMode) return SaveStateStatus::kViewMode;
  if (state.block_state > kMaxBlockState) return SaveStateStatus::kBlock;
  // The ends are compared only for a marked block; in the other states they may stand in any
  // order. Equal ends pass.
  if (state.block_state == kMarked && state.block_top > state.block_bottom) return SaveStateStatus::kBlock;
  return SaveStateStatus::kOk;
}

}  // namespace

// The open file's name must not be empty, because ReadSaveState refuses such a record; the block
// file name may be.
bool SaveStateNamesFit(const SavedState& state) {
  return !state.file_name.empty() && FitsField(state.file_name, kMaxSavedFileName) &&
         FitsField(state.block_file_name, kMaxSavedBlockFileName);
}

SaveStateBytes BuildSaveState(const SavedState& state) {
  SaveStateBytes bytes{};
  std::memcpy(bytes.data(), kSignature.data(), kSignature.size());
  const Bytes all(bytes);
  const Bytes state_block = all.subspan(kStateBlockAt, kStateBlockSize);
  PutStateBlock(state_block, state);
  PutPositionBlock(all.subspan(kPositionBlockAt, kPositionBlockSize), state);
  WriteSearchState(state.search, all.subspan<kSearchBlockAt, kSearchStateRecordSize>());
  // Set last, since the sum covers the state, position and search blocks, and a later write to any
  // of them would spoil it. The signature isn't part of the sum. If the other bytes add up to 34h
  // in their low byte, CCh brings it to 0.
  state_block[kCheckByte] = CheckByteFor(all.subspan(kStateBlockAt));
  return bytes;
}

SaveStateStatus ReadSaveState(std::span<const std::uint8_t> bytes, SavedState& state) {
  // Must come first: every span taken below relies on the full length being there.
  if (bytes.size() < kSaveStateFileSize) return SaveStateStatus::kShort;
  // Cut to the exact size because the sum below runs to the end of this span, and trailing bytes
  // would otherwise count in it.
  const ConstBytes all = bytes.first(kSaveStateFileSize);
  if (!std::equal(kSignature.begin(), kSignature.end(), all.begin(),
                  [](char expected, std::uint8_t byte) { return static_cast<std::uint8_t>(expected) == byte; })) {
    return SaveStateStatus::kSignature;
  }
  // The check byte is itself among the summed bytes, so an intact file gives 0. Tested before the
  // fields, so that a damaged file is reported as such and not by whichever field was hit.
  if (ByteSum(all.subspan(kStateBlockAt)) != 0) return SaveStateStatus::kCheckSum;

  const ConstBytes state_block = all.subspan(kStateBlockAt, kStateBlockSize);
  // Everything is read into this local record, so that a refusal at any later step leaves the
  // caller's state as it was.
  SavedState read;
  if (!GetName(state_block.subspan(kFileName, kFileNameField), read.file_name) || read.file_name.empty()) {
    return SaveStateStatus::kFileName;
  }
  if (!GetName(state_block.subspan(kBlockFileName, kBlockFileNameField), read.block_file_name)) {
    return SaveStateStatus::kBlockFileName;
  }
  GetStateBlock(state_block, read);
  GetPositionBlock(all.subspan(kPositionBlockAt, kPositionBlockSize), read);
  if (const SaveStateStatus fields = CheckFields(read); fields != SaveStateStatus::kOk) return fields;
  if (ReadSearchState(all.subspan<kSearchBlockAt, kSearchStateRecordSize>(), read.search) != SearchStateStatus::kOk) {
    return SaveStateStatus::kSearchState;
  }
  // Done only once ReadSearchState has accepted the record, because it works on the pattern and
  // the length read there.
  FoldPattern(read.search, read.search.pattern_length);
  state = read;
  return SaveStateStatus::kOk;
}

}  // namespace vorn

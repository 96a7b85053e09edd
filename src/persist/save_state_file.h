// The save-state file: 1,014 bytes that let a run be resumed where it was
// left. Its layout, all numbers little-endian:
//
//   file offset  size  content
//        0        16   "VornSave", six zero bytes, 05h 02h
//       16       808   state block (offsets below relative to it)
//      824        32   position block: top, bottom, frame, second line,
//                      page end, current offset, block top, block bottom
//      856       158   the SearchState record
//
//   state block    0  256  name of the open file, zero-terminated
//                256  255  block file name, zero-terminated
//                511    1  check byte: the 998 bytes of the three blocks sum to 0
//                512   32  base table, 8 x 32-bit signed
//                544    4  base offset     548  2  base index
//                550    2  line-end length 552  2  line-feed kind
//                554    2  default size    556  2  other size (16 / 32)
//                558    6  current bookmark of the Text, Hex and Code views
//                564  240  bookmarks: 3 views x 8 slots x (frame 32, offset 32, scroll column 16)
//                804    1  wrap "Y"/"N"    805  1  tabs "Y"/"N"
//                806    1  view mode       807  1  block state
//
// The record here holds the fields as plain numbers; the program state is
// mapped onto it above this layer. Reading is pure and takes any bytes: a
// record is handed out only when every field holds a value the program
// itself could have written, because anyone can forge the check byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "search/search_state.h"

namespace vorn {

inline constexpr std::size_t kSaveStateFileSize = 1014;
inline constexpr std::size_t kSaveStateSignatureSize = 16;
inline constexpr std::size_t kStateBlockSize = 808;
inline constexpr std::size_t kPositionBlockSize = 32;
// The longest names the two zero-terminated fields hold.
inline constexpr std::size_t kMaxSavedFileName = 255;
inline constexpr std::size_t kMaxSavedBlockFileName = 254;

inline constexpr int kSavedViews = 3;  // Text, Hex, Code
inline constexpr int kSavedBookmarkSlots = 8;
inline constexpr int kSavedBaseEntries = 8;

struct SavedBookmark {
  std::uint32_t frame = 0xFFFFFFFF;  // all bits set: the slot is empty
  std::uint32_t current_offset = 0xFFFFFFFF;
  std::uint16_t scroll_column = 0xFFFF;

  bool operator==(const SavedBookmark&) const = default;
};

struct SavedState {
  // State block.
  std::string file_name;        // 1..255 bytes, no zero byte
  std::string block_file_name;  // 0..254 bytes, no zero byte
  std::array<std::int32_t, kSavedBaseEntries> base_table{};
  std::int32_t base_offset = 0;
  std::uint16_t base_index = 0;                                        // 0..7
  std::uint16_t line_end_length = 2;                                   // 2 for CR/LF, else 1
  std::uint16_t line_feed_kind = 0;                                    // 0 CR/LF, 1 CR, 2 LF, 3 NUL
  std::uint16_t default_size = 16;                                     // 16, 32 or 64
  std::uint16_t other_size = 32;                                       // the other one of 16 and 32; 32 with 64
  std::array<std::int16_t, kSavedViews> current_bookmark{-1, -1, -1};  // -1..7
  std::array<std::array<SavedBookmark, kSavedBookmarkSlots>, kSavedViews> bookmarks{};
  char wrap = 'N';  // "Y" or "N"
  char tabs = 'N';
  std::uint8_t view_mode = 1;    // 1 Text, 2 Hex, 3 Code
  std::uint8_t block_state = 0;  // 0 none, 1 marking, 2 marked

  // Position block.
  std::uint32_t top = 0;
  std::uint32_t bottom = 0;
  std::uint32_t frame = 0;
  std::uint32_t second_line = 0;
  std::uint32_t page_end = 0;
  std::uint32_t current_offset = 0;
  std::uint32_t block_top = 0;
  std::uint32_t block_bottom = 0;  // a marked block's bottom is not below its top

  SearchState search;
};

using SaveStateBytes = std::array<std::uint8_t, kSaveStateFileSize>;

// Whether a record can be written as it is: names that fit their fields and
// hold no zero byte. The other fields are written as they are held.
bool SaveStateNamesFit(const SavedState& state);

// The file's bytes, the check byte set. Names must fit (SaveStateNamesFit);
// a longer one is cut at its field.
SaveStateBytes BuildSaveState(const SavedState& state);

// Why bytes were refused; all of them mean "Invalid data in savefile".
enum class SaveStateStatus : std::uint8_t {
  kOk,
  kShort,  // fewer than 1,014 bytes
  kSignature,
  kCheckSum,
  kFileName,       // no terminator, or empty
  kBlockFileName,  // no terminator
  kBaseIndex,
  kLineEnd,  // an unknown kind, or a length that is not the kind's
  kCodeSize,
  kBookmark,  // a current bookmark outside -1..7
  kTextFlag,  // wrap or tabs neither "Y" nor "N"
  kViewMode,
  kBlock,        // an unknown state, or a marked block whose ends are out of order
  kSearchState,  // the search record's own checks
};

// Reads the first 1,014 bytes (more are ignored); state is changed only on
// kOk. The folded pattern is rebuilt from the pattern rather than taken.
SaveStateStatus ReadSaveState(std::span<const std::uint8_t> bytes, SavedState& state);

inline constexpr std::string_view kInvalidSaveStateMessage = "Invalid data in savefile";

}  // namespace vorn

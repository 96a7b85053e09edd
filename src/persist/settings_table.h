// The settings file's keywords and value words with their hashes. A word in
// the file is recognised by its hash alone (settings_hash.h); the words here
// are the ones the sample file and the help use, and each is checked at
// compile time against the hash the program keeps.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "persist/settings_hash.h"

namespace vorn {

// A value word and the letter it stores.
struct ValueWord {
  std::string_view word;
  std::uint16_t hash;
  char letter;
};

inline constexpr std::array<ValueWord, 2> kYesNoWords = {{
    {"On", 0x4E4F, 'Y'},
    {"Off", 0xA361, 'N'},
}};
inline constexpr std::array<ValueWord, 3> kAutoYesNoWords = {{
    {"Auto", 0xE5F4, 'A'},
    {"On", 0x4E4F, 'Y'},
    {"Off", 0xA361, 'N'},
}};
inline constexpr std::array<ValueWord, 3> kIndicatorWords = {{
    {"Left", 0x76E0, 'L'},
    {"Right", 0x3623, 'R'},
    {"Percent", 0x3F08, 'P'},
}};
inline constexpr std::array<ValueWord, 3> kStartViewWords = {{
    {"Text", 0x76F2, 'T'},
    {"Hex", 0x22FC, 'H'},
    {"Code", 0xE2E5, 'C'},
}};
inline constexpr std::array<ValueWord, 3> kAfterSaveWords = {{
    {"ExitF10", 0xE689, 'A'},
    {"ExitEsc", 0x57FB, 'E'},
    {"None", 0x62E9, 'N'},
}};

inline constexpr std::array<ValueWord, 6> kLineEndWords = {{
    {"CRLF", 0xEF6D, '0'},
    {"CR", 0x5243, '1'},
    {"LF", 0x464C, '2'},
    {"NUL", 0x2AEB, '3'},
    {"NULL", 0x66EB, '3'},
    {"Auto", 0xE5F4, 'A'},
}};

enum class SettingKind : std::uint8_t {
  kString,  // "S": a quoted text with a length range
  kWord,    // "K": one word of a list, stored as its letter
  kNumber,  // "B": a number in a range, stored as one byte
};

// What an entry sets. The colours follow as kColor + entry number.
enum class SettingTarget : std::uint8_t {
  kReferenceAlphabet,
  kBeep,
  kIndicator,
  kStartView,
  kWrapDefault,
  kTabDefault,
  kHorizontalStep,
  kMouseDisabled,
  kMouse,
  kAfterSave,
  kLineEndDefault,
  kColor,
};

struct SettingEntry {
  std::string_view keyword;
  std::uint16_t hash;
  SettingKind kind;
  int low, high;                     // length range (kString) or value range (kNumber)
  std::span<const ValueWord> words;  // kWord only
  SettingTarget target;
  int color = 0;  // ColorTable entry of a kColor target
};

// Searched in this order; the first entry with the keyword's hash is used.
inline constexpr std::array<SettingEntry, 32> kSettingEntries = {{
    // clang-format off
    // keyword               hash    kind                   range    words             target
    {"JumpTable",           0x396C, SettingKind::kString, 3, 47,   {},               SettingTarget::kReferenceAlphabet},
    {"Beep",                0x72E4, SettingKind::kWord,   0, 0,    kYesNoWords,      SettingTarget::kBeep},
    {"Bar",                 0x20F3, SettingKind::kWord,   0, 0,    kIndicatorWords,  SettingTarget::kIndicator},
    {"StartMode",           0xAE3A, SettingKind::kWord,   0, 0,    kStartViewWords,  SettingTarget::kStartView},
    {"Wrap",                0xF96A, SettingKind::kWord,   0, 0,    kAutoYesNoWords,  SettingTarget::kWrapDefault},
    {"Tab",                 0x20E8, SettingKind::kWord,   0, 0,    kAutoYesNoWords,  SettingTarget::kTabDefault},
    {"LineEnd",             0xBF1C, SettingKind::kWord,   0, 0,    kLineEndWords,    SettingTarget::kLineEndDefault},
    {"StepCtrlRight",       0x2D3E, SettingKind::kNumber, 1, 128,  {},               SettingTarget::kHorizontalStep},
    {"DisableMouse",        0xE372, SettingKind::kWord,   0, 0,    kYesNoWords,      SettingTarget::kMouseDisabled},
    {"Mouse",               0xFA3C, SettingKind::kWord,   0, 0,    kYesNoWords,      SettingTarget::kMouse},
    {"AfterWrittenExitKey", 0x33CD, SettingKind::kWord,   0, 0,    kAfterSaveWords,  SettingTarget::kAfterSave},
    {"ColorMain",           0x8AA7, SettingKind::kNumber, 0, 255,  {},               SettingTarget::kColor, 0},
    {"ColorCurrent",        0xB496, SettingKind::kNumber, 0, 255,  {},               SettingTarget::kColor, 1},
    {"ColorMark",           0x8722, SettingKind::kNumber, 0, 255,  {},               SettingTarget::kColor, 2},
    {"ColorEdit",           0x08BF, SettingKind::kNumber, 0, 255,  {},               SettingTarget::kColor, 3},
    {"ColorEditOut",        0xF78A, SettingKind::kNumber, 0, 255,  {},               SettingTarget::kColor, 4},
    {"ColorError",          0x572F, SettingKind::kNumber, 0, 255,  {},               SettingTarget::kColor, 5},
    {"ColorMsg",            0x1BC1, SettingKind::kNumber, 0, 255,  {},               SettingTarget::kColor, 6},
    {"ColorTitle",          0xC761, SettingKind::kNumber, 0, 255,  {},               SettingTarget::kColor, 7},
    {"ColorKbNum",          0x45BD, SettingKind::kNumber, 0, 255,  {},               SettingTarget::kColor, 8},
    {"ColorKb",             0x5FD0, SettingKind::kNumber, 0, 255,  {},               SettingTarget::kColor, 9},
    {"ColorKbOff",          0x4E2E, SettingKind::kNumber, 0, 255,  {},               SettingTarget::kColor, 10},
    {"ColorBar",            0x0953, SettingKind::kNumber, 0, 255,  {},               SettingTarget::kColor, 11},
    {"ColorWin",            0x1FDB, SettingKind::kNumber, 0, 255,  {},               SettingTarget::kColor, 12},
    {"ColorWinBold",        0xA41B, SettingKind::kNumber, 0, 255,  {},               SettingTarget::kColor, 13},
    {"ColorWinInput",       0x1A95, SettingKind::kNumber, 0, 255,  {},               SettingTarget::kColor, 14},
    {"ColorMenu",           0x893E, SettingKind::kNumber, 0, 255,  {},               SettingTarget::kColor, 15},
    {"ColorMenuText",       0x1B39, SettingKind::kNumber, 0, 255,  {},               SettingTarget::kColor, 16},
    {"ColorMenuBold",       0x14AC, SettingKind::kNumber, 0, 255,  {},               SettingTarget::kColor, 17},
    {"ColorHelp",           0x897B, SettingKind::kNumber, 0, 255,  {},               SettingTarget::kColor, 18},
    {"ColorHelpText",       0x5B28, SettingKind::kNumber, 0, 255,  {},               SettingTarget::kColor, 19},
    {"ColorHelpBold",       0x54BD, SettingKind::kNumber, 0, 255,  {},               SettingTarget::kColor, 20},
    // clang-format on
}};

constexpr bool WordsMatchHashes(std::span<const ValueWord> words) {
  for (const ValueWord& w : words) {
    if (w.hash == 0 || WordHash(w.word) != w.hash) return false;
  }
  return true;
}

// No hash is 0, the hash of an empty word, so a line without a word matches nothing.
constexpr bool EntriesMatchHashes() {
  for (const SettingEntry& e : kSettingEntries) {
    if (e.hash == 0 || WordHash(e.keyword) != e.hash || !WordsMatchHashes(e.words)) return false;
  }
  return true;
}

// The first entry with a hash wins: a repeated hash would hide an entry.
constexpr bool HashesDistinct() {
  for (std::size_t i = 0; i < kSettingEntries.size(); ++i) {
    for (std::size_t j = i + 1; j < kSettingEntries.size(); ++j) {
      if (kSettingEntries[i].hash == kSettingEntries[j].hash) return false;
    }
  }
  return true;
}

constexpr bool ColorsInOrder() {
  int next = 0;
  for (const SettingEntry& e : kSettingEntries) {
    if (e.target == SettingTarget::kColor && e.color != next++) return false;
  }
  return next == 21;
}

static_assert(WordHash("Beep") == 0x72E4 && WordHash("On") == 0x4E4F && WordHash("Off") == 0xA361);
static_assert(WordsMatchHashes(kYesNoWords) && WordsMatchHashes(kAutoYesNoWords));
static_assert(WordsMatchHashes(kIndicatorWords) && WordsMatchHashes(kStartViewWords));
static_assert(WordsMatchHashes(kAfterSaveWords) && WordsMatchHashes(kLineEndWords));
static_assert(EntriesMatchHashes(), "every keyword hashes to its entry's value");
static_assert(HashesDistinct());
static_assert(ColorsInOrder(), "the 21 colour entries in ColorTable order");

}  // namespace vorn

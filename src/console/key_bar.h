// The key bar on the last row: ten labels over the line of key numbers, and
// the key read of every mode and editor loop, which shows the Ctrl set of
// labels while Ctrl is held.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/key_input.h"
#include "term/terminal.h"

namespace vorn {

class Console;

// A key bar description: ten six-character labels (60 characters, F1 first)
// and an optional array of ten active flags (null: all inactive).
struct KeyBarLabels {
  std::string_view text;
  const std::uint8_t* flags = nullptr;
};
inline constexpr std::string_view kBlankLabels = "                                                            ";
static_assert(kBlankLabels.size() == 60);

// A key bar as a table: one row per label, in the manual's order of keys.
// key is the function key's number (1 = F1 .. 10 = F10; in a Ctrl set
// Ctrl-F1 ..; in the Alt set of the views the digit key, 10 for 0), label
// its text of at most six characters, and when the conditions under which
// it is active: kKeyAlways, kKeyNever, or bits that the loop reading the
// key defines (two or more files named, a block marked) and that must all
// hold. A key without a row shows a blank label.
using KeyWhen = std::uint8_t;
inline constexpr KeyWhen kKeyAlways = 0;
inline constexpr KeyWhen kKeyNever = 0x80;  // a condition no loop sets

struct KeyBarRow {
  int key;
  std::string_view label;
  KeyWhen when;
};

inline constexpr int kKeyBarLabels = 10;
inline constexpr int kKeyBarLabelWidth = 6;

// Keys 1..10, each at most once, labels of at most six characters.
constexpr bool ValidKeyBarRows(std::span<const KeyBarRow> rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].key < 1 || rows[i].key > kKeyBarLabels || rows[i].label.size() > kKeyBarLabelWidth) return false;
    for (size_t j = 0; j < i; ++j) {
      if (rows[j].key == rows[i].key) return false;
    }
  }
  return true;
}

// Whether the blank labels of keys without a row show as active (editors
// whose every key is live) or inactive.
enum class BlankKeys : std::uint8_t { kInactive, kActive };

// The labels and flags a table of rows gives while the conditions in
// holding hold, as DrawKeyBar takes them.
struct KeyBarImage {
  std::array<char, kKeyBarLabels * kKeyBarLabelWidth> text{};
  std::array<std::uint8_t, kKeyBarLabels> flags{};

  constexpr KeyBarImage(std::span<const KeyBarRow> rows, KeyWhen holding = kKeyAlways,
                        BlankKeys blanks = BlankKeys::kInactive) {
    text.fill(' ');
    flags.fill(blanks == BlankKeys::kActive);
    for (const KeyBarRow& row : rows) SetLabel(row.key, row.label, (row.when & holding) == row.when);
  }
  // Gives key a label (padded to six cells) and its active flag.
  constexpr void SetLabel(int key, std::string_view label, bool active) {
    const size_t at = static_cast<size_t>((key - 1) * kKeyBarLabelWidth);
    for (size_t i = 0; i < kKeyBarLabelWidth; ++i) text[at + i] = i < label.size() ? label[i] : ' ';
    flags[static_cast<size_t>(key - 1)] = active;
  }
  KeyBarLabels labels() const { return {{text.data(), text.size()}, flags.data()}; }
};

// The numbers under the key bar: digit k at index 8k - 7, "10" at 72 and 73.
inline constexpr std::string_view kKeyNumberLine =
    " 1       2       3       4       5       6       7       8       9      10       ";
static_assert(kKeyNumberLine.size() == 81);
static_assert(kKeyNumberLine[1] == '1' && kKeyNumberLine[65] == '9' && kKeyNumberLine.substr(72, 2) == "10");

void DrawKeyNumbers(Console& console);
void DrawKeyBar(Console& console, KeyBarLabels labels);
// The key numbers and the labels shown last, drawn again (after a new layout).
void RedrawKeyBar(Console& console);
// Draws the labels, discards type-ahead (not the key stack), shows the
// Ctrl set while Ctrl is held and returns the next key. An editor that
// takes typed characters asks for KeyInput::kText; otherwise a paste is
// dropped with one beep. The layer key (key::kLayerKey) shows the Ctrl set
// and then the Alt set in any terminal, and the key after it comes back as
// pressed with that modifier (a key the PC has no such form of beeps).
KeyCode ReadKeyWithBar(Console& console, KeyBarLabels labels, KeyBarLabels ctrl_labels,
                       KeyInput input = KeyInput::kCommands, KeyBarLabels alt_labels = {kBlankLabels, nullptr});

}  // namespace vorn

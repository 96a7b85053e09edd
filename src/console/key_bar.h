// The key bar on the last row: ten labels over the line of key numbers, and
// the key read of every mode and editor loop, which shows the Ctrl set of
// labels while Ctrl is held.
#pragma once

#include <cstdint>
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
inline constexpr std::string_view kBlankLabels =
    "                                                            ";
static_assert(kBlankLabels.size() == 60);

// The numbers under the key bar: digit k at index 8k - 7, "10" at 72 and 73.
inline constexpr std::string_view kKeyNumberLine =
    " 1       2       3       4       5       6       7       8       9      10       ";
static_assert(kKeyNumberLine.size() == 81);
static_assert(kKeyNumberLine[1] == '1' && kKeyNumberLine[65] == '9' &&
              kKeyNumberLine.substr(72, 2) == "10");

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

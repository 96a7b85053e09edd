/*
 * Edits eight base values as text and converts them back only when Enter is accepted. BaseDialog
 * works on a private set of strings from FormatBases, so leaving with Esc needs no undo. A key
 * that does not move the highlight begins an edit of the current line, and a finished edit feeds
 * an Enter back into the same loop, which makes ParseBases run in one place.
 */
#include "dialogs/base_dialog.h"

#include <cstdio>
#include <string_view>

#include "console/console.h"
#include "console/key_bar.h"
#include "console/pick_list.h"
#include "console/string_edit.h"
#include "dialogs/hex_number.h"

namespace vorn {
namespace {

constexpr int kWidth = 9;  // a sign and eight digits
constexpr std::string_view kHelpSection = "[Base]";
// "*" first, then the signs and the hexadecimal digits.
constexpr std::string_view kBaseFilter = kFilterTable;

// The arithmetic is unsigned so that it wraps instead of overflowing. With the current offset at
// 1000 hex, "*400" gives 400 - 1000 = FFFFF400, which is -C00 as a signed value; adding that to
// 1000 shows 400 again.
std::int32_t ReadBase(std::string_view text, std::uint32_t current_offset) {
  const bool at_current = !text.empty() && text[0] == '*';
  if (at_current) text.remove_prefix(1);
  std::uint32_t value = ReadHexNumber(text).Wrapped();
  if (at_current) value -= current_offset;
  return static_cast<std::int32_t>(value);
}

// Edits the highlighted line with key as the first key of the edit; true
// when the edit ended with Enter.
bool EditLine(Console& console, std::string& text, int index, KeyCode key) {
  // The key that started the edit has already been read, so it is pushed back for StringEdit to
  // take as its first input.
  console.PushKey(key);
  const int row = console.CenterRow(kBaseEntries) + index;
  return StringEdit(console, row, console.CenterColumn(kWidth), text, kWidth, kBaseFilter,
                    console.Color(kColorListCurrent), console.Color(kColorListItem)) == 1;
}

}  // namespace

BaseTexts FormatBases(const BaseTable& bases) {
  BaseTexts texts;
  for (int i = 0; i < kBaseEntries; ++i) {
    const std::int32_t value = bases.values[static_cast<std::size_t>(i)];
    const auto bits = static_cast<std::uint32_t>(value);
    char text[16];
    // The magnitude is formed by unsigned subtraction because the lowest value has no positive
    // counterpart: 80000000 hex negates to itself and prints as "-80000000".
    std::snprintf(text, sizeof text, "%c%.8X", value < 0 ? '-' : '+', value < 0 ? 0u - bits : bits);
    texts[static_cast<std::size_t>(i)] = text;
  }
  return texts;
}

void ParseBases(const BaseTexts& texts, BaseTable& bases, std::uint32_t current_offset) {
  for (int i = 0; i < kBaseEntries; ++i) {
    bases.values[static_cast<std::size_t>(i)] = ReadBase(texts[static_cast<std::size_t>(i)], current_offset);
  }
}

void BaseDialog(Console& console, BaseTable& bases, std::int32_t& base_offset, std::uint32_t current_offset) {
  BaseTexts texts = FormatBases(bases);
  // A stored index outside the table falls back to the first entry, since it is used to subscript
  // the texts below.
  int current = bases.index < kBaseEntries ? bases.index : 0;
  int top = 0;
  console.OpenWindow(kBaseEntries, kWidth,
                     BuildFrame(kBaseEntries, kWidth, " Base ", Align::kCenter, {}, Align::kCenter, {}, Align::kLeft),
                     console.Color(kColorList), 0);
  DrawKeyBar(console, {kBlankLabels, nullptr});
  for (;;) {
    // The views are rebuilt on each pass because an edit may change a string's length or storage
    // and leave an older view stale.
    const std::array<std::string_view, kBaseEntries> items{texts[0], texts[1], texts[2], texts[3],
                                                           texts[4], texts[5], texts[6], texts[7]};
    DrawPickItems(console, items, kBaseEntries, kWidth, top, current, console.Color(kColorListItem),
                  console.Color(kColorListCurrent));
    const KeyCode key = console.ReadKey();
    if (key == key::kEnter) {
      // All eight lines are converted, not just the highlighted one, so edits given up by no Enter
      // of their own still count. A "*" line is resolved here, against current_offset.
      ParseBases(texts, bases, current_offset);
      bases.index = static_cast<std::uint16_t>(current);
      base_offset = bases.values[static_cast<std::size_t>(current)];
      break;
    }
    if (key == key::kEsc) break;
    if (key == key::kAltH) {
      console.Help(kHelpSection);
    } else if (!MovePickHighlight(key, kBaseEntries, kBaseEntries, top, current) &&
               EditLine(console, texts[static_cast<std::size_t>(current)], current, key)) {
      console.PushKey(key::kEnter);  // applies the dialog on the next pass
    }
  }
  console.CloseWindow();
}

}  // namespace vorn

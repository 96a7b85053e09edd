// What the views' key loops share: the conditions of their key bars, the
// bookmark layer, and the keys every view handles alike.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "console/key_bar.h"
#include "state/program_state.h"
#include "state/view_mode.h"
#include "term/terminal.h"

namespace vorn {

class Console;

// The conditions of the views' key bar rows (KeyBarRow::when).
inline constexpr KeyWhen kSeveralFiles = 1;  // Files, PrvFil, NxtFil: two or more files named
inline constexpr KeyWhen kBlockMarked = 2;   // PutBlk, GetBlk: a block is marked

// The conditions that hold now.
KeyWhen ViewKeyConditions(const ViewParts& parts);

// The Alt layer of the views' key bar: the bookmark slots under the digits
// that go to them (Alt-1 .. Alt-8), and Alt-0 (key 10), which removes them all.
inline constexpr KeyBarRow kBookmarkAltKeys[] = {
    // clang-format off
    {1, "Book1", kKeyAlways}, {2, "Book2", kKeyAlways}, {3, "Book3", kKeyAlways}, {4, "Book4", kKeyAlways},
    {5, "Book5", kKeyAlways}, {6, "Book6", kKeyAlways}, {7, "Book7", kKeyAlways}, {8, "Book8", kKeyAlways},
    {10, "ClrBk", kKeyAlways},
    // clang-format on
};
static_assert(ValidKeyBarRows(kBookmarkAltKeys));
inline constexpr KeyBarImage kBookmarkAltBar{kBookmarkAltKeys};

// A view's three label sets as they stand now.
struct ViewKeyBar {
  KeyBarImage normal, ctrl;
  ViewKeyBar(std::span<const KeyBarRow> normal_rows, std::span<const KeyBarRow> ctrl_rows, KeyWhen holding)
      : normal(normal_rows, holding), ctrl(ctrl_rows, holding) {}
};

// Reads a view's key with its key bar: the normal, Ctrl and Alt sets.
KeyCode ReadViewKey(Console& console, const ViewKeyBar& bar);

// While a block is being marked, its end follows the cursor.
void StretchMarking(ViewParts& parts);

struct KeyOutcome {
  bool handled = false;
  std::optional<ViewMode> next;  // set when the view must leave for that mode
};

// F10 and Esc (which keeps a written file's time stamp) end the program;
// Enter goes to the next view; F1 is the Info screen, Alt-H the help of the
// view, F4 the mode menu, F9 the Files list;
// Ctrl-F8 and Ctrl-F9 the previous and next file; Ctrl-F4 reads the window
// again (ReRead); "+", "-", Alt-1 .. Alt-8, Alt-0 and Alt-minus are the
// bookmark keys of the view's mode; Ctrl-F10 saves the state. In the Hex
// and Code views "*" marks the block, F2 and Ctrl-F2 are PutBlk and GetBlk,
// Ctrl-F5 is the Base dialog. Any other key is not handled.
KeyOutcome SharedViewKey(Console& console, ViewParts& parts, ViewMode current, KeyCode key);

}  // namespace vorn

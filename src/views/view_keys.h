// What the views' key loops share: the key bar flags that follow the number
// of files named, and the keys every view handles alike.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "state/program_state.h"
#include "state/view_mode.h"
#include "term/terminal.h"

namespace vorn {

class Console;

using KeyBarFlags = std::array<std::uint8_t, 10>;

// The active flags of a view's two label sets. Files (F9), PrvFil and NxtFil
// (Ctrl-F8, Ctrl-F9) are active only when two or more files were named.
struct ViewKeyBar {
  KeyBarFlags normal;
  KeyBarFlags ctrl;

  ViewKeyBar(const KeyBarFlags& normal_flags, const KeyBarFlags& ctrl_flags, bool several_files)
      : normal(normal_flags), ctrl(ctrl_flags) {
    normal[8] = several_files;
    ctrl[7] = ctrl[8] = several_files;
  }
};

// The Alt layer of the views' key bar: the bookmark slots under the digits
// that go to them (Alt-1 .. Alt-8), and Alt-0, which removes them all.
inline constexpr std::string_view kBookmarkAltLabels = "Book1 Book2 Book3 Book4 Book5 Book6 Book7 Book8       ClrBk ";
static_assert(kBookmarkAltLabels.size() == 60);
inline constexpr KeyBarFlags kBookmarkAltFlags{1, 1, 1, 1, 1, 1, 1, 1, 0, 1};

struct KeyOutcome {
  bool handled = false;
  std::optional<ViewMode> next;  // set when the view must leave for that mode
};

// F10 and Esc (which keeps a written file's time stamp) end the program;
// Enter goes to the next view; F1 is the Info screen, Alt-H the help of the
// view, F4 the mode menu, Ctrl-F5 the Base dialog, F9 the Files list;
// Ctrl-F8 and Ctrl-F9 the previous and next file; Ctrl-F4 reads the window
// again (ReRead); "+", "-", Alt-1 .. Alt-8, Alt-0 and Alt-minus are the
// bookmark keys of the view's mode; "*" marks the block, F2 and Ctrl-F2 are
// PutBlk and GetBlk, Ctrl-F10 saves the state (the Hex and Code views). Any
// other key is not handled.
KeyOutcome SharedViewKey(Console& console, ViewParts& parts, ViewMode current, KeyCode key);

}  // namespace vorn

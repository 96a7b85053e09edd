#include "console/string_edit.h"

#include <algorithm>
#include <array>

#include "console/console.h"

namespace vorn {
namespace {

constexpr std::uint8_t kFreeCell = 0xB0;  // light shade marks the field's free cells

// The last two values are also what StringEdit returns; kEditing keeps its loop running.
enum EditResult : int { kEditing = -1, kEscaped = 0, kEntered = 1 };

struct EditState {
  // The caller's own string. Esc does not bring the old text back, so a caller that needs it must
  // edit a copy.
  std::string& text;
  int max;
  std::string_view filter;  // empty: every character
  int cursor = 0;
  bool insert = false;
  int key_count = 0;
  int result = kEditing;
};

bool Accepts(const EditState& s, KeyCode key) {
  if (key >= key::kFirstExtended) return false;
  return s.filter.empty() || s.filter.find(static_cast<char>(key)) != std::string_view::npos;
}

// A character key. The first key of a call treats the proposed text as
// empty, so typing replaces it while a refused key only moves the cursor home.
void TypeCharacter(EditState& s, KeyCode key) {
  int length = static_cast<int>(s.text.size());
  const bool replaces = s.key_count == 0;
  if (replaces) s.cursor = length = 0;
  if (!Accepts(s, key)) return;
  // Overwriting needs a cell under the cursor, inserting needs a free one. With max 8 and 8
  // characters, overwriting at cursor 7 works and moves the cursor to 8, where further typing is
  // refused; inserting is refused at once.
  const bool fits = s.insert ? length < s.max : length <= s.max && s.cursor < s.max;
  if (!fits) return;
  // Cleared only now, after the key has passed both tests, so a refused first key leaves the
  // proposed text intact.
  if (replaces) s.text.clear();
  const char ch = static_cast<char>(key);
  const size_t at = static_cast<size_t>(s.cursor);
  // Behind the last character there is nothing to overwrite, so the character is appended in
  // either mode.
  if (s.insert || s.cursor == length) {
    s.text.insert(at, 1, ch);
  } else {
    s.text[at] = ch;
  }
  ++s.cursor;
}

// The editing keys; false when the key is none of them.
bool EditKey(EditState& s, KeyCode key) {
  const int length = static_cast<int>(s.text.size());
  const size_t at = static_cast<size_t>(s.cursor);
  switch (key) {
    case key::kEnter: s.result = kEntered; return true;
    case key::kEsc: s.result = kEscaped; return true;
    case key::kBackspace:
      if (s.cursor > 0) {
        --s.cursor;
        // at was taken before the cursor moved, so at - 1 is the character to its left.
        s.text.erase(at - 1, 1);
      }
      return true;
    case key::kDel:
      if (s.cursor < length) s.text.erase(at, 1);
      return true;
    case key::kLeft:
      if (s.cursor > 0) --s.cursor;
      return true;
    case key::kRight:
      if (s.cursor < length) ++s.cursor;
      return true;
    case key::kHome: s.cursor = 0; return true;
    case key::kEnd: s.cursor = length; return true;
    case key::kIns: s.insert = !s.insert; return true;
    case key::kPgUp:
    case key::kPgDn:
      s.text.clear();
      s.cursor = 0;
      return true;
    case key::kCtrlEnd:
    case key::kAltX: s.text.resize(std::min(at, s.text.size())); return true;
    // Swallowed here, or an empty filter would let it into the text as a character.
    case key::kTab: return true;
    default: return false;
  }
}

}  // namespace

int StringEdit(Console& console, int row, int col, std::string& text, int max, std::string_view filter,
               std::uint8_t edit_attr, std::uint8_t done_attr, std::string_view help_section) {
  max = std::max(max, 0);
  if (static_cast<int>(text.size()) > max) text.resize(static_cast<size_t>(max));
  EditState s{text, max, filter};
  // The cursor starts on the last character, not behind it.
  s.cursor = text.empty() ? 0 : static_cast<int>(text.size()) - 1;
  while (s.result == kEditing) {
    console.FillThenPutChars(row, col, text, max, kFreeCell, edit_attr);
    console.SetCursor(row, col + s.cursor);
    console.SetCursorShape(s.insert);
    const KeyCode key = console.ReadKey(KeyInput::kText);
    if (console.LastKeyPasted()) {
      TypeCharacter(s, key);  // a pasted character is text, whatever its code
    } else if (key == key::kAltH) {
      console.Help(help_section);
    } else if (!EditKey(s, key)) {
      TypeCharacter(s, key);
    }
    ++s.key_count;
  }
  console.HideCursor(true);
  console.FillThenPutChars(row, col, text, max, kFreeCell, done_attr);
  return s.result;
}

int AskString(Console& console, std::string_view title, std::string& text) {
  if (static_cast<int>(text.size()) > kAskWidth) text.resize(kAskWidth);
  const std::array<std::string_view, 1> lines{text};
  console.OpenWindow(1, kAskWidth,
                     BuildFrame(1, kAskWidth, title, Align::kCenter, {}, Align::kCenter, lines, Align::kLeft),
                     console.Color(kColorDialog), 0);
  const int result = StringEdit(console, console.CenterRow(1), console.CenterColumn(kAskWidth), text, kAskWidth, {},
                                console.Color(kColorDialogCurrent), console.Color(kColorDialog));
  console.CloseWindow();
  return result;
}

}  // namespace vorn

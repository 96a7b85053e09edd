#include "console/messages.h"

#include <algorithm>
#include <array>
#include <string>

#include "console/console.h"
#include "console/exit.h"

namespace vorn {
namespace {

constexpr int kMessageMinWidth = 40;
constexpr std::string_view kYesNoBottom = " (Y)es or (N)o ? ";
constexpr std::string_view kBusyText = "Processing...";
constexpr int kBusyRowOffset = -3;
// Folds lower-case letters to upper case.
constexpr KeyCode kMessageKeyMask = 0x5F;

// An extended key answers like Esc. Masked as a plain character it would
// come out as a letter (F9 as "C", Shift-F6 as "Y") and answer a question
// the user never answered.
KeyCode MessageAnswer(KeyCode key) {
  if (key >= key::kFirstExtended) return key::kEsc;
  return static_cast<KeyCode>(key & kMessageKeyMask);
}

// A click beside the box answers as a key does (as Esc: it says no); a click
// on the box, or the wheel, is no answer.
KeyCode ReadBoxKey(Console& console) {
  for (;;) {
    const KeyCode key = console.ReadKey(KeyInput::kCommands, MouseInput::kTaken);
    if (key != kMouseKey) return key;
    const MouseReport& mouse = console.last_mouse();
    if (mouse.kind == MouseReport::Kind::kClick && !console.TopWindow().Holds(mouse.row, mouse.col)) return key::kEsc;
  }
}

}  // namespace

KeyCode MessageBox(Console& console, std::string_view text, std::string_view title, std::string_view bottom,
                   int row_offset) {
  const int w = std::max(static_cast<int>(text.size()), kMessageMinWidth);
  const std::array<std::string_view, 1> lines{text};
  console.OpenWindow(1, w, BuildFrame(1, w, title, Align::kCenter, bottom, Align::kCenter, lines, Align::kCenter),
                     console.Color(kColorError), row_offset);
  const KeyCode key = ReadBoxKey(console);
  console.CloseWindow();
  return MessageAnswer(key);
}

KeyCode ShowError(Console& console, std::string_view text) {
  console.Beep();
  return MessageBox(console, text, kMessageTitle, {}, 0);
}

KeyCode AskYesNo(Console& console, std::string_view question) {
  return MessageBox(console, question, {}, kYesNoBottom, 0);
}

void ShowBusy(Console& console, std::string_view text) {
  const std::string_view shown = text.empty() ? kBusyText : text;
  const int w = static_cast<int>(shown.size()) + 8;
  const std::array<std::string_view, 1> lines{shown};
  console.OpenWindow(1, w, BuildFrame(1, w, {}, Align::kCenter, {}, Align::kCenter, lines, Align::kCenter),
                     console.Color(kColorBusy), kBusyRowOffset);
  console.Present();
}

void HideBusy(Console& console) { console.CloseWindow(); }

void FatalError(Console& console, std::string_view message) {
  ShowError(console, message);
  ExitProgram({}, kExitFailure);
}

}  // namespace vorn

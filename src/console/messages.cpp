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
// Folds a lower-case letter to upper case.
constexpr KeyCode kMessageKeyMask = 0x5F;

// Only the letters answer by their upper-case form. An extended key answers
// like Esc: masked as a plain character it would come out as a letter (F9 as
// "C", Shift-F6 as "Y"). Any other character comes back as it is: masked,
// code page 437 letters would answer too (0xE1 as "A", 0xF9 as "Y", 0xEE as
// "N"), and 0x9B would come back as Esc.
KeyCode MessageAnswer(KeyCode key) {
  if (key >= key::kFirstExtended) return key::kEsc;
  if (key >= 'a' && key <= 'z') return static_cast<KeyCode>(key & kMessageKeyMask);
  return key;
}

}  // namespace

KeyCode MessageBox(Console& console, std::string_view text, std::string_view title, std::string_view bottom,
                   int row_offset) {
  const int w = std::max(static_cast<int>(text.size()), kMessageMinWidth);
  const std::array<std::string_view, 1> lines{text};
  console.OpenWindow(1, w, BuildFrame(1, w, title, Align::kCenter, bottom, Align::kCenter, lines, Align::kCenter),
                     console.Color(kColorError), row_offset);
  const KeyCode key = console.ReadKey();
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

void FatalError(Console& console, std::string_view message, std::string_view file) {
  ShowError(console, message);
  ExitProgram(AboutFile(message, file), kExitFailure);
}

}  // namespace vorn

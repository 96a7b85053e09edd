// Message boxes, the yes/no prompt, the busy notice and the fatal exit.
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

}  // namespace

KeyCode Console::MessageBox(std::string_view text, std::string_view title,
                            std::string_view bottom, int row_offset) {
  const int w = std::max(static_cast<int>(text.size()), kMessageMinWidth);
  const std::array<std::string_view, 1> lines{text};
  OpenWindow(1, w, BuildFrame(1, w, title, 'C', bottom, 'C', lines, 'C'), Color(kColorError),
             row_offset);
  const KeyCode key = ReadKey();
  CloseWindow();
  return MessageAnswer(key);
}

KeyCode Console::ShowError(std::string_view text) {
  Beep();
  return MessageBox(text, kMessageTitle, {}, 0);
}

KeyCode Console::ShowError2(std::string_view text1, std::string_view text2) {
  std::string text(text1);
  text += text2;
  return ShowError(text);
}

KeyCode Console::AskYesNo(std::string_view question) {
  return MessageBox(question, {}, kYesNoBottom, 0);
}

// The notice stays up while a long operation runs without reading keys, so
// it is flushed here rather than at the next key read.
void Console::ShowBusy(std::string_view text) {
  const std::string_view shown = text.empty() ? kBusyText : text;
  const int w = static_cast<int>(shown.size()) + 8;
  const std::array<std::string_view, 1> lines{shown};
  OpenWindow(1, w, BuildFrame(1, w, {}, 'C', {}, 'C', lines, 'C'), Color(kColorBusy),
             kBusyRowOffset);
  Present();
}

void Console::HideBusy() { CloseWindow(); }

void FatalError(Console& console, std::string_view message) {
  console.ShowError(message);
  ExitProgram({}, kExitFailure);
}

}  // namespace vorn

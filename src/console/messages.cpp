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

constexpr std::string_view kCutFront = "...";

// The detail as it fits a window on the screen (the frame and margins take
// 8 columns): a long file name keeps its end, where its leaf is.
std::string FittedDetail(std::string_view detail, int cols) {
  const std::size_t room = static_cast<std::size_t>(std::max(cols - 8, static_cast<int>(kCutFront.size()) + 1));
  if (detail.size() <= room) return std::string(detail);
  return std::string(kCutFront) + std::string(detail.substr(detail.size() - (room - kCutFront.size())));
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
                   int row_offset, std::string_view detail) {
  const std::string fitted = FittedDetail(detail, console.cols());
  const int w = std::max({static_cast<int>(text.size()), static_cast<int>(fitted.size()), kMessageMinWidth});
  const std::array<std::string_view, 2> lines{text, fitted};
  const int h = detail.empty() ? 1 : 2;
  console.OpenWindow(h, w,
                     BuildFrame(h, w, title, Align::kCenter, bottom, Align::kCenter,
                                std::span(lines.data(), static_cast<std::size_t>(h)), Align::kCenter),
                     console.Color(kColorError), row_offset);
  const KeyCode key = ReadBoxKey(console);
  console.CloseWindow();
  return MessageAnswer(key);
}

KeyCode ShowError(Console& console, std::string_view text, std::string_view detail) {
  console.Beep();
  return MessageBox(console, text, kMessageTitle, {}, 0, detail);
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

void FatalError(Console& console, std::string_view message, std::string_view file, std::string_view detail) {
  ShowError(console, message, detail);
  ExitProgram(AboutFile(message, file), kExitFailure);
}

}  // namespace vorn

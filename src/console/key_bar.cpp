// The key bar on the last row: ten labels over the line of key numbers, and
// the key read of every mode and editor loop, which shows the Ctrl set of
// labels while Ctrl is held.

#include "console/console.h"

namespace vorn {
namespace {

constexpr int kLabelCount = 10;
constexpr int kLabelWidth = 6;
constexpr int kLabelPitch = 8;  // six label cells and the two of the next key number

}  // namespace

void Console::DrawKeyNumbers() {
  FillCells(last_row(), 0, cols_, 0xB1, Color(kColorKeyNumbers));
  PutChars(last_row(), 0, kKeyNumberLine.substr(static_cast<size_t>(key_number_start_)), cols_);
}

// Each label lands directly behind its key number; the cells between labels
// are not touched, so the numbers stay visible.
void Console::DrawKeyBar(KeyBarLabels labels) {
  const int first_col = left_column_ + 1;
  for (int i = 0; i < kLabelCount; ++i) {
    const bool active = labels.flags != nullptr && labels.flags[i] != 0;
    const std::uint8_t attr = Color(active ? kColorKeyActive : kColorKeyInactive);
    const size_t at = static_cast<size_t>(i * kLabelWidth);
    const std::string_view label =
        at < labels.text.size() ? labels.text.substr(at, kLabelWidth) : std::string_view{};
    WriteCells(CellAddress(last_row(), first_col + i * kLabelPitch), label, kLabelWidth, attr);
  }
  ShowCells(last_row(), first_col, cols_ - first_col);
}

// The terminal wakes the wait on a key, on a change of the Ctrl state and on
// a signal, so the loop needs no polling sleep. When the key arrives with
// the Ctrl set showing, that set stays until the next call draws the normal one.
KeyCode Console::ReadKeyWithBar(KeyBarLabels labels, KeyBarLabels ctrl_labels) {
  DrawKeyBar(labels);
  FlushKeyboard();
  bool ctrl_shown = false;
  const auto follow_ctrl = [&] {
    const bool held = CtrlHeld();
    if (held == ctrl_shown) return;
    DrawKeyBar(held ? ctrl_labels : labels);
    ctrl_shown = held;
  };
  while (!KeyWaiting()) {
    follow_ctrl();
    if (WaitForEvent() == WaitResult::kCtrlChanged) follow_ctrl();
  }
  return ReadKey();
}

}  // namespace vorn

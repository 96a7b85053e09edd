#include "console/key_bar.h"

#include <algorithm>

#include "console/console.h"

namespace vorn {
namespace {

constexpr int kLabelCount = kKeyBarLabels;
constexpr int kLabelWidth = kKeyBarLabelWidth;
constexpr int kLabelPitch = 8;  // six label cells and the two of the next key number

}  // namespace

void DrawKeyNumbers(Console& console) {
  const Console::KeyBarScope bar(console);
  const int row = console.last_row();
  console.FillCells(row, 0, console.cols(), 0xB1, console.Color(kColorKeyNumbers));
  console.PutChars(row, 0, kKeyNumberLine.substr(static_cast<size_t>(console.key_number_start())), console.cols());
}

// Each label lands directly behind its key number; the cells between labels
// are not touched, so the numbers stay visible.
void DrawKeyBar(Console& console, KeyBarLabels labels) {
  const Console::KeyBarScope bar(console);
  Console::KeyBarShown& shown = console.key_bar_shown();
  shown.text.fill(' ');
  labels.text.copy(shown.text.data(), std::min(labels.text.size(), shown.text.size()));
  shown.flagged = labels.flags != nullptr;
  if (shown.flagged) std::copy_n(labels.flags, shown.flags.size(), shown.flags.begin());
  const int first_col = console.left_column() + 1;
  for (int i = 0; i < kLabelCount; ++i) {
    const bool active = labels.flags != nullptr && labels.flags[i] != 0;
    const std::uint8_t attr = console.Color(active ? kColorKeyActive : kColorKeyInactive);
    const size_t at = static_cast<size_t>(i * kLabelWidth);
    const std::string_view label = at < labels.text.size() ? labels.text.substr(at, kLabelWidth) : std::string_view{};
    console.PutCells(console.last_row(), first_col + i * kLabelPitch, label, kLabelWidth, attr);
  }
}

void RedrawKeyBar(Console& console) {
  const Console::KeyBarShown shown = console.key_bar_shown();
  DrawKeyNumbers(console);
  DrawKeyBar(console,
             {std::string_view(shown.text.data(), shown.text.size()), shown.flagged ? shown.flags.data() : nullptr});
}

// Which label a click on the key bar row hit: its six cells and the key
// number cells in front of it; -1 for none.
int LabelAtColumn(const Console& console, int col) {
  const int first_col = console.left_column() + 1;
  for (int i = 0; i < kLabelCount; ++i) {
    const int start = first_col + i * kLabelPitch;
    if (col >= start - 2 && col < start + kLabelWidth) return i;
  }
  return -1;
}

// The key a label stands for in a layer: F1..F10, with Ctrl Ctrl-F1..F10;
// the Alt labels are those of the digits above which they stand (Alt-1 ..
// Alt-9, Alt-0).
KeyCode LabelKey(int label, int layer) {
  const auto fkey = static_cast<KeyCode>(key::kF1 + label);
  if (layer == kModAlt) return AltCharKey(label < 9 ? static_cast<char32_t>('1' + label) : U'0');
  return layer == kModCtrl ? WithModifier(fkey, kModCtrl) : fkey;
}

constexpr int kWheelLines = 3;

// The terminal wakes the wait on a key, on a change of the Ctrl state and on
// a signal, so the loop needs no polling sleep. When the key arrives with
// the Ctrl set showing, that set stays until the next call draws the normal one.
KeyCode ReadKeyWithBar(Console& console, KeyBarLabels labels, KeyBarLabels ctrl_labels, KeyInput input,
                       KeyBarLabels alt_labels) {
  DrawKeyBar(console, labels);
  console.FlushKeyboard();
  bool ctrl_shown = false;
  const auto follow_ctrl = [&] {
    const bool held = console.CtrlHeld();
    if (held == ctrl_shown) return;
    DrawKeyBar(console, held ? ctrl_labels : labels);
    ctrl_shown = held;
  };
  // The layer the layer key chose: 0 none, else the modifier it stands for.
  int layer = 0;
  for (;;) {
    while (!console.KeyWaiting(input)) {
      if (layer == 0) follow_ctrl();
      if (console.WaitForEvent() == WaitResult::kCtrlChanged && layer == 0) follow_ctrl();
    }
    const KeyCode key = console.ReadKey(input, MouseInput::kTaken);
    if (key == kMouseKey) {
      const MouseReport& mouse = console.last_mouse();
      if (mouse.kind != MouseReport::Kind::kClick) {
        // The wheel: three lines up or down.
        const KeyCode line = mouse.kind == MouseReport::Kind::kWheelUp ? key::kUp : key::kDown;
        for (int i = 1; i < kWheelLines; ++i) console.PushKey(line);
        return line;
      }
      if (mouse.row == console.last_row()) {
        const int label = LabelAtColumn(console, mouse.col);
        if (label >= 0) return LabelKey(label, layer != 0 ? layer : ctrl_shown ? kModCtrl : 0);
        continue;
      }
      if (console.ClicksTaken()) return kMouseKey;
      continue;
    }
    if (key == key::kLayerKey) {
      layer = layer == 0 ? kModCtrl : layer == kModCtrl ? kModAlt : 0;
      DrawKeyBar(console, layer == kModCtrl ? ctrl_labels : layer == kModAlt ? alt_labels : labels);
      ctrl_shown = layer == kModCtrl;
      continue;
    }
    if (layer == 0) return key;
    const KeyCode modified = WithModifier(key, layer);
    if (modified != 0) return modified;
    console.Beep();
    layer = 0;
    ctrl_shown = false;
    DrawKeyBar(console, labels);
  }
}

}  // namespace vorn

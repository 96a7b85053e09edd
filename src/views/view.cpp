#include "views/view.h"

#include <optional>

#include "console/console.h"

namespace vorn {

ViewMode RunViewLoop(Console& console, ViewMode mode, ViewParts& parts, View& view) {
  const Console::RepaintScope repaint(console, [&view] { view.Relayout(); });
  const Console::ClickScope clicks(console);
  for (;;) {
    view.Draw();
    const KeyCode key = ReadViewKey(console, view.KeyBar());
    if (key == kMouseKey) {
      view.Click(console.last_mouse());
    } else if (!view.MoveKey(key)) {
      KeyOutcome outcome = view.CommandKey(key);
      if (!outcome.handled) outcome = SharedViewKey(console, parts, mode, key);
      if (!outcome.handled) view.RefuseKey(key);
      if (outcome.next) return *outcome.next;
    }
    view.AfterKey();
  }
}

}  // namespace vorn

// The one shape of a view. A view is a class that implements View; RunViewLoop
// is its key loop: draw, read a key with the view's key bar, then hand the
// key to the first part that takes it: a click to Click, the movement keys
// to MoveKey, the view's own commands to CommandKey, the keys every view
// shares to SharedViewKey, and what none takes to RefuseKey.
#pragma once

#include "state/program_state.h"
#include "state/view_mode.h"
#include "term/terminal.h"
#include "views/view_keys.h"

namespace vorn {

class Console;

class View {
 public:
  // The page and the status line, drawn before each key is read.
  virtual void Draw() = 0;
  // The page laid out again and drawn at a new size of the terminal.
  virtual void Relayout() = 0;
  // The key bar as it stands now.
  virtual ViewKeyBar KeyBar() = 0;
  // A click on the screen outside the key bar.
  virtual void Click(const MouseReport& mouse) = 0;
  // The keys that move the cursor or the page; false when key is none of them.
  virtual bool MoveKey(KeyCode key) = 0;
  // The view's own commands; handled false leaves the key to the shared keys.
  virtual KeyOutcome CommandKey(KeyCode key) = 0;
  // A key that no part took: it beeps.
  virtual void RefuseKey(KeyCode key) = 0;
  // Called after every key that kept the view running.
  virtual void AfterKey() {}

 protected:
  ~View() = default;
};

// Runs the key loop of view, which is the view of mode over parts, until a
// key leaves it; returns the next view mode. While it runs, the view draws
// itself again at each new size and takes the clicks on its picture.
ViewMode RunViewLoop(Console& console, ViewMode mode, ViewParts& parts, View& view);

}  // namespace vorn

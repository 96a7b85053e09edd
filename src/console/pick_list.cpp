/*
 * Runs a modal list in a framed window: each turn of the loop draws the visible items, waits for
 * input or a new screen layout, then either ends with an index or moves the highlight. Mouse
 * reports are first turned into the keys that do the same, so clicks and keys share one path: the
 * result test, then the movement. The scroll offset and the highlight are the caller's own
 * variables, changed in place, so they outlast the window.
 */
#include "console/pick_list.h"

#include <algorithm>
#include <optional>

#include "console/console.h"
#include "console/key_bar.h"

namespace vorn {
namespace {

constexpr std::uint8_t kCutMarker = 0x10;  // the item goes on beyond the list width
constexpr int kSimpleListWidth = 25;
// Where the items start inside the window's image (as CenterRow and
// CenterColumn put them), and the columns of the image beside them.
constexpr int kItemRow = 2, kItemColumn = 4, kImageColumnsBeside = 8;

// For a list with items, the moves expect and keep top <= current < top + height; top and current
// refer to the caller's variables.
struct ListPosition {
  int count;   // items in the list
  int height;  // visible rows
  int& top;
  int& current;
};

void MoveHome(ListPosition& p) { p.current = p.top = 0; }

void MoveUp(ListPosition& p) {
  if (p.current <= 0) return;
  --p.current;
  if (p.current < p.top) --p.top;
}

// The highlight lands on the first visible row, while paging down puts it on the last.
void MovePageUp(ListPosition& p) {
  p.top = std::max(p.top - p.height, 0);
  p.current = p.top;
}

void MoveEnd(ListPosition& p) {
  p.current = p.count - 1;
  // With 20 items in 8 rows top becomes 12, so the last page is full; a list that fits stays at 0.
  p.top = p.count - 1 < p.height ? 0 : p.count - p.height;
}

void MoveDown(ListPosition& p) {
  if (p.current + 1 >= p.count) return;
  ++p.current;
  if (p.current >= p.top + p.height) ++p.top;
}

void MovePageDown(ListPosition& p) {
  if (p.count <= p.height) {
    p.current = p.count - 1;
    return;
  }
  // The last page is never left partly empty: with 20 items in 8 rows, top goes 0, 8, 12 and
  // current 15, then 19.
  p.top = std::min(p.top + p.height, p.count - p.height);
  p.current = p.top + p.height - 1;
}

// Moves for a movement key; false for any other key. An empty list only
// takes Home and Up.
bool Move(ListPosition& p, KeyCode key) {
  switch (key) {
    case key::kHome: MoveHome(p); return true;
    case key::kUp: MoveUp(p); return true;
    default: break;
  }
  if (key != key::kPgUp && key != key::kEnd && key != key::kDown && key != key::kPgDn) {
    return false;
  }
  // Without this stop, End on an empty list would set current to -1. The key still counts as a
  // movement key.
  if (p.count <= 0) return true;
  switch (key) {
    case key::kPgUp: MovePageUp(p); break;
    case key::kEnd: MoveEnd(p); break;
    case key::kDown: MoveDown(p); break;
    default: MovePageDown(p); break;
  }
  return true;
}

// Enter takes the current item, Esc gives -1, F1..F10 pick items 0..9 when
// the list lets them; nothing for every other key.
std::optional<int> ListResult(KeyCode key, int current, FKeys fkeys) {
  if (key == key::kEnter) return current;
  if (key == key::kEsc) return -1;
  // Relies on the codes of F1 to F10 being consecutive: F3 gives 2, whatever the highlight or the
  // number of items.
  if (fkeys == FKeys::kSelect && key >= key::kF1 && key <= key::kF10) return key - key::kF1;
  return std::nullopt;
}

// A click on a shown item chooses it (as Enter on it); the wheel moves the
// highlight by one item; any other click does nothing.
KeyCode ClickedItem(const Console& console, const MouseReport& mouse, int count, int height, int top, int& current) {
  if (mouse.kind == MouseReport::Kind::kWheelUp) return key::kUp;
  if (mouse.kind == MouseReport::Kind::kWheelDown) return key::kDown;
  const Console::WindowRect window = console.TopWindow();
  const int k = mouse.row - (window.top + kItemRow);
  const int col = mouse.col - (window.left + kItemColumn);
  const int width = window.width - kImageColumnsBeside;
  // The test against count rejects the blank rows under a short list. The 0 returned matches no
  // result or movement key, so the loop just draws again.
  if (k < 0 || k >= height || top + k >= count || col < 0 || col >= width) return 0;
  // Must be set before Enter is returned, since the caller then takes current as the result.
  current = top + k;
  return key::kEnter;
}

}  // namespace

int PickList(Console& console, std::span<const std::string_view> items, int height, int width, int& top, int& current,
             std::string_view title, std::string_view bottom, FKeys fkeys, std::uint8_t window_attr,
             std::uint8_t item_attr, std::uint8_t current_attr, const std::function<int()>& height_for) {
  DrawKeyBar(console, {kBlankLabels, nullptr});
  const auto open = [&] {
    console.OpenWindow(height, width,
                       BuildFrame(height, width, title, Align::kCenter, bottom, Align::kCenter, {}, Align::kCenter),
                       window_attr, 0);
  };
  open();
  const int count = static_cast<int>(items.size());
  for (;;) {
    DrawPickItems(console, items, height, width, top, current, item_attr, current_attr);
    // A change in this counter ends the wait without a key, so a resize is handled at once.
    const int layouts = console.layouts();
    while (!console.KeyWaiting() && console.layouts() == layouts) console.WaitForEvent();
    if (console.layouts() != layouts) {
      if (height_for) {
        // The old window goes first, because open reads the height assigned next. If the height
        // shrinks to 5 with current at 12, top is raised to at least 8, which keeps the item in
        // view.
        console.CloseWindow();
        height = height_for();
        top = std::clamp(top, std::max(current - height + 1, 0), current);
        open();
      }
      continue;
    }
    KeyCode key = console.ReadKey(KeyInput::kCommands, MouseInput::kTaken);
    if (key == kMouseKey) key = ClickedItem(console, console.last_mouse(), count, height, top, current);
    if (const std::optional<int> result = ListResult(key, current, fkeys)) {
      console.CloseWindow();
      return *result;
    }
    MovePickHighlight(key, count, height, top, current);
  }
}

// The place comes from height and width alone, so both must be those the window was opened with,
// at row offset 0.
void DrawPickItems(Console& console, std::span<const std::string_view> items, int height, int width, int top,
                   int current, std::uint8_t item_attr, std::uint8_t current_attr) {
  const int count = static_cast<int>(items.size());
  const int first_row = console.CenterRow(height), first_col = console.CenterColumn(width);
  for (int k = 0; k < height && top + k < count; ++k) {
    const int index = top + k;
    const std::string_view text = items[static_cast<size_t>(index)];
    // Filling the full width extends the highlight across the row and wipes what a longer item
    // left there.
    console.FillThenPutChars(first_row + k, first_col, text, width, ' ', index == current ? current_attr : item_attr);
    if (static_cast<int>(text.size()) > width) {
      const char marker = static_cast<char>(kCutMarker);
      // Comes after the text, whose last visible character it replaces: at width 25, a
      // 30-character item shows 24 and the marker. Only the character is written, so the row keeps
      // its colour.
      console.PutChars(first_row + k, first_col + width - 1, std::string_view(&marker, 1), 1);
    }
  }
}

bool MovePickHighlight(KeyCode key, int count, int height, int& top, int& current) {
  ListPosition position{count, height, top, current};
  return Move(position, key);
}

int SimplePickList(Console& console, std::span<const std::string_view> items, int& current, std::string_view title,
                   std::string_view bottom) {
  // The height equals the number of items, so no move scrolls and top can be a local that stays 0.
  int top = 0;
  return PickList(console, items, static_cast<int>(items.size()), kSimpleListWidth, top, current, title, bottom,
                  FKeys::kSelect, console.Color(kColorList), console.Color(kColorListItem),
                  console.Color(kColorListCurrent));
}

}  // namespace vorn

// The scrolling pick list behind the menus, the files list and the help.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "term/terminal.h"

namespace vorn {

class Console;

enum class FKeys : std::uint8_t { kIgnored, kSelect };

// A scrolling list; top and current are kept by the caller. Returns the
// current index on Enter, -1 on Esc, 0..9 for F1..F10 when they select.
// A list whose height follows the screen (the help) gives height_for: when
// the terminal's size changes the window opens again at the height it
// gives then, the current item still shown.
int PickList(Console& console, std::span<const std::string_view> items, int height, int width, int& top, int& current,
             std::string_view title, std::string_view bottom, FKeys fkeys, std::uint8_t window_attr,
             std::uint8_t item_attr, std::uint8_t current_attr, const std::function<int()>& height_for = {});
// All items at once, 25 wide, in the list colours; F1..F10 select.
int SimplePickList(Console& console, std::span<const std::string_view> items, int& current, std::string_view title,
                   std::string_view bottom);

// The pieces of a pick list for windows that read their own keys (the Base
// dialog): the visible items drawn from the window's first content row and
// column, and the movement of the highlight (false for a key that is not a
// movement key).
void DrawPickItems(Console& console, std::span<const std::string_view> items, int height, int width, int top,
                   int current, std::uint8_t item_attr, std::uint8_t current_attr);
bool MovePickHighlight(KeyCode key, int count, int height, int& top, int& current);

}  // namespace vorn

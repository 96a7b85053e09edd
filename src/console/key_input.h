// Whether a key loop takes text or only commands.
#pragma once

#include <cstdint>

namespace vorn {

// Pasted text (a bracketed paste) is text, never a command: a loop of
// commands drops it with one beep per paste, so a paste can never fire a
// command; a loop that edits text (the line editor, the editors' digit and
// character entry) takes its characters as typed ones.
enum class KeyInput : std::uint8_t {
  kCommands,  // views, menus, pick lists, message boxes
  kText,      // text entry: pasted characters come as typed ones
};

// Whether a read takes mouse reports (as kMouseKey, with Console::last_mouse)
// or passes over them.
enum class MouseInput : std::uint8_t { kIgnored, kTaken };

}  // namespace vorn

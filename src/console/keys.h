// The key codes the program's loops test, named once and taken from the PC
// keyboard table of the terminal layer, so that the two cannot disagree.
#pragma once

#include "term/pc_keys.h"
#include "term/terminal.h"

namespace vorn::key {

// Key codes are worked out at compile time from a named key with no modifier, Shift or Ctrl, or
// from a character held with Alt. Being constants, they can serve as case labels in the list and
// line editor switches, where two equal codes would not compile. A key with a modifier has its own
// constant, so loops compare the whole code.
inline constexpr KeyCode Plain(NamedKey k) { return PcKeyCode(k, 0); }
inline constexpr KeyCode Shift(NamedKey k) { return PcKeyCode(k, kModShift); }
inline constexpr KeyCode Ctrl(NamedKey k) { return PcKeyCode(k, kModCtrl); }

inline constexpr KeyCode kBackspace = Plain(NamedKey::kBackspace), kTab = Plain(NamedKey::kTab),
                         kCtrlEnter = Ctrl(NamedKey::kEnter), kEnter = Plain(NamedKey::kEnter),
                         kEsc = Plain(NamedKey::kEsc);
inline constexpr KeyCode kF1 = Plain(NamedKey::kF1), kF2 = Plain(NamedKey::kF2), kF3 = Plain(NamedKey::kF3),
                         kF4 = Plain(NamedKey::kF4), kF5 = Plain(NamedKey::kF5), kF6 = Plain(NamedKey::kF6),
                         kF7 = Plain(NamedKey::kF7), kF8 = Plain(NamedKey::kF8), kF9 = Plain(NamedKey::kF9),
                         kF10 = Plain(NamedKey::kF10);
inline constexpr KeyCode kShiftF7 = Shift(NamedKey::kF7);
inline constexpr KeyCode kCtrlF1 = Ctrl(NamedKey::kF1), kCtrlF2 = Ctrl(NamedKey::kF2), kCtrlF3 = Ctrl(NamedKey::kF3),
                         kCtrlF4 = Ctrl(NamedKey::kF4), kCtrlF5 = Ctrl(NamedKey::kF5), kCtrlF6 = Ctrl(NamedKey::kF6),
                         kCtrlF7 = Ctrl(NamedKey::kF7), kCtrlF8 = Ctrl(NamedKey::kF8), kCtrlF9 = Ctrl(NamedKey::kF9),
                         kCtrlF10 = Ctrl(NamedKey::kF10);
inline constexpr KeyCode kHome = Plain(NamedKey::kHome), kUp = Plain(NamedKey::kUp), kPgUp = Plain(NamedKey::kPgUp),
                         kLeft = Plain(NamedKey::kLeft), kRight = Plain(NamedKey::kRight), kEnd = Plain(NamedKey::kEnd),
                         kDown = Plain(NamedKey::kDown), kPgDn = Plain(NamedKey::kPgDn), kIns = Plain(NamedKey::kIns),
                         kDel = Plain(NamedKey::kDel);
inline constexpr KeyCode kCtrlLeft = Ctrl(NamedKey::kLeft), kCtrlRight = Ctrl(NamedKey::kRight),
                         kCtrlEnd = Ctrl(NamedKey::kEnd), kCtrlPgDn = Ctrl(NamedKey::kPgDn),
                         kCtrlHome = Ctrl(NamedKey::kHome), kCtrlPgUp = Ctrl(NamedKey::kPgUp);
inline constexpr KeyCode kAlt1 = AltCharKey('1'), kAlt8 = AltCharKey('8'), kAlt0 = AltCharKey('0'),
                         kAltMinus = AltCharKey('-');
inline constexpr KeyCode kShiftTab = Shift(NamedKey::kTab), kAltX = AltCharKey('x'), kAltH = AltCharKey('h');
inline constexpr KeyCode kFirstExtended = ExtendedKey(0);
// F12 brings up the Ctrl layer of the key bar, pressed again the Alt layer,
// once more the normal one; the next key is read as pressed with the
// layer's modifier. It reaches the program through tmux and GNU screen,
// which keep no lone Ctrl or Alt for themselves to report.
inline constexpr KeyCode kLayerKey = Plain(NamedKey::kF12);

}  // namespace vorn::key

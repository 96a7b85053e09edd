// PC keyboard codes: what a PC keyboard gives for each key and modifier, as
// KeyCode values (a character code, or 0xFF00 | scan code for an extended key).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "term/terminal.h"

namespace vorn {

constexpr KeyCode ExtendedKey(std::uint8_t scan) { return static_cast<KeyCode>(0xFF00 | scan); }

// Keys with a code of their own for each modifier.
enum class NamedKey : std::uint8_t {
  // clang-format off
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kHome, kUp, kPgUp, kLeft, kCenter, kRight, kEnd, kDown, kPgDn, kIns, kDel,
  kTab, kEnter, kEsc, kBackspace,
  // clang-format on
  kCount
};

struct PcKeyRow {
  KeyCode plain, shift, ctrl, alt;  // 0: the PC gives nothing
};

namespace pc_keys_detail {
constexpr KeyCode X(std::uint8_t scan) { return ExtendedKey(scan); }
}  // namespace pc_keys_detail

// One row per key in NamedKey order. Alt beats Ctrl beats Shift, as in the
// PC's keyboard handler; Shift leaves the grey cursor keys unchanged.
inline constexpr std::array<PcKeyRow, static_cast<size_t>(NamedKey::kCount)> kPcKeys = [] {
  using pc_keys_detail::X;
  return std::array<PcKeyRow, static_cast<size_t>(NamedKey::kCount)>{{
      //   plain    Shift    Ctrl     Alt
      {X(0x3B), X(0x54), X(0x5E), X(0x68)},  // F1
      {X(0x3C), X(0x55), X(0x5F), X(0x69)},  // F2
      {X(0x3D), X(0x56), X(0x60), X(0x6A)},  // F3
      {X(0x3E), X(0x57), X(0x61), X(0x6B)},  // F4
      {X(0x3F), X(0x58), X(0x62), X(0x6C)},  // F5
      {X(0x40), X(0x59), X(0x63), X(0x6D)},  // F6
      {X(0x41), X(0x5A), X(0x64), X(0x6E)},  // F7
      {X(0x42), X(0x5B), X(0x65), X(0x6F)},  // F8
      {X(0x43), X(0x5C), X(0x66), X(0x70)},  // F9
      {X(0x44), X(0x5D), X(0x67), X(0x71)},  // F10
      {X(0x85), X(0x87), X(0x89), X(0x8B)},  // F11
      {X(0x86), X(0x88), X(0x8A), X(0x8C)},  // F12
      {X(0x47), X(0x47), X(0x77), X(0x97)},  // Home
      {X(0x48), X(0x48), X(0x8D), X(0x98)},  // Up
      {X(0x49), X(0x49), X(0x84), X(0x99)},  // PgUp
      {X(0x4B), X(0x4B), X(0x73), X(0x9B)},  // Left
      {X(0x4C), X(0x4C), X(0x8F), 0},        // Center (keypad 5); Alt starts a code entry
      {X(0x4D), X(0x4D), X(0x74), X(0x9D)},  // Right
      {X(0x4F), X(0x4F), X(0x75), X(0x9F)},  // End
      {X(0x50), X(0x50), X(0x91), X(0xA0)},  // Down
      {X(0x51), X(0x51), X(0x76), X(0xA1)},  // PgDn
      {X(0x52), X(0x52), X(0x92), X(0xA2)},  // Ins
      {X(0x53), X(0x53), X(0x93), X(0xA3)},  // Del
                                             // clang-format off
      {9,       X(0x0F), X(0x94), X(0xA5)},  // Tab
      {13,      13,      10,      X(0x1C)},  // Enter
      {27,      27,      27,      X(0x01)},  // Esc
      {8,       8,       127,     X(0x0E)},  // Backspace
                                             // clang-format on
  }};
}();
static_assert(kPcKeys.size() == 27);

// Modifier bits as terminals number them (the parameter value minus one).
inline constexpr int kModShift = 1, kModAlt = 2, kModCtrl = 4;

// The PC code of a named key under the given modifiers, 0 for none.
constexpr KeyCode PcKeyCode(NamedKey key, int mods) {
  const PcKeyRow& row = kPcKeys[static_cast<size_t>(key)];
  if (mods & kModAlt) return row.alt;
  if (mods & kModCtrl) return row.ctrl;
  if (mods & kModShift) return row.shift;
  return row.plain;
}

// Scan codes of the character keys, laid out as the PC keyboard's rows: the
// key at index i of a row has scan code first + i, unshifted and shifted
// (US layout). Alt + a character key gives 0xFF00 | its scan code.
struct KeyboardRow {
  std::uint8_t first_scan;
  std::string_view plain;
  std::string_view shifted;
};
inline constexpr std::array<KeyboardRow, 4> kKeyboardRows = {{
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    // The digit row: Alt-1..Alt-9 are 0x78..0x80, Alt-0 0x81, Alt-minus 0x82.
    {0x78, "1234567890-=", "!@#$%^&*()_+"},
}};

// Alt + the printable ASCII character c (either case): the PC code, or 0.
constexpr KeyCode AltCharKey(char32_t c) {
  if (c == ' ') return ' ';  // Alt-Space gives the space character itself
  for (const KeyboardRow& row : kKeyboardRows) {
    for (size_t i = 0; i < row.plain.size(); ++i) {
      if (c == static_cast<unsigned char>(row.plain[i]) || c == static_cast<unsigned char>(row.shifted[i])) {
        return ExtendedKey(static_cast<std::uint8_t>(row.first_scan + i));
      }
    }
  }
  return 0;
}

// Ctrl + the printable ASCII character c: the PC code, or 0. Letters give
// 1..26; Ctrl-2 (and Ctrl-@) gives character 0 with scan code 3.
constexpr KeyCode CtrlCharKey(char32_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(c - 'a' + 1);
  if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(c - 'A' + 1);
  switch (c) {
    case '[': return 27;
    case '\\': return 28;
    case ']': return 29;
    // clang-format off
    case '6': case '^': return 30;
    case '-': case '_': return 31;
    case '2': case '@': return ExtendedKey(0x03);
    // clang-format on
    case ' ': return ' ';
    default: return 0;
  }
}

// The key pressed with Ctrl (kModCtrl) or Alt (kModAlt) that a PC gives for
// the plain key: a named key's row, or the Ctrl or Alt form of a character
// key; 0 when the PC has none.
constexpr KeyCode WithModifier(KeyCode plain, int mod) {
  for (const PcKeyRow& row : kPcKeys) {
    if (row.plain == plain) return mod == kModAlt ? row.alt : row.ctrl;
  }
  if (plain >= 0x21 && plain < 0x7F) {
    return mod == kModAlt ? AltCharKey(plain) : CtrlCharKey(plain);
  }
  return 0;
}

}  // namespace vorn

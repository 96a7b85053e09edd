#include "term/unicode_keys.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "term/cp437.h"
#include "term/pc_keys.h"

namespace vorn {
namespace {

using K = NamedKey;

InputEvent Key(KeyCode key, int mods) {
  InputEvent e;
  e.kind = key != 0 ? InputEvent::Kind::kKey : InputEvent::Kind::kNone;
  e.key = key;
  e.mods = mods;
  e.escape_encoded = true;
  return e;
}

// Keys that keep their ASCII control code as key code: Esc, Enter, Tab and
// Backspace (127; tmux may say 8).
std::optional<NamedKey> ControlCodeKey(int code) {
  switch (code) {
    case 27: return K::kEsc;
    case 13: return K::kEnter;
    case 9: return K::kTab;
    // clang-format off
    case 127: case 8: return K::kBackspace;
    // clang-format on
    default: return std::nullopt;
  }
}

// kitty's keypad codes from 57399 on: KP_0..KP_9, then . / * - + Enter = ,
// and the navigation keys of the keypad with Num Lock off.
constexpr std::string_view kKeypadChars = "0123456789./*-+\r=,";
constexpr std::array<NamedKey, 11> kKeypadNavigation = {
    // clang-format off
    K::kLeft, K::kRight, K::kUp, K::kDown, K::kPgUp, K::kPgDn,
    K::kHome, K::kEnd,   K::kIns, K::kDel, K::kCenter,
    // clang-format on
};
static_assert(kitty::kKeypadFirst + kKeypadChars.size() + kKeypadNavigation.size() == kitty::kKeypadLast + 1);

KeyCode KeypadKey(int code, int text, int mods) {
  const size_t index = static_cast<size_t>(code - kitty::kKeypadFirst);
  if (index >= kKeypadChars.size()) {
    return PcKeyCode(kKeypadNavigation[index - kKeypadChars.size()], mods);
  }
  const char ch = kKeypadChars[index];
  if (ch == '\r') return PcKeyCode(K::kEnter, mods);
  // With Ctrl or Alt a keypad character gives nothing the program reads
  // (Alt + keypad digits was the PC's code entry).
  if (mods & (kModCtrl | kModAlt)) return 0;
  const int byte = Cp437FromUnicode(static_cast<char32_t>(text != kAbsent ? text : ch));
  return byte > 0 ? static_cast<KeyCode>(byte) : 0;
}

// A key that produces a character: code is its unshifted key, shifted the
// shifted one if known, text the character typed if the terminal says.
KeyCode CharacterKey(int code, int shifted, int text, int raw_mods) {
  const int mods = FoldModifiers(raw_mods);
  if (mods & kModAlt) return AltCharKey(static_cast<char32_t>(code));
  if (mods & kModCtrl) return CtrlCharKey(static_cast<char32_t>(code));
  int ch = code;
  if (text != kAbsent) {
    ch = text;
  } else if ((mods & kModShift) && shifted != kAbsent) {
    ch = shifted;
  } else if (((mods & kModShift) != 0) != ((raw_mods & kitty::kModCapsLock) != 0) && ch >= 'a' && ch <= 'z') {
    ch -= 'a' - 'A';
  }
  const int byte = Cp437FromUnicode(static_cast<char32_t>(ch));
  return byte > 0 ? static_cast<KeyCode>(byte) : 0;
}

KeyCode UnicodeKey(int code, int shifted, int text, int raw_mods) {
  const int mods = FoldModifiers(raw_mods);
  if (auto named = ControlCodeKey(code)) return PcKeyCode(*named, mods);
  if (code >= kitty::kKeypadFirst && code <= kitty::kKeypadLast) return KeypadKey(code, text, mods);
  // Other codes of the private use area are keys the PC did not have (F13
  // and up, media keys, Pause, Menu, lock keys): nothing.
  if (code < 0x20 || (code >= 0xE000 && code <= 0xF8FF)) return 0;
  return CharacterKey(code, shifted, text, raw_mods);
}

bool IsModifierKey(int code) { return code >= kitty::kLeftShift && code <= kitty::kIsoLevel5Shift; }

}  // namespace

int FoldModifiers(int raw_mods) {
  if (raw_mods & (kitty::kModSuper | kitty::kModMeta)) raw_mods |= kModAlt;
  return raw_mods & (kModShift | kModAlt | kModCtrl);
}

InputEvent MapCsiU(const InputToken& token) {
  const int code = token.Param(0);
  const int raw_mods = std::max(token.Param(1, 0, 1) - 1, 0);
  const int event_type = token.Param(1, 1, kitty::kPress);
  if (code == kitty::kLeftControl || code == kitty::kRightControl) {
    // The modifier bits of a modifier key's own event differ between kitty
    // versions (state before or after it), so only the event type counts.
    InputEvent e;
    e.kind = InputEvent::Kind::kCtrlKey;
    e.pressed = event_type != kitty::kRelease;
    e.right = code == kitty::kRightControl;
    return e;
  }
  if (code == kAbsent || IsModifierKey(code)) return {};
  if (event_type == kitty::kRelease) {
    InputEvent e;  // no key, but the modifiers still tell whether Ctrl is down
    e.mods = FoldModifiers(raw_mods);
    return e;
  }
  return Key(UnicodeKey(code, token.Param(0, 1), token.Param(2), raw_mods), FoldModifiers(raw_mods));
}

InputEvent MapModifyOtherKeys(const InputToken& token) {
  const int raw_mods = std::max(token.Param(1, 0, 1) - 1, 0);
  const int code = token.Param(2);
  if (code == kAbsent) return {};
  // The code is what the key typed (Shift included), so it is its own text,
  // except under Ctrl or Alt, where the key itself matters.
  const bool plain = (FoldModifiers(raw_mods) & (kModCtrl | kModAlt)) == 0;
  const int text = plain && code >= 0x20 && code != 127 ? code : kAbsent;
  return Key(UnicodeKey(code, kAbsent, text, raw_mods), FoldModifiers(raw_mods));
}

}  // namespace vorn

#include "term/key_mapper.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "term/cp437.h"
#include "term/legacy_keys.h"
#include "term/pc_keys.h"
#include "term/unicode_keys.h"

namespace vorn {
namespace {

using Kind = InputEvent::Kind;
using K = NamedKey;

InputEvent Key(KeyCode key, int mods = -1) {
  InputEvent e;
  e.kind = key != 0 ? Kind::kKey : Kind::kNone;
  e.key = key;
  e.mods = mods;
  return e;
}

InputEvent Simple(Kind kind, int value = 0, int state = 0) {
  InputEvent e;
  e.kind = kind;
  e.value = value;
  e.state = state;
  return e;
}

// The Linux console's shift state as modifier bits: its Shift (bit 0) and
// Ctrl (bit 2) are where terminals put them. Its Alt is left out: Alt with a
// function or cursor key switches consoles and never reaches us.
int ShiftStateMods(int shift_state) { return shift_state == kNoShiftState ? 0 : shift_state & (kModShift | kModCtrl); }

// --- plain bytes -------------------------------------------------------------------

KeyCode ByteKey(std::uint8_t b, int shift_state) {
  switch (b) {
    case 0x00:
      return CtrlCharKey('@');  // Ctrl-Space, Ctrl-2, Ctrl-@
    // clang-format off
    case 0x08: case 0x7F: return PcKeyCode(K::kBackspace, 0);
    // clang-format on
    case 0x09: return PcKeyCode(K::kTab, ShiftStateMods(shift_state));
    case 0x0D: return PcKeyCode(K::kEnter, ShiftStateMods(shift_state));
    default: return b;  // LF is 10, the PC's Ctrl-Enter, as Ctrl-J is there
  }
}

// ESC + byte: Alt + that key.
KeyCode AltByteKey(std::uint8_t b) {
  switch (b) {
    case 0x0D: return PcKeyCode(K::kEnter, kModAlt);
    // The Linux console's back-tab, and what urxvt sends for Alt-Tab, which
    // window managers take anyway.
    case 0x09: return PcKeyCode(K::kTab, kModShift);
    // clang-format off
    case 0x08: case 0x7F: return PcKeyCode(K::kBackspace, kModAlt);
    // clang-format on
    default: break;
  }
  if (b >= 1 && b <= 26) return AltCharKey(static_cast<char32_t>(b + 'a' - 1));  // Ctrl-Alt-letter
  if (b >= 0x20 && b < 0x7F) return AltCharKey(b);
  return 0;
}

InputEvent MapByte(const InputToken& t, int shift_state) {
  return Key(t.alt ? AltByteKey(t.byte) : ByteKey(t.byte, shift_state));
}

InputEvent MapCodePoint(const InputToken& t) {
  if (t.alt) return {};  // Alt + a non-ASCII character: no PC key
  const int byte = Cp437FromUnicode(t.code_point);
  return Key(byte > 0 ? static_cast<KeyCode>(byte) : 0);
}

// --- named keys of the classic encodings ----------------------------------------

// The modifiers a sequence reports in its second parameter ("CSI 1;5P",
// "CSI 15;5~"), with the event type of the kitty protocol after a colon.
struct ReportedMods {
  int mods = 0;
  bool present = false;
  bool release = false;
};

ReportedMods ModsOf(const InputToken& t) {
  ReportedMods m;
  m.present = t.param_count >= 2 && t.Param(1) != kAbsent;
  m.mods = m.present ? FoldModifiers(std::max(t.Param(1) - 1, 0)) : 0;
  m.release = t.Param(1, 1, kitty::kPress) == kitty::kRelease;
  return m;
}

InputEvent NamedKeyEvent(const LegacyKey& key, const ReportedMods& reported, int shift_state, bool alt_prefix) {
  int mods = key.implied_mods | reported.mods;
  // Only a sequence that carries no modifiers of its own takes them from the
  // console's shift state.
  if (!reported.present && key.implied_mods == 0) mods |= ShiftStateMods(shift_state);
  if (alt_prefix) mods |= kModAlt;
  if (reported.release) {
    InputEvent e;
    e.mods = mods;
    return e;
  }
  return Key(PcKeyCode(key.key, mods), mods);
}

constexpr int kPasteStartNumber = 200;
constexpr int kPasteEndNumber = 201;

InputEvent MapTilde(const InputToken& t, int shift_state) {
  const int number = t.Param(0);
  if (t.final == '~' && number == 27) return MapModifyOtherKeys(t);
  if (t.final == '~' && number == kPasteStartNumber && !t.alt && t.param_count == 1) {
    return Simple(Kind::kPasteStart);
  }
  const int final_mods = RxvtFinalMods(t.final);
  const std::optional<LegacyKey> key = KeyFromTildeNumber(number);
  if (final_mods < 0 || !key) return {};  // also a stray paste end, 201~
  LegacyKey k = *key;
  k.implied_mods |= final_mods;
  return NamedKeyEvent(k, ModsOf(t), shift_state, t.alt);
}

// Answers to our queries: all carry the private marker '?'.
InputEvent MapReply(const InputToken& t) {
  if (t.final == 'u') return Simple(Kind::kKittyFlags, t.Param(0, 0, 0));
  if (t.final == 'c') return Simple(Kind::kDeviceAttributes);
  if (t.final == 'y' && t.intermediate == '$') {
    return Simple(Kind::kModeReport, t.Param(0, 0, 0), t.Param(1, 0, 0));
  }
  return {};
}

// SGR mouse report "CSI < b ; x ; y M" (press) or "... m" (release), x and
// y counted from 1. Presses of the first button and the wheel count; the
// other buttons, releases and motion are dropped.
// Bits of b: 0-1 the button, 2 Shift, 3 Alt, 4 Ctrl, 5 motion, 6 wheel.
constexpr int kMouseModifiers = 4 | 8 | 16, kMouseMotion = 32, kMouseWheel = 64;

InputEvent MapMouse(const InputToken& t) {
  const int b = t.Param(0), x = t.Param(1), y = t.Param(2);
  if (t.alt || t.final != 'M' || t.param_count != 3 || b < 0 || x < 1 || y < 1 || (b & kMouseMotion) != 0) return {};
  InputEvent e;
  e.kind = Kind::kMouse;
  e.mouse.row = y - 1;
  e.mouse.col = x - 1;
  const int button = b & ~kMouseModifiers;
  if (button == 0) {
    e.mouse.kind = MouseReport::Kind::kClick;
  } else if (button == kMouseWheel) {
    e.mouse.kind = MouseReport::Kind::kWheelUp;
  } else if (button == kMouseWheel + 1) {
    e.mouse.kind = MouseReport::Kind::kWheelDown;
  } else {
    return {};
  }
  return e;
}

InputEvent MapCsi(const InputToken& t, int shift_state) {
  if (t.marker == '?') return MapReply(t);
  if (t.marker == '<') return t.intermediate == 0 ? MapMouse(t) : InputEvent{};
  if (t.marker != 0) return {};  // DA2 and other answers we did not ask for
  if (t.intermediate != 0) return {};
  switch (t.final) {
    case 'u': return t.alt ? InputEvent{} : MapCsiU(t);
    // clang-format off
    case '~': case '^': case '$': case '@': return MapTilde(t, shift_state);
    // clang-format on
    case 'I': return t.param_count == 0 ? Simple(Kind::kFocusIn) : InputEvent{};
    case 'O': return t.param_count == 0 ? Simple(Kind::kFocusOut) : InputEvent{};
    default: break;
  }
  if (auto key = KeyFromCsiFinal(t.final)) return NamedKeyEvent(*key, ModsOf(t), shift_state, t.alt);
  return {};
}

InputEvent MapSs3(const InputToken& t, int shift_state) {
  if (auto key = KeyFromSs3Final(t.final)) {
    // Some terminals put the modifiers into SS3 as its only parameter
    // ("SS3 5 P"); others as the second, like CSI.
    ReportedMods m = ModsOf(t);
    if (!m.present && t.param_count == 1 && t.Param(0) > 1) {
      m.present = true;
      m.mods = FoldModifiers(t.Param(0) - 1);
    }
    return NamedKeyEvent(*key, m, shift_state, t.alt);
  }
  const char ch = KeypadCharFromSs3Final(t.final);
  return ch != 0 && !t.alt ? Key(static_cast<KeyCode>(ch)) : InputEvent{};
}

// DECRQSS answer "1 $ r Ps SP q": the cursor style in force. "0 $ r" means
// the request was not understood.
InputEvent MapDcs(const InputToken& t, std::span<const std::uint8_t> input) {
  const std::string_view body(reinterpret_cast<const char*>(input.data()) + t.string_start, t.string_length);
  constexpr std::string_view kValid = "1$r";
  if (body.size() < kValid.size() + 2 || body.substr(0, kValid.size()) != kValid) return {};
  if (body.substr(body.size() - 2) != " q") return {};
  const std::string_view digits = body.substr(kValid.size(), body.size() - kValid.size() - 2);
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9' || value > 99) return {};
    value = value * 10 + (c - '0');
  }
  return Simple(Kind::kCursorStyle, digits.empty() ? 0 : value);
}

}  // namespace

bool IsPasteEnd(const InputToken& t) {
  return t.kind == InputToken::Kind::kCsi && t.final == '~' && t.marker == 0 && t.intermediate == 0 &&
         t.param_count == 1 && t.Param(0) == kPasteEndNumber;
}

InputEvent MapToken(const InputToken& token, std::span<const std::uint8_t> input, int shift_state) {
  switch (token.kind) {
    case InputToken::Kind::kByte: return MapByte(token, shift_state);
    case InputToken::Kind::kCodePoint: return MapCodePoint(token);
    case InputToken::Kind::kCsi: return MapCsi(token, shift_state);
    case InputToken::Kind::kSs3: return MapSs3(token, shift_state);
    case InputToken::Kind::kLinuxFkey: {
      auto key = KeyFromLinuxFkey(token.final);
      return key ? NamedKeyEvent(*key, {}, shift_state, token.alt) : InputEvent{};
    }
    case InputToken::Kind::kDcs: return MapDcs(token, input);
  }
  return {};
}

}  // namespace vorn

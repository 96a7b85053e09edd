// Gives a scanned input unit its meaning: a PC key, a Ctrl key going down or
// up, a focus change, or a terminal's answer to one of our queries. Every
// known encoding is accepted whatever TERM says: a multiplexer passes keys
// through in the outer terminal's own forms.
#pragma once

#include <cstdint>
#include <span>

#include "term/input_scanner.h"
#include "term/terminal.h"

namespace vorn {

struct InputEvent {
  enum class Kind : std::uint8_t {
    kNone,     // consumed with no effect: a key release, an unknown key
    kKey,      // key
    kCtrlKey,  // a Ctrl key itself went down (pressed) or up
    kFocusIn,
    kFocusOut,
    kKittyFlags,        // answer to the kitty protocol query: value = flags
    kDeviceAttributes,  // answer to DA1: ends the answers to our queries
    kModeReport,        // DECRQM answer: value = mode, state = its state
    kCursorStyle,       // DECRQSS answer for the cursor style: value = Ps
    kPasteStart,        // CSI 200 ~: bracketed paste begins
    kMouse,             // an SGR mouse press: mouse
  };
  Kind kind = Kind::kNone;
  KeyCode key = 0;
  // The key came as an escape sequence (kitty, modifyOtherKeys), so the
  // tty's own interrupt and suspend characters were never seen by it.
  bool escape_encoded = false;
  // The modifier bits the event reports (Shift 1, Alt 2, Ctrl 4), or -1 when
  // the encoding carries none (plain bytes).
  int mods = -1;
  bool pressed = false;  // kCtrlKey
  bool right = false;    // kCtrlKey: the right Ctrl key
  int value = 0;
  int state = 0;
  MouseReport mouse;  // kMouse
};

// The Linux console's shift state (TIOCLINUX 6): bit 0 Shift, bit 2 Ctrl.
// It qualifies keys whose sequence carries no modifiers there: Ctrl-F1 sends
// the same bytes as F1.
inline constexpr int kNoShiftState = -1;

// CSI 201 ~, the end of a bracketed paste.
bool IsPasteEnd(const InputToken& token);

// input is the whole unit the token was scanned from (for DCS bodies).
InputEvent MapToken(const InputToken& token, std::span<const std::uint8_t> input, int shift_state = kNoShiftState);

}  // namespace vorn

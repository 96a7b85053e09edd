// Keys identified by a Unicode key code plus modifier bits: the kitty
// keyboard protocol ("CSI code[:shifted] ; mods[:event] ; text u"), tmux's
// extended keys (same form) and xterm's modifyOtherKeys ("CSI 27 ; mods ;
// code ~").
#pragma once

#include "term/key_mapper.h"

namespace vorn {

// kitty's codes for keys without a character (private use area).
namespace kitty {
inline constexpr int kLeftShift = 57441, kLeftControl = 57442, kRightControl = 57448;
inline constexpr int kIsoLevel5Shift = 57454;  // the last modifier key
inline constexpr int kKeypadFirst = 57399, kKeypadLast = 57427;
// Modifier bits beyond Shift/Alt/Ctrl: Super 8, Hyper 16, Meta 32, Caps Lock
// 64, Num Lock 128.
inline constexpr int kModSuper = 8, kModMeta = 32, kModCapsLock = 64;
// Event types (the sub-parameter after the modifiers).
inline constexpr int kPress = 1, kRepeat = 2, kRelease = 3;
}  // namespace kitty

// Folds a terminal's modifier bits to Shift/Alt/Ctrl: Super and Meta count
// as Alt (xterm reports its Alt as Meta under some settings); lock bits and
// Hyper are dropped.
int FoldModifiers(int raw_mods);

// "CSI ... u" as sent by kitty and tmux.
InputEvent MapCsiU(const InputToken& token);
// "CSI 27 ; mods ; code ~": the code is the character the key produced.
InputEvent MapModifyOtherKeys(const InputToken& token);

}  // namespace vorn

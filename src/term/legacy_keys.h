// The named keys of the classic encodings: "CSI n ~" numbers (xterm, VTE,
// rxvt, Linux console, tmux, screen), the final letters of CSI and SS3
// sequences, and the Linux console's "ESC [ [ A..E".
#pragma once

#include <optional>

#include "term/pc_keys.h"

namespace vorn {

// A named key and the modifiers its encoding implies by itself (rxvt's
// Shift-F3 is "CSI 25 ~", its Ctrl-Up "SS3 a").
struct LegacyKey {
  NamedKey key;
  int implied_mods = 0;
};

std::optional<LegacyKey> KeyFromTildeNumber(int number);
std::optional<LegacyKey> KeyFromCsiFinal(char final);
std::optional<LegacyKey> KeyFromSs3Final(char final);
std::optional<LegacyKey> KeyFromLinuxFkey(char final);

// The character of an application-keypad key ("SS3 p" is 0), or 0.
char KeypadCharFromSs3Final(char final);

// rxvt's finals for "CSI n <final>": '~' none, '^' Ctrl, '$' Shift, '@'
// Ctrl+Shift. -1 for any other final.
int RxvtFinalMods(char final);

}  // namespace vorn

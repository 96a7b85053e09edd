// PC text attribute -> SGR (Select Graphic Rendition) parameters.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "term/cursor_moves.h"

namespace vorn {

// CGA colour order (blue = 1, red = 4) against ANSI order (red = 1, blue = 4):
// PC colour n is ANSI colour kCgaToAnsi[n]. The same permutation serves the
// foreground (30+, bright 90+) and the background (40+).
//
//   PC    0 black  1 blue  2 green  3 cyan  4 red  5 magenta  6 brown  7 grey
//   ANSI  0        4       2        6       1      5          3        7
inline constexpr std::array<std::uint8_t, 8> kCgaToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// The rendition the terminal writes with, as far as the program knows:
// a PC attribute 0..255, or one of these.
inline constexpr int kAttrUnknown = -1;  // anything: the next change is sent whole
inline constexpr int kAttrDefault = -2;  // the terminal's defaults, after "ESC [ 0 m"

// Appends the full rendition for attr, always starting from 0 so no state
// of an earlier run leaks in: "ESC [ 0 ; fg ; bg m", plus ";5" for blink.
//   bits 0-3  foreground: 0..7 -> 30+A[fg], 8..15 -> 90+A[fg-8]
//   bits 4-6  background: 40+A[bg] (no bright backgrounds: bit 7 is blink)
//   bit  7    blink (SGR 5)
void AppendSgr(std::string& out, std::uint8_t attr);

// The shortest SGR that turns rendition `from` into attribute `to`: only the
// parts that differ (foreground, background, blink on 5 / off 25), or the
// whole rendition when that is shorter or `from` is unknown. Empty when
// nothing changes. The Linux console draws 90..97 as bold 30..37, and bold
// stays with a later 30..37: going from a bright to a dark foreground there
// also sends 22 (normal intensity).
ShortSequence SgrChange(int from, std::uint8_t to, bool linux_console);

}  // namespace vorn

// The marker keys of the Code view: a branch on the page is followed by
// typing the character of its marker, and the first character of the
// reference alphabet ("0") walks back through the places jumped from.
#pragma once

#include <cstdint>

#include "state/code_view_state.h"
#include "state/view_positions.h"
#include "term/terminal.h"

namespace vorn {

inline constexpr std::uint8_t kNoLetter = 0xFF;

// The character a key stands for in marker selection: upper case (code page
// 866 Cyrillic letters included), and a Cyrillic capital on a letter key of
// the Russian layout as the Latin capital on the same key, so that markers
// can be typed in either layout and either case. kNoLetter for keys that
// are no character.
std::uint8_t KeyLetter(KeyCode key);

// Jumps to the target of the page's reference index (frame and cursor go
// there) and remembers where it was. False, with nothing changed, when the
// page has no branch with that marker.
bool FollowReference(CodeViewState& code, ViewPositions& at, int index);

// Goes back to the place the newest jump not yet walked back started from;
// repeated, it walks back through the last 16 jumps, newest first, and then
// begins again with the newest. Nothing before the first jump.
void JumpBack(CodeViewState& code, ViewPositions& at);

// The places jumped from belong to one file: in another (file, its entry
// in the file list) the walk back starts empty.
void KeepJumpsOf(CodeViewState& code, int file);

// A character key in the Code view: the back key, a marker of the page, or
// neither (false: the caller beeps).
bool SelectMarker(CodeViewState& code, ViewPositions& at, KeyCode key);

}  // namespace vorn

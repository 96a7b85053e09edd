// The control sequences the terminal layer sends, each with what it does and
// which terminals need it. CSI = ESC [.
#pragma once

#include <string_view>

namespace vorn::seq {

// --- screen and modes ----------------------------------------------------------
// Alternate screen: saves the user's screen and cursor, cleared on entry;
// leaving restores both (xterm family, VTE, kitty, urxvt, tmux, Linux >= 6.18).
inline constexpr std::string_view kAltScreenOn = "\x1b[?1049h";
inline constexpr std::string_view kAltScreenOff = "\x1b[?1049l";
// Where there is no alternate screen (DEC VTs): the screen is cleared on
// entry and again at exit, so the exit message stands on an empty screen.
inline constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";
// Autowrap: off while we run, so writing the bottom-right cell never scrolls.
inline constexpr std::string_view kAutowrapOff = "\x1b[?7l";
inline constexpr std::string_view kAutowrapOn = "\x1b[?7h";
// Cursor visibility (DECTCEM).
inline constexpr std::string_view kCursorHide = "\x1b[?25l";
inline constexpr std::string_view kCursorShow = "\x1b[?25h";
// Attributes back to the terminal's defaults.
inline constexpr std::string_view kSgrReset = "\x1b[0m";
// Synchronized output: the terminal holds the picture until the end mark, so
// a frame appears at once (kitty, foot, WezTerm, tmux >= 3.7 ...).
inline constexpr std::string_view kSyncBegin = "\x1b[?2026h";
inline constexpr std::string_view kSyncEnd = "\x1b[?2026l";
// Erase to the end of the line / of the screen, in the current background.
inline constexpr std::string_view kEraseLine = "\x1b[K";
inline constexpr std::string_view kEraseBelow = "\x1b[J";
inline constexpr std::string_view kBell = "\x07";
// Scroll region (DECSTBM) back to the whole screen. The renderer sets a
// region only around a move of rows and resets it in the same write; the
// restore sends it too, in case a signal cut such a write short.
inline constexpr std::string_view kScrollRegionReset = "\x1b[r";

// --- cursor shape ------------------------------------------------------------------
// DECSCUSR: 2 steady block (insert), 4 steady underline (overwrite), 0 the
// user's configured shape. The Linux console ignores it silently.
inline constexpr std::string_view kCursorBlock = "\x1b[2 q";
inline constexpr std::string_view kCursorUnderline = "\x1b[4 q";
inline constexpr std::string_view kCursorDefault = "\x1b[0 q";
// The Linux console's own cursor sizes: 6 full block, 2 underline, 0 default.
inline constexpr std::string_view kLinuxCursorBlock = "\x1b[?6c";
inline constexpr std::string_view kLinuxCursorUnderline = "\x1b[?2c";
inline constexpr std::string_view kLinuxCursorDefault = "\x1b[?0c";

// --- keyboard --------------------------------------------------------------------
// xterm's meta-sends-escape: Alt-x arrives as ESC x instead of the UTF-8 of
// x + 0x80 (Debian's xterm default); others ignore it.
// The user's setting is saved first (XTSAVE) and put back at exit (XTRESTORE).
inline constexpr std::string_view kMetaEscapeOn = "\x1b[?1036s\x1b[?1036h";
inline constexpr std::string_view kMetaEscapeRestore = "\x1b[?1036r";
// Bracketed paste: pasted text arrives between CSI 200 ~ and CSI 201 ~, so
// it can be told from typed keys (xterm, VTE, kitty, urxvt, tmux, screen).
// Mouse presses and releases reported (1000) in the SGR form (1006), which
// states rows and columns of any size as decimal numbers: xterm, VTE,
// kitty, urxvt, tmux, GNU screen. Shift and the mouse still select text in
// the terminal.
inline constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1006h";
inline constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1000l";
inline constexpr std::string_view kBracketedPasteOn = "\x1b[?2004h";
inline constexpr std::string_view kBracketedPasteOff = "\x1b[?2004l";
// kitty keyboard protocol: push flags 1|2|4|8|16 (disambiguate, event types,
// alternate keys, all keys as escapes, text), so modifier keys report press
// and release; pop restores the flags the screen had.
inline constexpr std::string_view kKittyPush = "\x1b[>31u";
inline constexpr std::string_view kKittyPop = "\x1b[<u";
// Focus reporting (CSI I / CSI O): a focus loss counts as Ctrl released,
// since the terminal sends no release for a key let go in another window.
inline constexpr std::string_view kFocusReportOn = "\x1b[?1004h";
inline constexpr std::string_view kFocusReportOff = "\x1b[?1004l";

// --- queries, answered in order, DA1 last -----------------------------------------
// kitty protocol flags: the answer CSI ? flags u means the protocol is there.
inline constexpr std::string_view kQueryKitty = "\x1b[?u";
// DECRQM for mode 2026: CSI ? 2026 ; Ps $ y, Ps 1 or 2 = supported.
inline constexpr std::string_view kQuerySync = "\x1b[?2026$p";
// DECRQSS for the cursor style: ESC P 1 $ r Ps SP q ESC \, to restore at exit.
inline constexpr std::string_view kQueryCursorStyle = "\x1bP$q q\x1b\\";
// Primary device attributes: every terminal answers, so it ends the queries.
inline constexpr std::string_view kQueryDa1 = "\x1b[c";

}  // namespace vorn::seq

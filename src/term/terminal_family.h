// What the terminal named by TERM can take: whether a full-screen program can
// run on it at all, and which of the modes and queries to send it. Decided
// once at start from the name alone; a terminal that does not know a mode or
// a query is not sent it, as terminfo-driven programs do.
#pragma once

#include <string_view>

namespace vorn {

enum class TermFamily : unsigned char {
  kNone,          // TERM unset or empty: nothing is known of the terminal
  kNoCursor,      // dumb, vt52: no ANSI cursor addressing, refused
  kLinuxConsole,  // linux: alternate screen, its own cursor sizes, no queries
  kDecVt,         // vt100 .. vt520: ANSI, but no alternate screen, paste or queries
  kXtermLike,     // everything else (xterm, VTE, kitty, urxvt, tmux, screen, ...)
};

struct TermCapabilities {
  TermFamily family = TermFamily::kXtermLike;
  bool full_screen = true;       // a full-screen program can run on it
  bool alternate_screen = true;  // CSI ?1049h/l
  bool bracketed_paste = true;   // CSI ?2004h/l
  bool meta_escape = true;       // xterm's CSI ?1036 with XTSAVE/XTRESTORE
  bool queries = true;           // kitty flags, DECRQM 2026, DECRQSS, DA1
  bool mouse = true;             // CSI ?1000h with SGR reports, CSI ?1006h
};

// term is TERM's value; set is false when TERM is not in the environment.
TermCapabilities CapabilitiesOf(std::string_view term, bool set = true);
// The same for this process's TERM.
TermCapabilities CapabilitiesOfEnvironment();

}  // namespace vorn

#include "term/terminal_family.h"

#include <cctype>
#include <cstdlib>

namespace vorn {
namespace {

// "vt" and a digit: the DEC terminals and their emulations by name.
bool IsDecName(std::string_view term) {
  return term.size() > 2 && term.starts_with("vt") && std::isdigit(static_cast<unsigned char>(term[2])) != 0;
}

// The family's name is TERM up to the first "-" (xterm-256color, vt100-am,
// linux-16color, screen.xterm-256color keeps "screen.xterm").
std::string_view BaseName(std::string_view term) { return term.substr(0, term.find('-')); }

TermCapabilities Of(TermFamily family) {
  TermCapabilities c;
  c.family = family;
  switch (family) {
    case TermFamily::kNone:
    case TermFamily::kNoCursor: c = {family, false, false, false, false, false, false}; break;
    // Linux 6.18 and later take the alternate screen, older ones ignore it;
    // paste, meta mode, every query and xterm's mouse reports are unknown to
    // the console.
    case TermFamily::kLinuxConsole: c = {family, true, true, false, false, false, false}; break;
    // A VT100 or VT220 knows none of the private modes from 1000 on (mouse
    // reports among them) and no kitty or DECRQM query; its picture stays
    // after exit and is cleared.
    case TermFamily::kDecVt: c = {family, true, false, false, false, false, false}; break;
    case TermFamily::kXtermLike: break;
  }
  return c;
}

}  // namespace

TermCapabilities CapabilitiesOf(std::string_view term, bool set) {
  if (!set || term.empty()) return Of(TermFamily::kNone);
  const std::string_view base = BaseName(term);
  if (base == "dumb" || base == "vt52") return Of(TermFamily::kNoCursor);
  if (base == "linux") return Of(TermFamily::kLinuxConsole);
  if (IsDecName(base)) return Of(TermFamily::kDecVt);
  return Of(TermFamily::kXtermLike);
}

TermCapabilities CapabilitiesOfEnvironment() {
  const char* term = std::getenv("TERM");
  return CapabilitiesOf(term == nullptr ? std::string_view() : std::string_view(term), term != nullptr);
}

}  // namespace vorn

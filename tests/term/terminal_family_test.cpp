/*
 * Checks which family a TERM name is sorted into and which capabilities come with it. One table
 * drives one test: the loop hands each name to CapabilitiesOf and compares the family and six
 * flags with the row. The comparisons are EXPECTs that print the name, so a wrong field does not
 * hide the fields or rows after it.
 */
#include "term/terminal_family.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {
namespace {

// Rows are filled by position and the six flags are all bool, so reordering them here without
// reordering the table would compile and silently swap expectations.
struct FamilyCase {
  const char* term;  // nullptr: TERM is not set
  TermFamily family;
  bool full_screen, alternate_screen, bracketed_paste, meta_escape, queries, mouse;
};

// The last two rows are near misses: "vte" begins like "vt100" and "dumbo" like "dumb", yet both
// count as xterm-like, so a bare prefix match would fail here. Suffixes as in "vt220-8bit" and
// "linux-16color" keep the family.
constexpr FamilyCase kCases[] = {
    // clang-format off
    // TERM              family                      full   alt    paste  meta   queries mouse
    {nullptr,            TermFamily::kNone,          false, false, false, false, false,  false},
    {"",                 TermFamily::kNone,          false, false, false, false, false,  false},
    {"dumb",             TermFamily::kNoCursor,      false, false, false, false, false,  false},
    {"vt52",             TermFamily::kNoCursor,      false, false, false, false, false,  false},
    {"vt100",            TermFamily::kDecVt,         true,  false, false, false, false,  false},
    {"vt220-8bit",       TermFamily::kDecVt,         true,  false, false, false, false,  false},
    {"linux",            TermFamily::kLinuxConsole,  true,  true,  false, false, false,  false},
    {"linux-16color",    TermFamily::kLinuxConsole,  true,  true,  false, false, false,  false},
    {"xterm-256color",   TermFamily::kXtermLike,     true,  true,  true,  true,  true,   true},
    {"tmux-256color",    TermFamily::kXtermLike,     true,  true,  true,  true,  true,   true},
    {"screen",           TermFamily::kXtermLike,     true,  true,  true,  true,  true,   true},
    {"xterm-kitty",      TermFamily::kXtermLike,     true,  true,  true,  true,  true,   true},
    {"vte",              TermFamily::kXtermLike,     true,  true,  true,  true,  true,   true},  // not a DEC name
    {"dumbo",            TermFamily::kXtermLike,     true,  true,  true,  true,  true,   true},
    // clang-format on
};

TEST(TerminalFamily, ModesAndQueriesByName) {
  for (const FamilyCase& c : kCases) {
    // A std::string must not be built from a null pointer, so the unset case gets a printable
    // label.
    const std::string name = c.term == nullptr ? "(unset)" : c.term;
    // Unset and empty go through different calls, the first with an explicit false, though their
    // rows expect the same result.
    const TermCapabilities got = c.term == nullptr ? CapabilitiesOf({}, false) : CapabilitiesOf(c.term);
    EXPECT_EQ(got.family, c.family) << name;
    EXPECT_EQ(got.full_screen, c.full_screen) << name;
    EXPECT_EQ(got.alternate_screen, c.alternate_screen) << name;
    EXPECT_EQ(got.bracketed_paste, c.bracketed_paste) << name;
    EXPECT_EQ(got.meta_escape, c.meta_escape) << name;
    EXPECT_EQ(got.queries, c.queries) << name;
    EXPECT_EQ(got.mouse, c.mouse) << name;
  }
}

}  // namespace
}  // namespace vorn

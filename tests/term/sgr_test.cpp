// PC attributes to SGR, and the mode stack's unwinding order.
#include "term/sgr.h"

#include <gtest/gtest.h>

#include "term/mode_stack.h"

namespace vorn {
namespace {

TEST(Sgr, AttributesInCgaOrderBecomeAnsiColours) {
  const struct {
    std::uint8_t attr;
    const char* sgr;
  } cases[] = {
      {0x07, "\x1b[0;37;40m"},    // grey on black
      {0x1B, "\x1b[0;96;44m"},    // bright cyan on blue
      {0x71, "\x1b[0;34;47m"},    // blue on grey
      {0x4E, "\x1b[0;93;41m"},    // yellow on red
      {0x5E, "\x1b[0;93;45m"},    // yellow on magenta
      {0x60, "\x1b[0;30;43m"},    // black on brown
      {0x03, "\x1b[0;36;40m"},    // cyan
      {0x08, "\x1b[0;90;40m"},    // dark grey
      {0x0C, "\x1b[0;91;40m"},    // bright red
      {0x8F, "\x1b[0;97;40;5m"},  // blinking white on black
      {0xF1, "\x1b[0;34;47;5m"},  // blinking blue on grey: no bright background
      {0xFF, "\x1b[0;97;47;5m"},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendSgr(out, c.attr);
    EXPECT_EQ(out, c.sgr) << std::hex << int{c.attr};
  }
}

TEST(ModeStack, UnwindsInReverseAndReplays) {
  ModeStack modes;
  std::string out;
  modes.Push("<a>", "</a>", out);
  const size_t b = modes.Push("", "</b>", out);
  modes.Push("<c>", "</c>", out);
  EXPECT_EQ(out, "<a><c>");
  EXPECT_EQ(modes.LeaveAll(), "</c></b></a>");
  EXPECT_EQ(modes.EnterAll(), "<a><c>");
  modes.ReplaceOff(b, "</B>");
  EXPECT_EQ(modes.LeaveAll(), "</c></B></a>");
}

}  // namespace
}  // namespace vorn

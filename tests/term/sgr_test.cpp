// PC attributes to SGR, and the mode stack's unwinding order.
#include "term/sgr.h"

#include <gtest/gtest.h>

#include "term/mode_stack.h"
#include "vt_model.h"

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

namespace vorn {
namespace {

TEST(SgrChange, SendsOnlyWhatDiffers) {
  const struct {
    int from;
    std::uint8_t to;
    bool linux_console;
    const char* sgr;
  } cases[] = {
      {0x1B, 0x1B, false, ""},
      {0x1B, 0x13, false, "\x1b[36m"},     // the foreground only
      {0x1B, 0x4B, false, "\x1b[41m"},     // the background only
      {0x1B, 0x71, false, "\x1b[34;47m"},  // both
      {0x71, 0xF1, false, "\x1b[5m"},      // blink on
      {0xF1, 0x71, false, "\x1b[25m"},     // blink off
      {0x1B, 0x13, true, "\x1b[22;36m"},   // bright to dark on the Linux console
      {0x13, 0x1B, true, "\x1b[96m"},
      {0x1B, 0x1E, true, "\x1b[93m"},                // bright to bright: no 22
      {0xF8, 0x07, true, "\x1b[0;37;40m"},           // the whole rendition is shorter
      {kAttrUnknown, 0x1B, false, "\x1b[0;96;44m"},  // nothing known: all of it
      {kAttrDefault, 0x1B, false, "\x1b[96;44m"},    // after a reset: no 0 needed
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SgrChange(c.from, c.to, c.linux_console).view(), c.sgr)
        << std::hex << c.from << " -> " << int{c.to} << (c.linux_console ? " (Linux)" : "");
  }
}

// Every change from every attribute, fed to a terminal model after the full
// rendition of the first, leaves it writing in the second; on the Linux
// console too, where bright is bold that sticks.
TEST(SgrChange, EveryChangeLandsOnTheWantedRendition) {
  for (const bool linux_console : {false, true}) {
    test::VtBehaviour behaviour;
    behaviour.bright_is_bold = linux_console;
    for (int from = 0; from < 256; ++from) {
      std::string start;
      AppendSgr(start, static_cast<std::uint8_t>(from));
      for (int to = 0; to < 256; ++to) {
        test::VtModel model(1, 2, behaviour);
        std::string bytes = start + "a";
        bytes += SgrChange(from, static_cast<std::uint8_t>(to), linux_console).view();
        bytes += "b";
        model.Feed(bytes);
        std::string want_bytes;
        AppendSgr(want_bytes, static_cast<std::uint8_t>(to));
        test::VtModel want(1, 1, behaviour);
        want.Feed(want_bytes + "b");
        ASSERT_EQ(model.at(0, 1), want.at(0, 0))
            << std::hex << from << " -> " << to << (linux_console ? " (Linux)" : "");
        ASSERT_TRUE(model.errors().empty());
      }
    }
  }
}

}  // namespace
}  // namespace vorn

// The output filter: every kind of text a terminal would act on, one case a row.
#include "base/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {
namespace {

struct Case {
  int line;
  std::string text;
  std::string printed;
};

TEST(PrintableText, MasksWhatATerminalWouldActOnAndKeepsTheRest) {
  const Case cases[] = {
      {__LINE__, "plain name.bin", "plain name.bin"},
      {__LINE__, std::string("a\0b", 3), "a?b"},                  // C0, NUL included
      {__LINE__, "\x1b]2;PWNED\x07\x1b[41m", "?]2;PWNED??[41m"},  // retitle, recolour
      {__LINE__, "\x1f\x20\x7e\x7f", "? ~?"},                     // the edges of ASCII
      {__LINE__, "\x80x\x9f", "?x?"},                             // raw C1
      {__LINE__, "\xc2\x80\xc2\x9b\xc2\x9f", "???"},              // encoded C1, U+0080..U+009F
      {__LINE__, "\xc2\x7f", "??"},                               // a lead byte without its continuation
      {__LINE__, "\xc2\xa0\xc3\xa9", "\xc2\xa0\xc3\xa9"},         // U+00A0, U+00E9 are text
      {__LINE__, "\xe2\x80\xa9\xe2\x80\xaa\xe2\x80\xae\xe2\x80\xaf",
       "\xe2\x80\xa9??\xe2\x80\xaf"},  // U+2029 | U+202A..E | U+202F
      {__LINE__, "\xe2\x81\xa5\xe2\x81\xa6\xe2\x81\xa9\xe2\x81\xaa",
       "\xe2\x81\xa5??\xe2\x81\xaa"},                                          // U+2065 | U+2066..9 | U+206A
      {__LINE__, "\xc0\xaf\xe0\x80\xaf", "?????"},                             // overlong forms
      {__LINE__, "\xed\xa0\x80", "???"},                                       // a surrogate
      {__LINE__, "\xf4\x90\x80\x80\xf0\x9f\x98\x80", "????\xf0\x9f\x98\x80"},  // above U+10FFFF | an emoji
      {__LINE__, "\xe2\x94", "??"},                                            // cut short at the end
      {__LINE__, "\xff\xfe", "??"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrintableText(c.text), c.printed) << __FILE__ << ":" << c.line;
  }
}

TEST(PrintableText, NoByteOfTheOutputIsAControl) {
  std::string every;
  for (int b = 0; b < 256; ++b) every.push_back(static_cast<char>(b));
  const std::string out = PrintableText(every);
  for (unsigned char c : out) {
    EXPECT_FALSE(c < 0x20 || c == 0x7F) << int{c};
    EXPECT_FALSE(c >= 0x80) << "a lone byte of 0x80..0xFF is not UTF-8: " << int{c};
  }
  EXPECT_EQ(out.size(), every.size());
}

}  // namespace
}  // namespace vorn

// The code page 437 glyph table and its UTF-8 forms.
#include "term/cp437.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace vorn {
namespace {

// Takes exactly one whole UTF-8 sequence, since the length of s stands in for the length the lead
// byte announces. It checks nothing, so s must not be empty.
char32_t DecodeUtf8(std::string_view s) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (s.size() == 1) return b0;
  // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three. E2 98 BA
  // gives 2, then 0x98, then 0x263A.
  char32_t cp = b0 & (0x7F >> s.size());
  for (size_t i = 1; i < s.size(); ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return cp;
}

// data/cp437.txt comes from listings that are not the program's (Python's
// cp437 codec and glibc's charmap for 0x20..0xFF, the Unicode names of the
// PC's graphic symbols for the control range): every byte must agree.
TEST(Cp437, EveryGlyphAgreesWithAnIndependentListing) {
  const std::string path = VORN_TEST_DATA "/cp437.txt";
  std::ifstream file(path);
  std::string line;
  std::set<int> seen;
  // Skipped lines are counted too, so the number in a failure message is the line's place in the
  // file.
  for (int number = 1; std::getline(file, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string byte, cp;
    in >> byte >> cp;
    const int b = std::stoi(byte, nullptr, 16);
    seen.insert(b);
    EXPECT_EQ(static_cast<unsigned>(kCp437[static_cast<size_t>(b)]), std::stoul(cp, nullptr, 16))
        << path << ":" << number << ": byte " << byte;
  }
  // A listing that can't be opened runs no row above and fails here, with seen empty.
  EXPECT_EQ(seen.size(), 256u) << path << " lists every byte once";
}

TEST(Cp437, GlyphsOfTheReferenceSamples) {
  const struct {
    int byte;
    char32_t cp;
  } samples[] = {
      // clang-format off
      {0x00, U' '},      {0x01, U'\u263A'}, {0x0B, U'\u2642'}, {0x0C, U'\u2640'}, {0x10, U'\u25BA'},
      {0x11, U'\u25C4'}, {0x1B, U'\u2190'}, {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9B, U'\u00A2'},
      {0xB0, U'\u2591'}, {0xB1, U'\u2592'}, {0xB2, U'\u2593'}, {0xB3, U'\u2502'}, {0xBA, U'\u2551'},
      {0xC4, U'\u2500'}, {0xC9, U'\u2554'}, {0xCD, U'\u2550'}, {0xDD, U'\u258C'}, {0xE1, U'\u00DF'},
      {0xFA, U'\u00B7'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'}, {'A', U'A'},      {'~', U'~'},
      // clang-format on
  };
  for (const auto& s : samples) EXPECT_EQ(kCp437[s.byte], s.cp) << std::hex << s.byte;
}

TEST(Cp437, NoGlyphIsAControlOrFormattingCharacter) {
  for (int b = 0; b < 256; ++b) {
    const char32_t cp = kCp437[b];
    // C0 controls, then DEL with the C1 range.
    EXPECT_FALSE(cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) << std::hex << b;
    // Zero-width characters, direction marks and the byte order mark take no cell of their own or
    // reorder their neighbours.
    EXPECT_FALSE((cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) ||
                 cp == 0xFEFF)
        << std::hex << b;
  }
}

TEST(Cp437, EveryByteButZeroHasItsOwnGlyph) {
  std::set<char32_t> seen;
  // Byte 0 is left out because it shares the blank with 0x20; insert reports false for a glyph
  // already seen.
  for (int b = 1; b < 256; ++b) EXPECT_TRUE(seen.insert(kCp437[b]).second) << std::hex << b;
  EXPECT_EQ(kCp437[0], kCp437[' ']) << "a zero byte shows as a blank";
}

TEST(Cp437, Utf8FormsDecodeBackToTheGlyph) {
  for (int b = 0; b < 256; ++b) {
    const std::string_view utf8 = GlyphUtf8(static_cast<std::uint8_t>(b));
    // Stops the test before DecodeUtf8 would read the first byte of an empty view.
    ASSERT_GE(utf8.size(), 1u);
    ASSERT_LE(utf8.size(), 3u);
    EXPECT_EQ(DecodeUtf8(utf8), kCp437[b]) << std::hex << b;
    EXPECT_EQ(utf8.size() == 1, kCp437[b] < 0x80) << std::hex << b;
  }
  // 0x7FF is the last code point that fits two bytes and 0x800 the first that needs three.
  EXPECT_EQ(EncodeUtf8(0x7FF).view(), "\xdf\xbf");
  EXPECT_EQ(EncodeUtf8(0x800).view(), "\xe0\xa0\x80");
  EXPECT_EQ(EncodeUtf8(0xF00B).view(), "\xef\x80\x8b");
}

TEST(Cp437, TypedCharactersMapBackToTheirByte) {
  for (int b = 0x20; b < 0x7F; ++b) EXPECT_EQ(Cp437FromUnicode(kCp437[b]), b);
  for (int b = 0x80; b < 0x100; ++b) EXPECT_EQ(Cp437FromUnicode(kCp437[b]), b) << std::hex << b;
  EXPECT_EQ(Cp437FromUnicode(U'\u263A'), -1) << "the control range's symbols are not typed text";
  // As code points 0x1B and 0x9B are controls, though the bytes of the same value have glyphs
  // (U+2190 and U+00A2), so a number must not pass through unchanged.
  EXPECT_EQ(Cp437FromUnicode(0x1B), -1);
  EXPECT_EQ(Cp437FromUnicode(0x9B), -1);
  EXPECT_EQ(Cp437FromUnicode(U'\u20AC'), -1);
}

TEST(Cp437, TextWithControlBytesBecomesHarmlessGlyphs) {
  // ESC ] 2 ; up to BEL would set a terminal's window title, and 0x9B is the one-byte CSI.
  const std::string out = Cp437ToUtf8(std::string("a\x1b]2;x\x07\x9b", 8));
  EXPECT_EQ(out, "a\u2190]2;x\u2022\u00A2");
  for (unsigned char c : out) EXPECT_TRUE(c >= 0x20 && c != 0x7F);
}

}  // namespace
}  // namespace vorn

#include "batch/hex_dump_line.h"

#include <array>
#include <cstring>

#include "term/cp437.h"

namespace vorn {
namespace {

// Columns of the line: the offset's eight digits from 0, the colon at 8,
// each byte's two digits at 11 + 3i with dashes between the groups of four,
// and the characters from 60 on.
constexpr char kTemplate[] = "        :             -           -           -             ";
static_assert(sizeof kTemplate - 1 == 60);
constexpr int kFirstDigit = 11;
constexpr int kFirstChar = 60;

// Two upper-case hexadecimal digits for each byte value.
constexpr std::array<std::array<char, 2>, 256> kDigitPairs = [] {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::array<std::array<char, 2>, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = {kDigits[i >> 4], kDigits[i & 15]};
  return t;
}();

// Each byte's glyph in four bytes, to be stored whole and advanced by its
// length.
struct Glyph {
  std::array<char, 4> bytes;
  std::uint8_t length;
};
constexpr std::array<Glyph, 256> kGlyphs = [] {
  std::array<Glyph, 256> t{};
  for (int i = 0; i < 256; ++i) {
    const Utf8Glyph& g = kCp437Utf8[static_cast<std::size_t>(i)];
    t[i] = {{g.bytes[0], g.bytes[1], g.bytes[2], 0}, g.length};
  }
  return t;
}();

}  // namespace

char* WriteHexDumpLine(std::uint32_t offset, const std::uint8_t* bytes, int count, char* out) {
  std::memcpy(out, kTemplate, kFirstChar);
  for (int i = 0; i < 4; ++i) {
    std::memcpy(out + 2 * i, kDigitPairs[(offset >> (24 - 8 * i)) & 0xFF].data(), 2);
  }
  for (int i = 0; i < count; ++i) std::memcpy(out + kFirstDigit + 3 * i, kDigitPairs[bytes[i]].data(), 2);
  char* end = out + kFirstChar;
  for (int i = 0; i < count; ++i) {
    const Glyph& glyph = kGlyphs[bytes[i]];
    std::memcpy(end, glyph.bytes.data(), 4);
    end += glyph.length;
  }
  // A blank and a zero byte both show as blanks; the line ends at its last
  // character that is not one.
  while (end[-1] == ' ') --end;
  return end;
}

}  // namespace vorn

#include "asm/tokenizer.h"

#include <array>
#include <bit>
#include <iterator>

#include "asm/asm_operand.h"
#include "base/hex_text.h"

namespace vorn::assembler {
namespace {

constexpr bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// The first character (a digit or the sign) and up to ten more digits. The
// value is kept in 64 bits so that a number too large for 32 bits is refused
// rather than cut.
Token ReadNumber(std::string_view text, std::size_t position, TokenSet set) {
  const bool long_mode = set == TokenSet::kLongMode;
  const std::size_t kMaxFurtherDigits = long_mode ? 16 : 10;
  const bool negative = text[position] == '-';
  std::size_t at = position;
  uint64_t value = 0;
  if (text[at] == '+' || text[at] == '-') ++at;
  const std::size_t first_digit = at;
  for (; at < text.size() && HexDigitValue(text[at]) >= 0; ++at) {
    if (at - position > kMaxFurtherDigits || value > (~uint64_t{0} >> 4)) Fail(kInvalidOperand);
    value = value * 16 + static_cast<uint64_t>(HexDigitValue(text[at]));
  }
  if (at == first_digit) Fail(kInvalidOperand);
  if (!long_mode && value > 0xFFFFFFFFu) Fail(kInvalidOperand);
  if (at < text.size() && text[at] == 'h') ++at;
  const auto magnitude = static_cast<int64_t>(value);
  return Token{kTokenNumber, negative ? -magnitude : magnitude, at, value, negative};
}

// For every first character, the keywords that start with it, as a mask of
// their positions in the table: the table is searched only where it can
// match, in its own order.
constexpr std::array<uint64_t, 128> KeywordsByFirstCharacter() {
  std::array<uint64_t, 128> masks{};
  for (std::size_t i = 0; i < std::size(kKeywordTable); ++i) {
    masks[static_cast<unsigned char>(kKeywordTable[i].text[0]) & 0x7F] |= uint64_t{1} << i;
  }
  return masks;
}
constexpr std::array<uint64_t, 128> kKeywordsByFirstCharacter = KeywordsByFirstCharacter();

}  // namespace

Token NextToken(std::string_view text, std::size_t position, TokenSet set) {
  if (position >= text.size()) return Token{kTokenEnd, 0, text.size()};
  const char c = text[position];
  const bool signed_digit = (c == '+' || c == '-') && position + 1 < text.size() && IsDecimalDigit(text[position + 1]);
  if (IsDecimalDigit(c) || signed_digit) return ReadNumber(text, position, set);
  if (c == '+') return Token{kTokenPlus, 0, position + 1};
  if (c == '-') return Token{kTokenMinus, 0, position + 1};
  const std::string_view rest = text.substr(position);
  if (set == TokenSet::kLongMode && (c == 'r' || c == 's' || c == 'b' || c == 'd' || c == 'q' || c == 't')) {
    for (const Keyword& keyword : kLongModeKeywordTable) {
      if (rest.starts_with(keyword.text)) return Token{keyword.code, 0, position + keyword.text.size()};
    }
  }
  const auto first = static_cast<unsigned char>(c);
  for (uint64_t mask = first < 128 ? kKeywordsByFirstCharacter[first] : 0; mask != 0; mask &= mask - 1) {
    const Keyword& keyword = kKeywordTable[std::countr_zero(mask)];
    if (rest.starts_with(keyword.text)) return Token{keyword.code, 0, position + keyword.text.size()};
  }
  return Token{kTokenOther, 0, position + 1};
}

}  // namespace vorn::assembler

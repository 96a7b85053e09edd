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
Token ReadNumber(std::string_view text, std::size_t position) {
  constexpr int kMaxFurtherDigits = 10;
  const bool negative = text[position] == '-';
  std::size_t at = position;
  uint64_t value = 0;
  if (text[at] == '+' || text[at] == '-') ++at;
  const std::size_t first_digit = at;
  for (; at < text.size() && HexDigitValue(text[at]) >= 0; ++at) {
    value = value * 16 + static_cast<uint64_t>(HexDigitValue(text[at]));
    if (at - position > kMaxFurtherDigits) Fail(kInvalidOperand);
  }
  if (at == first_digit) Fail(kInvalidOperand);
  if (value > 0xFFFFFFFFu) Fail(kInvalidOperand);
  if (at < text.size() && text[at] == 'h') ++at;
  const auto magnitude = static_cast<int64_t>(value);
  return Token{kTokenNumber, negative ? -magnitude : magnitude, at};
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

Token NextToken(std::string_view text, std::size_t position) {
  if (position >= text.size()) return Token{kTokenEnd, 0, text.size()};
  const char c = text[position];
  const bool signed_digit = (c == '+' || c == '-') && position + 1 < text.size() && IsDecimalDigit(text[position + 1]);
  if (IsDecimalDigit(c) || signed_digit) return ReadNumber(text, position);
  if (c == '+') return Token{kTokenPlus, 0, position + 1};
  if (c == '-') return Token{kTokenMinus, 0, position + 1};
  const std::string_view rest = text.substr(position);
  const auto first = static_cast<unsigned char>(c);
  for (uint64_t mask = first < 128 ? kKeywordsByFirstCharacter[first] : 0; mask != 0; mask &= mask - 1) {
    const Keyword& keyword = kKeywordTable[std::countr_zero(mask)];
    if (rest.starts_with(keyword.text)) return Token{keyword.code, 0, position + keyword.text.size()};
  }
  return Token{kTokenOther, 0, position + 1};
}

}  // namespace vorn::assembler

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
  // In 64-bit code a magnitude may pass 2^63: the signed value wraps (the
  // parser reads magnitude and sign there).
  const uint64_t wrapped = negative ? 0 - value : value;
  return Token{kTokenNumber, static_cast<int64_t>(wrapped), at, value, negative};
}

// For every first character, the keywords that start with it, as a mask of
// their positions in the table: the table is searched only where it can
// match, in its own order.
template <std::size_t N>
constexpr std::array<uint64_t, 128> KeywordsByFirstCharacter(const Keyword (&table)[N]) {
  static_assert(N <= 64);
  std::array<uint64_t, 128> masks{};
  for (std::size_t i = 0; i < N; ++i) masks[static_cast<unsigned char>(table[i].text[0]) & 0x7F] |= uint64_t{1} << i;
  return masks;
}
constexpr std::array<uint64_t, 128> kKeywordsByFirstCharacter = KeywordsByFirstCharacter(kKeywordTable);

// The keywords of 64-bit code, all of two or more characters, by a hash of
// their first two: the 40 names that start with "r" fall apart.
constexpr std::size_t PairHash(unsigned char first, unsigned char second) { return (first * 31u + second) & 255u; }
constexpr std::array<uint64_t, 256> LongModeKeywordsByPair() {
  static_assert(std::size(kLongModeKeywordTable) <= 64);
  std::array<uint64_t, 256> masks{};
  for (std::size_t i = 0; i < std::size(kLongModeKeywordTable); ++i) {
    const std::string_view text = kLongModeKeywordTable[i].text;
    if (text.size() < 2) throw "a keyword of 64-bit code has two characters or more";
    masks[PairHash(static_cast<unsigned char>(text[0]), static_cast<unsigned char>(text[1]))] |= uint64_t{1} << i;
  }
  return masks;
}
constexpr std::array<uint64_t, 256> kLongModeKeywordsByPair = LongModeKeywordsByPair();
constexpr std::array<bool, 128> LongModeFirstCharacters() {
  std::array<bool, 128> first{};
  for (const Keyword& keyword : kLongModeKeywordTable) first[static_cast<unsigned char>(keyword.text[0]) & 0x7F] = true;
  return first;
}
constexpr std::array<bool, 128> kLongModeFirstCharacters = LongModeFirstCharacters();

// Whether keyword starts rest; the second and third characters are looked
// at first, which settles most candidates of a bucket without a call.
bool StartsWith(std::string_view rest, std::string_view keyword) {
  if (keyword.size() > rest.size()) return false;
  if (keyword.size() > 1 && rest[1] != keyword[1]) return false;
  if (keyword.size() > 2 && rest[2] != keyword[2]) return false;
  return rest.starts_with(keyword);
}

// The first keyword of table, among those mask names, that starts rest.
template <std::size_t N>
const Keyword* MatchKeyword(const Keyword (&table)[N], uint64_t mask, std::string_view rest) {
  for (; mask != 0; mask &= mask - 1) {
    const Keyword& keyword = table[std::countr_zero(mask)];
    if (StartsWith(rest, keyword.text)) return &keyword;
  }
  return nullptr;
}

}  // namespace

Token NextToken(std::string_view text, std::size_t position, TokenSet set) {
  if (position >= text.size()) return Token{kTokenEnd, 0, text.size()};
  const char c = text[position];
  const bool signed_digit = (c == '+' || c == '-') && position + 1 < text.size() && IsDecimalDigit(text[position + 1]);
  if (IsDecimalDigit(c) || signed_digit) return ReadNumber(text, position, set);
  if (c == '+') return Token{kTokenPlus, 0, position + 1};
  if (c == '-') return Token{kTokenMinus, 0, position + 1};
  const std::string_view rest = text.substr(position);
  const auto first = static_cast<unsigned char>(c);
  if (first >= 128) return Token{kTokenOther, 0, position + 1};
  const Keyword* keyword = nullptr;
  if (set == TokenSet::kLongMode && kLongModeFirstCharacters[first]) {
    const auto second = static_cast<unsigned char>(rest.size() > 1 ? rest[1] : 0);
    keyword = MatchKeyword(kLongModeKeywordTable, kLongModeKeywordsByPair[PairHash(first, second)], rest);
  }
  if (keyword == nullptr) keyword = MatchKeyword(kKeywordTable, kKeywordsByFirstCharacter[first], rest);
  if (keyword == nullptr) return Token{kTokenOther, 0, position + 1};
  return Token{keyword->code, 0, position + keyword->text.size()};
}

}  // namespace vorn::assembler

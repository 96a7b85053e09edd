// The assembler line's tokens: punctuation, numbers, register names, segment
// overrides, size keywords and scale factors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace vorn::assembler {

// Token codes. Register tokens are a base code plus the register number.
enum TokenCode : uint8_t {
  kTokenOther = 0,  // any other character; one is consumed
  kTokenEnd = 1,
  kTokenComma = 2,
  kTokenOpenBracket = 3,
  kTokenCloseBracket = 4,
  kTokenPlus = 5,   // "+" not followed by a decimal digit
  kTokenMinus = 6,  // "-" not followed by a decimal digit
  kTokenColon = 7,
  kTokenBlank = 8,
  kTokenNumber = 15,
  kTokenReg16 = 16,     // 16..23 ax cx dx bx sp bp si di
  kTokenReg8 = 24,      // 24..31 al cl dl bl ah ch dh bh
  kTokenSegReg = 32,    // 32..37 es cs ss ds fs gs
  kTokenOverride = 40,  // 40..45 es: cs: ss: ds: fs: gs:
  kTokenByte = 49,
  kTokenWord = 50,
  kTokenDword = 52,
  kTokenShort = 53,
  kTokenFword = 54,
  kTokenScale2 = 61,  // 61..63 *2 *4 *8 (code - 60 is the SIB scale code)
  kTokenScale4 = 62,
  kTokenScale8 = 63,
  kTokenReg32 = 64,       // 64..71 eax ecx edx ebx esp ebp esi edi
  kTokenControlReg = 72,  // 72 74 75: cr0 cr2 cr3
  kTokenDebugReg = 80,    // 80..83 86 87: dr0-dr3 dr6 dr7
  kTokenTestReg = 88,     // 94 95: tr6 tr7
  // 64-bit code only:
  kTokenReg64 = 96,       // 96..111 rax rcx rdx rbx rsp rbp rsi rdi r8 .. r15
  kTokenReg32High = 112,  // 112..119 r8d .. r15d (code - 104 is the number)
  kTokenReg16High = 120,  // 120..127 r8w .. r15w
  kTokenReg8High = 128,   // 128..135 r8b .. r15b
  kTokenReg8Rex = 136,    // 140..143 spl bpl sil dil (code - 136 is the number)
  kTokenQword = 144,
  kTokenTbyte = 145,
  kTokenRip = 146,        // "rip": a displacement follows
  kTokenRipTarget = 147,  // "rip=": the address follows
  kTokenEip = 148,        // "eip", "eip=": the same under 32-bit addressing
  kTokenEipTarget = 149,
  kTokenCr4 = 150,  // cr4 and cr8, which 64-bit code names
  kTokenCr8 = 151,
};

struct Keyword {
  std::string_view text;
  uint8_t code;
};

// Searched in this order; the first entry that is a prefix of the text wins,
// so "es:" is taken before "es", and "eax" before "ax". "b,", "w,", "d," and
// "f," are the decoder's size letters, comma included.
inline constexpr Keyword kKeywordTable[] = {
    // clang-format off
    {",", kTokenComma},          {":", kTokenColon},          {"[", kTokenOpenBracket},
    {"]", kTokenCloseBracket},   {" ", kTokenBlank},
    {"*2", kTokenScale2},        {"*4", kTokenScale4},        {"*8", kTokenScale8},
    {"eax", kTokenReg32 + 0},    {"ebx", kTokenReg32 + 3},    {"ecx", kTokenReg32 + 1},
    {"edx", kTokenReg32 + 2},    {"edi", kTokenReg32 + 7},    {"esi", kTokenReg32 + 6},
    {"ebp", kTokenReg32 + 5},    {"esp", kTokenReg32 + 4},
    {"ax", kTokenReg16 + 0},     {"bx", kTokenReg16 + 3},     {"cx", kTokenReg16 + 1},
    {"dx", kTokenReg16 + 2},     {"di", kTokenReg16 + 7},     {"si", kTokenReg16 + 6},
    {"bp", kTokenReg16 + 5},     {"sp", kTokenReg16 + 4},
    {"al", kTokenReg8 + 0},      {"ah", kTokenReg8 + 4},      {"bl", kTokenReg8 + 3},
    {"bh", kTokenReg8 + 7},      {"cl", kTokenReg8 + 1},      {"ch", kTokenReg8 + 5},
    {"dl", kTokenReg8 + 2},      {"dh", kTokenReg8 + 6},
    {"cs:", kTokenOverride + 1}, {"ds:", kTokenOverride + 3}, {"es:", kTokenOverride + 0},
    {"ss:", kTokenOverride + 2}, {"fs:", kTokenOverride + 4}, {"gs:", kTokenOverride + 5},
    {"cs", kTokenSegReg + 1},    {"ds", kTokenSegReg + 3},    {"es", kTokenSegReg + 0},
    {"ss", kTokenSegReg + 2},    {"fs", kTokenSegReg + 4},    {"gs", kTokenSegReg + 5},
    {"b,", kTokenByte},          {"byte ptr", kTokenByte},
    {"w,", kTokenWord},          {"word ptr", kTokenWord},
    {"d,", kTokenDword},         {"dword ptr", kTokenDword},
    {"f,", kTokenFword},         {"fword ptr", kTokenFword},
    {"short", kTokenShort},
    {"cr0", kTokenControlReg + 0}, {"cr2", kTokenControlReg + 2}, {"cr3", kTokenControlReg + 3},
    {"dr0", kTokenDebugReg + 0}, {"dr1", kTokenDebugReg + 1}, {"dr2", kTokenDebugReg + 2},
    {"dr3", kTokenDebugReg + 3}, {"dr6", kTokenDebugReg + 6}, {"dr7", kTokenDebugReg + 7},
    {"tr6", kTokenTestReg + 6},  {"tr7", kTokenTestReg + 7},
    // clang-format on
};
static_assert(std::size(kKeywordTable) == 64);  // one bit each in a 64-bit mask

// The keywords of 64-bit code, searched before the others there (so that
// "spl" is taken before "sp"), and longer names before their prefixes.
inline constexpr Keyword kLongModeKeywordTable[] = {
    // clang-format off
    {"rax", kTokenReg64 + 0},  {"rcx", kTokenReg64 + 1},  {"rdx", kTokenReg64 + 2},  {"rbx", kTokenReg64 + 3},
    {"rsp", kTokenReg64 + 4},  {"rbp", kTokenReg64 + 5},  {"rsi", kTokenReg64 + 6},  {"rdi", kTokenReg64 + 7},
    {"r8d", kTokenReg32High + 0}, {"r8w", kTokenReg16High + 0},
    {"r8b", kTokenReg8High + 0},  {"r8", kTokenReg64 + 8},
    {"r9d", kTokenReg32High + 1}, {"r9w", kTokenReg16High + 1},
    {"r9b", kTokenReg8High + 1},  {"r9", kTokenReg64 + 9},
    {"r10d", kTokenReg32High + 2}, {"r10w", kTokenReg16High + 2},
    {"r10b", kTokenReg8High + 2},  {"r10", kTokenReg64 + 10},
    {"r11d", kTokenReg32High + 3}, {"r11w", kTokenReg16High + 3},
    {"r11b", kTokenReg8High + 3},  {"r11", kTokenReg64 + 11},
    {"r12d", kTokenReg32High + 4}, {"r12w", kTokenReg16High + 4},
    {"r12b", kTokenReg8High + 4},  {"r12", kTokenReg64 + 12},
    {"r13d", kTokenReg32High + 5}, {"r13w", kTokenReg16High + 5},
    {"r13b", kTokenReg8High + 5},  {"r13", kTokenReg64 + 13},
    {"r14d", kTokenReg32High + 6}, {"r14w", kTokenReg16High + 6},
    {"r14b", kTokenReg8High + 6},  {"r14", kTokenReg64 + 14},
    {"r15d", kTokenReg32High + 7}, {"r15w", kTokenReg16High + 7},
    {"r15b", kTokenReg8High + 7},  {"r15", kTokenReg64 + 15},
    {"spl", kTokenReg8Rex + 4}, {"bpl", kTokenReg8Rex + 5}, {"sil", kTokenReg8Rex + 6}, {"dil", kTokenReg8Rex + 7},
    {"q,", kTokenQword},       {"qword ptr", kTokenQword}, {"t,", kTokenTbyte},        {"tbyte ptr", kTokenTbyte},
    {"rip=", kTokenRipTarget}, {"rip", kTokenRip},      {"eip=", kTokenEipTarget},  {"eip", kTokenEip},
    {"cr4", kTokenCr4},        {"cr8", kTokenCr8},
    // clang-format on
};
static_assert(std::size(kLongModeKeywordTable) == 54);

struct Token {
  uint8_t code = kTokenEnd;
  int64_t number = 0;      // code 15: the value with its sign, |number| <= FFFFFFFF (16/32-bit code)
  std::size_t end = 0;     // position after the token
  uint64_t magnitude = 0;  // code 15: the value without its sign
  bool negative = false;
};

// Whether the tokens of 64-bit code are read.
enum class TokenSet : uint8_t { k80386, kLongMode };

// The token at position of text (lower case). Numbers are hexadecimal: a
// decimal digit, or "+"/"-" and a decimal digit, then at most ten further
// hexadecimal digits in all and one optional "h". A longer number, or one
// whose value needs more than 32 bits, fails with kInvalidOperand. In 64-bit
// code a number takes up to sixteen further digits and 64 bits.
Token NextToken(std::string_view text, std::size_t position, TokenSet set = TokenSet::k80386);

}  // namespace vorn::assembler

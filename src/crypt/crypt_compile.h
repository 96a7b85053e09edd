// Turns one parsed crypt line into a CryptRecord by the mnemonic table.
//
// The assembler's parser reads the line; what the crypt machine needs of it
// is only the first word, the kind, size, register number and value of two
// operands, and whether a third was written. The caller fills a
// ParsedCryptLine from the parser's operand records and hands it here.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "crypt/crypt_program.h"

namespace vorn::crypt {

// Results of compiling a line; the numbers are the assembler's error codes,
// whose messages the assembler owns.
enum class CryptLineResult : std::int8_t {
  kDone = 1,
  kInvalidOperand = -1,      // "Invalid operand"
  kIllegalInstruction = -2,  // "Illegal instruction"
  kJumpOutOfRange = -3,      // "Jump out of range"
  kSizeMismatch = -4,        // "Operand size do not match or missing"
  kLineTooLong = -5,         // more characters than a line keeps (kLineTooLongMessage)
};

// What the operands of a mnemonic may be.
enum class CryptOperands : std::uint8_t {
  kRegisterAndRegisterOrNumber,  // r,r/i
  kTwoRegisters,                 // r,r
  kOneRegister,                  // r
  kLineNumber,                   // n: a line before this one
};

struct CryptMnemonic {
  std::string_view name;
  CryptOperation operation;
  CryptOperands operands;
  std::string_view reminder;  // the crypt window's reminder column
};

// In the order of the crypt window's reminder column.
inline constexpr std::array<CryptMnemonic, 11> kCryptMnemonics{{
    {"mov", CryptOperation::kMov, CryptOperands::kRegisterAndRegisterOrNumber, "mov  r,r/i"},
    {"xor", CryptOperation::kXor, CryptOperands::kRegisterAndRegisterOrNumber, "xor  r,r/i"},
    {"add", CryptOperation::kAdd, CryptOperands::kRegisterAndRegisterOrNumber, "add  r,r/i"},
    {"sub", CryptOperation::kSub, CryptOperands::kRegisterAndRegisterOrNumber, "sub  r,r/i"},
    {"rol", CryptOperation::kRol, CryptOperands::kRegisterAndRegisterOrNumber, "rol  r,r/i"},
    {"ror", CryptOperation::kRor, CryptOperands::kRegisterAndRegisterOrNumber, "ror  r,r/i"},
    {"xchg", CryptOperation::kXchg, CryptOperands::kTwoRegisters, "xchg r,r  "},
    {"neg", CryptOperation::kNeg, CryptOperands::kOneRegister, "neg  r    "},
    {"mul", CryptOperation::kMul, CryptOperands::kOneRegister, "mul  r    "},
    {"div", CryptOperation::kDiv, CryptOperands::kOneRegister, "div  r    "},
    {"loop", CryptOperation::kLoop, CryptOperands::kLineNumber, "loop nLine"},
}};

inline constexpr int kNoCryptMnemonic = -1;

// The index in kCryptMnemonics of the text's first word (after leading
// blanks, up to a blank or the end), or kNoCryptMnemonic. The text is in
// lower case, as the parser leaves it.
int FindCryptMnemonic(std::string_view text);

enum class CryptOperandKind : std::uint8_t {
  kNone,      // no operand written
  kRegister,  // an 8-bit or 16-bit general register
  kNumber,    // a number outside brackets
  kOther,     // anything else: memory, segment, 32-bit or system register, far address
};

struct CryptOperand {
  CryptOperandKind kind = CryptOperandKind::kNone;
  // The parser's operand size in bytes: 1 or 2 for kRegister, 0 for kNumber
  // and kNone; for kOther what the parser says (a size keyword's, 4 for a
  // 32-bit register, 0 when unsized).
  std::uint8_t size = 0;
  std::uint8_t reg = 0;     // kRegister: 0..7 in the processor's encoding
  std::uint32_t value = 0;  // kNumber: the parser's 32-bit value (-10 is FFFFFFF0)
};

struct ParsedCryptLine {
  int mnemonic = kNoCryptMnemonic;  // FindCryptMnemonic of the text
  std::array<CryptOperand, 2> operands{};
  bool third_operand = false;  // a third operand was written
};

// 0 when |value| < 256, 1 when |value| < 65,536, else 2; value is the
// parser's number read as signed.
int SizeClass(std::int32_t value);

// Compiles a parsed line standing on line (0-based) into record. The record
// is written only when the result is kDone.
CryptLineResult CompileParsedCryptLine(const ParsedCryptLine& parsed, int line, CryptRecord& record);

// Takes a parsed line into the program: text is the line as typed (lower
// case, blanks squeezed). A text longer than the 15 characters a line can
// show is refused with kInvalidOperand, so what the window shows is always
// what runs. On kDone the line's record and text are replaced; otherwise the
// program is untouched.
CryptLineResult TakeCryptLine(CryptProgram& program, int line, std::string_view text, const ParsedCryptLine& parsed);

}  // namespace vorn::crypt

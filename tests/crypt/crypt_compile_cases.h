// The compiler's cases, one line each: run through the parser's stand-in
// (crypt_compile_test.cpp) and through the assembler's own parser
// (crypt_line_test.cpp), so that the two read every line alike.
#pragma once

#include "crypt/crypt_compile.h"

namespace vorn::crypt::testing {

inline constexpr const char* kCompileCasesFile = __FILE__;

inline constexpr auto kDone = CryptLineResult::kDone;
inline constexpr auto kInvalid = CryptLineResult::kInvalidOperand;
inline constexpr auto kIllegal = CryptLineResult::kIllegalInstruction;
inline constexpr auto kRange = CryptLineResult::kJumpOutOfRange;
inline constexpr auto kSize = CryptLineResult::kSizeMismatch;

// One line a case: the line it stands on (0-based), its text, the result and,
// when it compiles, the file's operation byte, form, registers and value.
struct CompileCase {
  int source_line;
  int line;
  const char* text;
  CryptLineResult result;
  int operation = 0;
  int form = 0;
  int first = 0;
  int second = 0;
  int value = 0;
};

inline const CompileCase kCompileCases[] = {
    {__LINE__, 0, "xor al,55", kDone, 26, 18, 0, 0, 0x55},
    {__LINE__, 0, "xor ax,55", kDone, 27, 18, 0, 0, 0x55},
    {__LINE__, 0, "mov bh,cl", kDone, 24, 17, 7, 1},
    {__LINE__, 0, "mov di,sp", kDone, 25, 17, 7, 4},
    {__LINE__, 0, "add dl,0ff", kDone, 28, 18, 2, 0, 0xFF},
    {__LINE__, 0, "sub al,-0ff", kDone, 30, 18, 0, 0, 0xFF01},
    {__LINE__, 0, "rol ax,0ffff", kDone, 33, 18, 0, 0, 0xFFFF},
    {__LINE__, 0, "ror cx,-0ffff", kDone, 35, 18, 1, 0, 0x0001},
    {__LINE__, 0, "xchg ah,bl", kDone, 16, 17, 4, 3},
    {__LINE__, 0, "xchg si,di", kDone, 17, 17, 6, 7},
    {__LINE__, 0, "neg ch", kDone, 18, 0, 5},
    {__LINE__, 0, "mul bx", kDone, 21, 0, 3},
    {__LINE__, 0, "div dh", kDone, 22, 0, 6},
    {__LINE__, 1, "loop 1", kDone, 2, 0, 0, 0, 1},
    {__LINE__, 16, "loop 10", kDone, 2, 0, 0, 0, 16},
    // numbers and sizes
    {__LINE__, 0, "mov al,300", kSize},
    {__LINE__, 0, "mov al,100", kSize},
    {__LINE__, 0, "mov al,-100", kSize},
    {__LINE__, 0, "mov ax,10000", kSize},
    {__LINE__, 0, "mov ax,-10000", kSize},
    {__LINE__, 0, "mov ax,bl", kSize},
    {__LINE__, 0, "xchg al,bx", kSize},
    {__LINE__, 0, "mov eax,1", kSize},
    {__LINE__, 0, "mov ax,eax", kSize},
    {__LINE__, 0, "mov 5,6", kSize},
    {__LINE__, 0, "mov", kSize},
    {__LINE__, 0, "mov [bx],5", kSize},
    // operands
    {__LINE__, 0, "mov 5,al", kInvalid},
    {__LINE__, 0, "mov al", kInvalid},
    {__LINE__, 0, "mov ax,[bx]", kInvalid},
    {__LINE__, 0, "mov ax,ffff", kInvalid},
    {__LINE__, 0, "mov ax,bx,cx", kInvalid},
    {__LINE__, 0, "xchg al,5", kInvalid},
    {__LINE__, 0, "mul al,bl", kInvalid},
    {__LINE__, 0, "mul 5", kInvalid},
    {__LINE__, 0, "neg eax", kInvalid},
    {__LINE__, 0, "div", kInvalid},
    {__LINE__, 3, "loop ax", kInvalid},
    {__LINE__, 3, "loop 1,2", kInvalid},
    // the loop's range: a line before its own
    {__LINE__, 1, "loop 3", kRange},
    {__LINE__, 1, "loop 2", kRange},
    {__LINE__, 0, "loop 1", kRange},
    {__LINE__, 5, "loop 0", kRange},
    {__LINE__, 5, "loop -1", kRange},
    // mnemonics outside the table
    {__LINE__, 0, "push ax", kIllegal},
    {__LINE__, 0, "rep mov", kIllegal},
    {__LINE__, 0, "movax,bx", kIllegal},
    {__LINE__, 0, " ", kIllegal},
};

// The operation byte as the file holds it: the code, plus 1 for the word form.
inline int OperationByte(const CryptRecord& record) {
  return static_cast<int>(record.operation) + (record.width == CryptWidth::kWord ? 1 : 0);
}

}  // namespace vorn::crypt::testing

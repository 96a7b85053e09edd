// One encoder per class of the descriptor table. Each checks the operand
// forms its class takes and writes the bytes after the prefixes; a form it
// refuses fails with the error and the operand it concerns (AsmFailure).
#pragma once

#include <array>

#include "asm/encoding.h"
#include "asm/later_descriptors.h"

namespace vorn::assembler {

void EncodeIllegal(EncodeJob& job);          // 0
void EncodeUnary(EncodeJob& job);            // 1
void EncodeArith(EncodeJob& job);            // 2
void EncodeString(EncodeJob& job);           // 3
void EncodeShift(EncodeJob& job);            // 4
void EncodeRelativeJump(EncodeJob& job);     // 5
void EncodeOneByte(EncodeJob& job);          // 6
void EncodeAsciiAdjust(EncodeJob& job);      // 7
void EncodeCallJmp(EncodeJob& job);          // 8
void EncodeIncDec(EncodeJob& job);           // 9
void EncodeInOut(EncodeJob& job);            // 10
void EncodeTest(EncodeJob& job);             // 11
void EncodeInt(EncodeJob& job);              // 12
void EncodeDwordOnly(EncodeJob& job);        // 13
void EncodeLoadPointer(EncodeJob& job);      // 14
void EncodeMov(EncodeJob& job);              // 15
void EncodeWordOnly(EncodeJob& job);         // 16
void EncodePushPop(EncodeJob& job);          // 17
void EncodeXchg(EncodeJob& job);             // 18
void EncodeRet(EncodeJob& job);              // 19
void EncodeUnknown(EncodeJob& job);          // 20
void EncodeArpl(EncodeJob& job);             // 21
void EncodeBound(EncodeJob& job);            // 22
void EncodeBitScan(EncodeJob& job);          // 23
void EncodeBitTest(EncodeJob& job);          // 24
void EncodeSystem0F(EncodeJob& job);         // 25
void EncodeEnter(EncodeJob& job);            // 26
void EncodeDescriptorTable(EncodeJob& job);  // 27
void EncodeSystemRm(EncodeJob& job);         // 28
void EncodeMovExtend(EncodeJob& job);        // 29
void EncodeSetByte(EncodeJob& job);          // 30
void EncodeImul(EncodeJob& job);             // 31
void EncodeDoubleShift(EncodeJob& job);      // 32
void EncodeQwordOnly(EncodeJob& job);        // 33
void EncodeStringQword(EncodeJob& job);      // 34
void EncodeMovsxd(EncodeJob& job);           // 35
void EncodeMovabs(EncodeJob& job);           // 36
void EncodeFixed(EncodeJob& job);            // 37
void EncodeF3RegRm(EncodeJob& job);          // 38
void EncodeMovbe(EncodeJob& job);            // 39
void EncodeExchangeAdd(EncodeJob& job);      // 40
void EncodeBswap(EncodeJob& job);            // 41
void EncodeOperandGroup(EncodeJob& job);     // 42
void EncodeBitManipulation(EncodeJob& job);  // 43

using ClassEncoder = void (*)(EncodeJob&);

// Indexed by EncoderClass.
inline constexpr std::array<ClassEncoder, kEncoderClassCount> kClassEncoders = {
    // clang-format off
    EncodeIllegal,     EncodeUnary,       EncodeArith,       EncodeString,          EncodeShift,
    EncodeRelativeJump, EncodeOneByte,    EncodeAsciiAdjust, EncodeCallJmp,         EncodeIncDec,
    EncodeInOut,       EncodeTest,        EncodeInt,         EncodeDwordOnly,       EncodeLoadPointer,
    EncodeMov,         EncodeWordOnly,    EncodePushPop,     EncodeXchg,            EncodeRet,
    EncodeUnknown,     EncodeArpl,        EncodeBound,       EncodeBitScan,         EncodeBitTest,
    EncodeSystem0F,    EncodeEnter,       EncodeDescriptorTable, EncodeSystemRm,    EncodeMovExtend,
    EncodeSetByte,     EncodeImul,        EncodeDoubleShift, EncodeQwordOnly,       EncodeStringQword,
    EncodeMovsxd,      EncodeMovabs,      EncodeFixed,       EncodeF3RegRm,         EncodeMovbe,
    EncodeExchangeAdd, EncodeBswap,       EncodeOperandGroup, EncodeBitManipulation,
    // clang-format on
};

// F3 for rep, repe and repz; F2 for repne and repnz.
inline uint8_t RepByte(RepPrefix rep) { return rep == RepPrefix::kRepe ? 0xF3 : 0xF2; }

inline void RequireNoOperands(const EncodeJob& job) {
  Require(!Present(job.op1), kInvalidOperand, job.op1);
  Require(!Present(job.op2), kInvalidOperand, job.op2);
}

// The instructions 64-bit code does not have: refused as an unknown name is.
inline void RequireLegacy(const EncodeJob& job) { Require(!job.Code64(), kIllegalInstruction); }
inline void RequireLong(const EncodeJob& job) { Require(job.Code64(), kIllegalInstruction); }

// Shared by classes 1, 9 and 31: one register or memory operand of a known
// size, opcode F6/FE + w and the digit.
void UnaryForm(EncodeJob& job, uint8_t opcode, uint8_t digit);

}  // namespace vorn::assembler

// Classes of the general arithmetic and logic instructions: unary (1),
// two-operand arithmetic (2), shifts (4), inc/dec (9), test (11) and imul (31).
#include "asm/class_encoders.h"

namespace vorn::assembler {
namespace {

// The w bit of one operand's own size; the size must be stated.
uint8_t OperandW(const AsmOperand& op) {
  Require(op.size == kSizeByte || op.size == kSizeWord || op.size == kSizeDword || op.size == kSizeQword, kSizeMismatch,
          op);
  return op.size == kSizeByte ? 0 : 1;
}

// The ModRM digits of the F6/F7 group, by the class parameter.
uint8_t UnaryDigit(uint8_t parameter) {
  switch (parameter) {
    case 0x01: return 6;  // div
    case 0x02: return 7;  // idiv
    case 0x03: return 5;  // imul
    case 0x04: return 4;  // mul
    case 0x05: return 3;  // neg
    default: return 2;    // not (09)
  }
}

}  // namespace

void UnaryForm(EncodeJob& job, uint8_t opcode, uint8_t digit) {
  Require(!Present(job.op2), kInvalidOperand, job.op2);
  Require(IsRegOrMem(job.op1), kInvalidOperand, job.op1);
  RmForm(job.out, 0, static_cast<uint8_t>(opcode + OperandW(job.op1)), digit, job.op1);
}

void EncodeUnary(EncodeJob& job) { UnaryForm(job, 0xF6, UnaryDigit(job.parameter)); }

// 40-4F are REX in 64-bit code: there a register takes FF /0 or /1.
void EncodeIncDec(EncodeJob& job) {
  if (IsWordOrDwordRegister(job.op1) && !Present(job.op2) && !job.Code64()) {
    job.out.Put(static_cast<uint8_t>(job.parameter + job.op1.reg));  // 40+r, 48+r
    return;
  }
  UnaryForm(job, 0xFE, job.parameter == 0x40 ? 0 : 1);
}

// Opcode row 8d for digit d: 8d+w r/m,reg; 8d+2+w reg,r/m; 8d+4+w acc,imm;
// and the group 80 (byte), 81 (full), 83 (sign-extended byte) with /d.
void EncodeArith(EncodeJob& job) {
  const AsmOperand& op1 = job.op1;
  const AsmOperand& op2 = job.op2;
  const uint8_t w = WBit(job.size_code);
  const uint8_t digit = job.parameter;
  const auto row = static_cast<uint8_t>(8 * digit);
  if (IsRegister(op1) && IsRegister(op2)) return RegisterForm(job.out, 0, row + 2 + w, op1.reg, op2);
  if (IsRegister(op1) && IsMemory(op2)) return MemoryForm(job.out, op2, 0, row + 2 + w, op1.reg);
  if (IsMemory(op1) && IsRegister(op2)) return MemoryForm(job.out, op1, 0, row + w, op2.reg);
  Require(IsRegOrMem(op1), kInvalidOperand, op1);
  Require(IsImmediate(op2), kInvalidOperand, op2);
  const uint32_t value = op2.immediate;
  const bool wide = op1.size == kSizeDword || op1.size == kSizeQword;
  if (IsAcc(op1) && (!wide || Magnitude(value) >= 128)) {
    job.out.Put(static_cast<uint8_t>(row + 4 + w));
    return PutImmediate(job.out, op1.size, op2);
  }
  if (w == 1 && Magnitude(value) < 128) {
    RmForm(job.out, 0, 0x83, digit, op1);
    return job.out.Put(static_cast<uint8_t>(value));
  }
  if (w == 1) {
    RmForm(job.out, 0, 0x81, digit, op1);
    return PutImmediate(job.out, op1.size, op2);
  }
  Require(Fits(value, 1), kInvalidOperand, op2);
  RmForm(job.out, 0, 0x80, digit, op1);
  job.out.Put(static_cast<uint8_t>(value));
}

// D0+w by 1, D2+w by cl, C0+w by an 8-bit count; the parameter is the digit.
void EncodeShift(EncodeJob& job) {
  const AsmOperand& op1 = job.op1;
  const AsmOperand& op2 = job.op2;
  Require(IsRegOrMem(op1), kInvalidOperand, op1);
  const uint8_t w = OperandW(op1);
  if (IsImmediate(op2) && op2.immediate == 1) return RmForm(job.out, 0, 0xD0 + w, job.parameter, op1);
  if (IsImmediate(op2)) {
    Require(Fits(op2.immediate, 1), kInvalidOperand, op2);
    RmForm(job.out, 0, 0xC0 + w, job.parameter, op1);
    return job.out.Put(static_cast<uint8_t>(op2.immediate));
  }
  Require(IsRegister(op2, kSizeByte, 1), kInvalidOperand, op2);  // cl
  RmForm(job.out, 0, 0xD2 + w, job.parameter, op1);
}

// test is symmetric, but its opcodes put the register operand in the reg
// field: 84+w r/m,reg. A register pair keeps the first operand in r/m, so the
// Code view shows the operands in the order they were typed.
void EncodeTest(EncodeJob& job) {
  const AsmOperand& op1 = job.op1;
  const AsmOperand& op2 = job.op2;
  const uint8_t w = WBit(job.size_code);
  if (IsRegister(op1) && IsRegister(op2)) return RegisterForm(job.out, 0, 0x84 + w, op2.reg, op1);
  if (IsRegister(op1) && IsMemory(op2)) return MemoryForm(job.out, op2, 0, 0x84 + w, op1.reg);
  if (IsMemory(op1) && IsRegister(op2)) return MemoryForm(job.out, op1, 0, 0x84 + w, op2.reg);
  Require(IsRegOrMem(op1), kInvalidOperand, op1);
  Require(IsImmediate(op2), kInvalidOperand, op2);
  if (IsAcc(op1)) {
    job.out.Put(static_cast<uint8_t>(0xA8 + w));
  } else {
    RmForm(job.out, 0, 0xF6 + w, 0, op1);
  }
  PutImmediate(job.out, op1.size, op2);
}

// imul r/m (F6 /5); imul reg,r/m (0F AF); imul reg,imm and reg,r/m,imm
// (6B with a sign-extended byte, 69 with a full immediate).
void EncodeImul(EncodeJob& job) {
  const AsmOperand& op1 = job.op1;
  const AsmOperand& op2 = job.op2;
  const AsmOperand& op3 = job.op3;
  if (!Present(op2)) return UnaryForm(job, 0xF6, UnaryDigit(job.parameter));
  Require(IsWordOrDwordRegister(op1), kInvalidOperand, op1);
  const AsmOperand* source = &op2;
  const AsmOperand* number = &op3;
  if (!Present(op3)) {
    if (IsRegOrMem(op2)) {
      Require(job.size_code == 1, kInvalidOperand);
      return RmForm(job.out, 0x0F, 0xAF, op1.reg, op2);
    }
    Require(IsImmediate(op2), kInvalidOperand, op2);
    source = &op1;  // imul ax,5 is imul ax,ax,5
    number = &op2;
  } else {
    Require(IsImmediate(op3), kInvalidOperand, op3);
    Require(op2.size != kSizeByte && IsRegOrMem(op2), kInvalidOperand, op2);
    Require(job.size_code == 1, kSizeMismatch);
  }
  if (SignedByte(number->immediate)) {
    RmForm(job.out, 0, 0x6B, op1.reg, *source);
    return job.out.Put(static_cast<uint8_t>(number->immediate));
  }
  RmForm(job.out, 0, 0x69, op1.reg, *source);
  PutImmediate(job.out, op1.size, *number);
}

}  // namespace vorn::assembler

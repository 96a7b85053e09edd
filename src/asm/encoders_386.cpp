// Classes of the 80286/80386 additions: arpl (21), bound (22), bsf/bsr/lar/lsl
// (23), the bit tests (24), the descriptor-table and system-register
// instructions (27, 28), movsx/movzx (29), setcc (30) and shld/shrd (32).
#include "asm/class_encoders.h"

namespace vorn::assembler {

// 63 /r: r/m16, r16.
void EncodeArpl(EncodeJob& job) {
  RequireLegacy(job);  // 63 is movsxd in 64-bit code
  Require(IsRegister(job.op2) && job.op2.size == kSizeWord, kInvalidOperand, job.op2);
  Require(IsRegOrMem(job.op1), kInvalidOperand, job.op1);
  Require(job.op1.size == kSizeNone || job.op1.size == kSizeWord, kSizeMismatch, job.op1);
  RmForm(job.out, 0, 0x63, job.op2.reg, job.op1);
}

void EncodeBound(EncodeJob& job) {
  RequireLegacy(job);  // 62 is EVEX in 64-bit code
  Require(job.size_code == 1, kInvalidOperand);
  Require(IsRegister(job.op1), kInvalidOperand, job.op1);
  Require(IsMemory(job.op2), kInvalidOperand, job.op2);
  MemoryForm(job.out, job.op2, 0, 0x62, job.op1.reg);
}

// 0F parameter /r: reg, r/m.
void EncodeBitScan(EncodeJob& job) {
  Require(job.size_code == 1, kInvalidOperand);
  Require(IsRegister(job.op1), kInvalidOperand, job.op1);
  Require(IsRegOrMem(job.op2), kInvalidOperand, job.op2);
  RmForm(job.out, 0x0F, job.parameter, job.op1.reg, job.op2);
}

// bt bts btr btc: 0F A3/AB/B3/BB r/m,reg, or 0F BA /digit r/m,imm8.
void EncodeBitTest(EncodeJob& job) {
  Require(job.size_code == 1, kInvalidOperand);
  Require(IsRegOrMem(job.op1), kInvalidOperand, job.op1);
  if (IsRegister(job.op2)) {
    const auto opcode = static_cast<uint8_t>(0xA3 + 8 * (job.parameter - 4));
    return RmForm(job.out, 0x0F, opcode, job.op2.reg, job.op1);
  }
  Require(IsImmediate(job.op2) && Fits(job.op2.immediate, 1), kInvalidOperand, job.op2);
  RmForm(job.out, 0x0F, 0xBA, job.parameter, job.op1);
  job.out.Put(static_cast<uint8_t>(job.op2.immediate));
}

// sgdt sidt lgdt lidt: 0F 01 /digit with a memory operand.
void EncodeDescriptorTable(EncodeJob& job) {
  Require(IsMemory(job.op1), kInvalidOperand, job.op1);
  Require(!Present(job.op2), kInvalidOperand, job.op2);
  MemoryForm(job.out, job.op1, 0x0F, 0x01, job.parameter);
}

// sldt str lldt ltr verr verw (0F 00) and smsw lmsw (0F 01): the parameter's
// high digit is the second opcode byte, its low digit the ModRM digit.
void EncodeSystemRm(EncodeJob& job) {
  const AsmOperand& op1 = job.op1;
  Require(IsRegOrMem(op1), kInvalidOperand, op1);
  Require(!Present(job.op2), kInvalidOperand, job.op2);
  Require(op1.size == kSizeNone || op1.size == kSizeWord, kInvalidOperand, op1);
  RmForm(job.out, 0x0F, static_cast<uint8_t>(job.parameter >> 4), job.parameter & 0x0F, op1);
}

// movsx/movzx reg16/32, r/m8 (parameter) or r/m16 (parameter + 1). The
// operand size follows the destination register alone, so this class writes
// its own 66.
void EncodeMovExtend(EncodeJob& job) {
  const AsmOperand& op1 = job.op1;
  const AsmOperand& op2 = job.op2;
  Require(IsWordOrDwordRegister(op1), kInvalidOperand, op1);
  if ((!job.Code32() && op1.size == kSizeDword) || (job.Code32() && op1.size == kSizeWord)) job.out.Prefix(0x66);
  if (op1.size == kSizeQword) job.out.Rex(kRexW);
  Require(IsRegOrMem(op2) && (op2.size == kSizeByte || op2.size == kSizeWord), kInvalidOperand, op2);
  RmForm(job.out, 0x0F, static_cast<uint8_t>(job.parameter + (op2.size == kSizeWord ? 1 : 0)), op1.reg, op2);
}

// 0F 90+cc /0 with a byte register or memory operand.
void EncodeSetByte(EncodeJob& job) {
  const AsmOperand& op1 = job.op1;
  Require(IsRegOrMem(op1) && (op1.size == kSizeNone || op1.size == kSizeByte), kInvalidOperand, op1);
  RmForm(job.out, 0x0F, job.parameter, 0, op1);
}

// shld/shrd r/m,reg,imm8 (parameter) or r/m,reg,cl (parameter + 1).
void EncodeDoubleShift(EncodeJob& job) {
  const AsmOperand& op1 = job.op1;
  const AsmOperand& op2 = job.op2;
  const AsmOperand& op3 = job.op3;
  Require(IsWordOrDwordRegister(op2), kInvalidOperand, op2);
  Require(op1.size != kSizeByte && IsRegOrMem(op1), kInvalidOperand, op1);
  Require(job.size_code == 1, kSizeMismatch);
  if (IsImmediate(op3)) {
    Require(Fits(op3.immediate, 1), kInvalidOperand, op3);
    RmForm(job.out, 0x0F, job.parameter, op2.reg, op1);
    return job.out.Put(static_cast<uint8_t>(op3.immediate));
  }
  Require(IsRegister(op3, kSizeByte, 1), kInvalidOperand, op3);  // cl
  RmForm(job.out, 0x0F, static_cast<uint8_t>(job.parameter + 1), op2.reg, op1);
}

}  // namespace vorn::assembler

// Classes of the instructions after the 80386 and of 64-bit code: the qword
// forms of cdq and the string instructions (33, 34), movsxd (35), movabs (36),
// instructions without operands (37), popcnt/lzcnt/tzcnt (38), movbe (39),
// cmpxchg/xadd (40), bswap (41) and the one-operand groups (42).
#include "asm/class_encoders.h"

namespace vorn::assembler {
// cdqe cqo iretq: REX.W and the opcode.
void EncodeQwordOnly(EncodeJob& job) {
  RequireLong(job);
  RequireNoOperands(job);
  job.out.Rex(kRexW);
  job.out.Put(job.parameter);
}

// movsq cmpsq stosq lodsq scasq: [rep] REX.W and the opcode.
void EncodeStringQword(EncodeJob& job) {
  RequireLong(job);
  RequireNoOperands(job);
  if (job.rep != RepPrefix::kNone) job.out.Prefix(RepByte(job.rep));
  job.out.Rex(kRexW);
  job.out.Put(job.parameter);
}

// movsxd r64,r/m32 (REX.W 63 /r); r32,r/m32 is the same opcode without it.
void EncodeMovsxd(EncodeJob& job) {
  RequireLong(job);
  const AsmOperand& op1 = job.op1;
  const AsmOperand& op2 = job.op2;
  Require(IsRegister(op1) && (op1.size == kSizeQword || op1.size == kSizeDword), kInvalidOperand, op1);
  Require(IsRegOrMem(op2) && (op2.size == kSizeDword || (IsMemory(op2) && op2.size == kSizeNone)), kInvalidOperand,
          op2);
  Require(!Present(job.op3), kInvalidOperand, job.op3);
  RmForm(job.out, 0, 0x63, op1.reg, op2);
}

// movabs r64,imm64 (REX.W B8+r), and the accumulator with a 64-bit address
// (A0-A3 with eight address bytes).
void EncodeMovabs(EncodeJob& job) {
  RequireLong(job);
  AsmOperand& op1 = job.op1;
  const AsmOperand& op2 = job.op2;
  if (IsRegister(op1) && IsImmediate(op2)) {
    Require(op1.size == kSizeQword, kInvalidOperand, op1);
    PutOpcodeRegister(job.out, 0xB8, op1.reg);
    job.out.PutValue(static_cast<uint32_t>(op2.immediate64), 4);
    job.out.PutValue(static_cast<uint32_t>(op2.immediate64 >> 32), 4);
    return;
  }
  const bool load = IsRegister(op1);
  const AsmOperand& acc = load ? op1 : op2;
  const AsmOperand& memory = load ? op2 : op1;
  Require(IsAcc(acc), kInvalidOperand, acc);
  Require(IsMemory(memory) && memory.address_size == 64 && memory.rip == RipForm::kNone &&
              (memory.sib_flags & (kHasBase | kHasIndex | kScaleGiven)) == 0,
          kInvalidOperand, memory);
  Require(memory.size == kSizeNone || memory.size == acc.size, kSizeMismatch, memory);
  if (memory.segment_prefix != 0) job.out.Prefix(memory.segment_prefix);
  job.out.Put(static_cast<uint8_t>((load ? 0xA0 : 0xA2) + (acc.size == kSizeByte ? 0 : 1)));
  job.out.PutValue(static_cast<uint32_t>(memory.displacement64), 4);
  job.out.PutValue(static_cast<uint32_t>(memory.displacement64 >> 32), 4);
}

void EncodeFixed(EncodeJob& job) {
  RequireNoOperands(job);
  const FixedBytes& fixed = kFixedBytes[job.parameter];
  if (fixed.sizes == kLongOnly) RequireLong(job);
  for (int i = 0; i < fixed.length; ++i) job.out.Put(fixed.bytes[static_cast<std::size_t>(i)]);
}

// F3 0F parameter /r: reg, r/m of one size, word or more.
void EncodeF3RegRm(EncodeJob& job) {
  Require(job.size_code == 1, kInvalidOperand);
  Require(IsRegister(job.op1), kInvalidOperand, job.op1);
  Require(IsRegOrMem(job.op2), kInvalidOperand, job.op2);
  job.out.Prefix(0xF3);
  RmForm(job.out, 0x0F, job.parameter, job.op1.reg, job.op2);
}

// movbe reg,mem (0F 38 F0) and mem,reg (0F 38 F1).
void EncodeMovbe(EncodeJob& job) {
  Require(job.size_code == 1, kInvalidOperand);
  const bool load = IsRegister(job.op1);
  const AsmOperand& reg = load ? job.op1 : job.op2;
  const AsmOperand& memory = load ? job.op2 : job.op1;
  Require(IsRegister(reg), kInvalidOperand, reg);
  Require(IsMemory(memory), kInvalidOperand, memory);
  if (memory.segment_prefix != 0) job.out.Prefix(memory.segment_prefix);
  job.out.Put(0x0F);
  job.out.Put(0x38);
  job.out.Put(static_cast<uint8_t>(load ? 0xF0 : 0xF1));
  EncodeMemory(job.out, memory, reg.reg);
}

// cmpxchg and xadd r/m,reg: 0F parameter+w /r with the register in the reg
// field.
void EncodeExchangeAdd(EncodeJob& job) {
  const uint8_t w = WBit(job.size_code);
  Require(IsRegOrMem(job.op1), kInvalidOperand, job.op1);
  Require(IsRegister(job.op2), kInvalidOperand, job.op2);
  RmForm(job.out, 0x0F, static_cast<uint8_t>(job.parameter + w), job.op2.reg, job.op1);
}

// bswap r32 / r64: 0F C8+r.
void EncodeBswap(EncodeJob& job) {
  const AsmOperand& op1 = job.op1;
  Require(IsRegister(op1) && (op1.size == kSizeDword || op1.size == kSizeQword), kInvalidOperand, op1);
  Require(!Present(job.op2), kInvalidOperand, job.op2);
  job.out.Put(0x0F);
  PutOpcodeRegister(job.out, job.parameter, op1.reg);
}

// [prefix] 0F opcode /digit with one memory or register operand.
void EncodeOperandGroup(EncodeJob& job) {
  const OperandGroupForm& form = kOperandGroupForms[job.parameter];
  const AsmOperand& op1 = job.op1;
  Require(!Present(job.op2), kInvalidOperand, job.op2);
  switch (form.operand) {
    case kGroupMemory: Require(IsMemory(op1), kInvalidOperand, op1); break;
    case kGroupRegister: Require(IsWordOrDwordRegister(op1), kInvalidOperand, op1); break;
    case kGroupRegister64:
      RequireLong(job);
      Require(IsRegister(op1) && (op1.size == kSizeDword || op1.size == kSizeQword), kInvalidOperand, op1);
      break;
  }
  if (form.rex_w) {
    RequireLong(job);
    job.out.Rex(kRexW);
  }
  if (form.prefix != 0) job.out.Prefix(form.prefix);
  RmForm(job.out, 0x0F, form.opcode, form.digit, op1);
}

// The bit-manipulation instructions: dword or qword registers (VEX.W for
// a qword), one of them in VEX's vvvv, the r/m operand a register or memory
// of the same size.
void EncodeBitManipulation(EncodeJob& job) {
  const BitManipulationForm& form = kBitManipulationForms[job.parameter];
  const bool two = form.shape == kVexRm;
  const AsmOperand& first = job.op1;
  const AsmOperand& rm = job.op2;
  const AsmOperand& last = job.op3;
  const bool wide = first.size == kSizeQword;
  Require(IsRegister(first) && (first.size == kSizeDword || wide), kInvalidOperand, first);
  auto same_size_register = [&first](const AsmOperand& op) { return IsRegister(op) && op.size == first.size; };
  if (two) Require(!Present(last), kInvalidOperand, last);
  if (form.shape == kRegRmImm) {
    Require(IsImmediate(last) && Fits(last.immediate, 1), kInvalidOperand, last);
  } else if (form.shape == kRegRmVex) {
    Require(same_size_register(last), kInvalidOperand, last);
  }
  const AsmOperand& source = form.shape == kRegVexRm ? last : rm;
  Require(same_size_register(source) || (IsMemory(source) && (source.size == kSizeNone || source.size == first.size)),
          kInvalidOperand, source);
  if (form.shape == kRegVexRm) Require(same_size_register(rm), kInvalidOperand, rm);
  if (wide) job.out.Rex(kRexW);
  int vex_register = 0, reg_field = form.digit;
  switch (form.shape) {
    case kRegVexRm:
      vex_register = rm.reg;
      reg_field = first.reg;
      break;
    case kRegRmVex:
      vex_register = last.reg;
      reg_field = first.reg;
      break;
    case kVexRm: vex_register = first.reg; break;
    case kRegRmImm: reg_field = first.reg; break;
  }
  if (IsMemory(source) && source.segment_prefix != 0) job.out.Prefix(source.segment_prefix);
  job.out.Vex(form.map, form.pp, vex_register);
  job.out.Put(form.opcode);
  if (IsRegister(source)) {
    if (reg_field >= 8) job.out.Rex(kRexR);
    if (source.reg >= 8) job.out.Rex(kRexB);
    job.out.Put(static_cast<uint8_t>(0xC0 | (reg_field & 7) << 3 | (source.reg & 7)));
  } else {
    EncodeMemory(job.out, source, reg_field);
  }
  if (form.shape == kRegRmImm) job.out.Put(static_cast<uint8_t>(last.immediate));
}

}  // namespace vorn::assembler

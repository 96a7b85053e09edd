// Classes that move data: in/out (10), pointer loads and lea (14), mov (15),
// push/pop (17) and xchg (18).
#include "asm/class_encoders.h"

#include <utility>

namespace vorn::assembler {
namespace {

constexpr uint8_t kDx = 2;

// A memory operand that is only an address: mov's accumulator forms
// A0-A3 take it without a ModRM byte.
bool DisplacementOnly(const AsmOperand& m) {
  return IsMemory(m) && m.displacement_written && (m.address16 & kAddressRegBits) == 0 &&
         (m.sib_flags & (kHasBase | kHasIndex | kScaleGiven)) == 0;
}

// A0+w / A2+w: the override, the opcode and the address in 2 or 4 bytes.
void MovDirect(Emitter& out, uint8_t opcode, const AsmOperand& memory) {
  if (memory.segment_prefix != 0) out.Prefix(memory.segment_prefix);
  out.Put(opcode);
  out.PutValue(memory.displacement, memory.address_size == 32 ? 4 : 2);
}

// The second byte of the 0F moves to (from) control, debug and test
// registers: 20/22 cr, 21/23 dr, 24/26 tr.
bool SpecialMoveOpcode(const AsmOperand& special, bool into_special, uint8_t& opcode) {
  const uint8_t to = into_special ? 2 : 0;
  switch (special.kind) {
    case kControlReg: opcode = 0x20 + to; return true;
    case kDebugReg: opcode = 0x21 + to; return true;
    case kTestReg: opcode = 0x24 + to; return true;
    default: return false;
  }
}

// A 64-bit register takes C7 /0 with 32 bits (the processor extends the
// sign; the number is written as the Code view shows those 32 bits), or B8+r
// with all 64 bits when the number needs them.
void MovQwordImmediate(EncodeJob& job) {
  const AsmOperand& op1 = job.op1;
  const AsmOperand& op2 = job.op2;
  if (Fits32(op2.immediate64)) {
    RegisterForm(job.out, 0, 0xC7, 0, op1);
    return job.out.PutValue(op2.immediate, 4);
  }
  PutOpcodeRegister(job.out, 0xB8, op1.reg);
  job.out.PutValue(static_cast<uint32_t>(op2.immediate64), 4);
  job.out.PutValue(static_cast<uint32_t>(op2.immediate64 >> 32), 4);
}

// 64-bit code moves control and debug registers to and from 64-bit
// registers and has no test registers.
void RequireSpecialPartner(const EncodeJob& job, const AsmOperand& special, const AsmOperand& general) {
  if (!job.Code64()) return;
  Require(special.kind != kTestReg, kIllegalInstruction);
  Require(general.size == kSizeQword, kInvalidOperand, general);
}

void MovFromRegister(EncodeJob& job, uint8_t w) {
  const AsmOperand& op1 = job.op1;
  const AsmOperand& op2 = job.op2;
  uint8_t special = 0;
  if (IsRegister(op2)) return RegisterForm(job.out, 0, 0x8A + w, op1.reg, op2);
  // 64-bit code has A0-A3 only with a 64-bit address (movabs).
  if (IsMemory(op2) && IsAcc(op1) && DisplacementOnly(op2) && !job.Code64()) return MovDirect(job.out, 0xA0 + w, op2);
  if (IsMemory(op2)) return MemoryForm(job.out, op2, 0, 0x8A + w, op1.reg);
  if (IsImmediate(op2) && op1.size == kSizeQword) return MovQwordImmediate(job);
  if (IsImmediate(op2)) {
    PutOpcodeRegister(job.out, op1.size == kSizeByte ? 0xB0 : 0xB8, op1.reg);
    return PutImmediate(job.out, op1.size, op2);
  }
  Require(SpecialMoveOpcode(op2, false, special), kInvalidOperand, op2);
  RequireSpecialPartner(job, op2, op1);
  RegisterForm(job.out, 0x0F, special, op2.reg, op1);
}

void MovToMemory(EncodeJob& job, uint8_t w) {
  const AsmOperand& op1 = job.op1;
  const AsmOperand& op2 = job.op2;
  if (IsRegister(op2) && IsAcc(op2) && DisplacementOnly(op1) && !job.Code64()) return MovDirect(job.out, 0xA2 + w, op1);
  if (IsRegister(op2)) return MemoryForm(job.out, op1, 0, 0x88 + w, op2.reg);
  if (IsImmediate(op2)) return MemoryImmediateForm(job.out, 0xC6 + w, op1, op2);
  Require(IsSegmentRegister(op2), kInvalidOperand, op2);
  MemoryForm(job.out, op1, 0, 0x8C, op2.seg_reg);
}

// A segment register moves to and from a word or dword general register:
// 8C with ax or eax (by the operand size), 8E from either.
bool SegmentRegisterPair(const AsmOperand& a, const AsmOperand& b) { return IsSegmentRegister(a) && IsRegister(b); }

}  // namespace

// in acc,imm8 (E4+w) / acc,dx (EC+w); out the same with the operands the
// other way round.
void EncodeInOut(EncodeJob& job) {
  const bool out_instruction = job.parameter == 0xE6;
  const AsmOperand& acc = out_instruction ? job.op2 : job.op1;
  const AsmOperand& port = out_instruction ? job.op1 : job.op2;
  Require(IsAcc(acc) && acc.size != kSizeNone, kInvalidOperand, acc);
  const uint8_t w = acc.size == kSizeByte ? 0 : 1;
  if (IsImmediate(port)) {
    Require(Fits(port.immediate, 1), kInvalidOperand, port);
    job.out.Put(static_cast<uint8_t>(job.parameter + w));
    job.out.Put(static_cast<uint8_t>(port.immediate));
    return;
  }
  Require(IsRegister(port, kSizeWord, kDx), kInvalidOperand, port);
  // dx is a word register, which made EmitPrefixes write 66 in 32-bit code;
  // only a word accumulator wants it.
  if (job.Code32() && acc.size != kSizeWord) job.out.DropPrefix(0x66);
  job.out.Put(static_cast<uint8_t>(job.parameter + w + 8));
}

// lea, les, lds (one byte) and lss, lfs, lgs (0F): reg,mem.
void EncodeLoadPointer(EncodeJob& job) {
  if (job.parameter == 0xC4 || job.parameter == 0xC5) RequireLegacy(job);  // les, lds
  Require(IsWordOrDwordRegister(job.op1), kInvalidOperand, job.op1);
  Require(IsMemory(job.op2), kInvalidOperand, job.op2);
  const uint8_t p = job.parameter;
  const uint8_t escape = (p == 0xB2 || p == 0xB4 || p == 0xB5) ? 0x0F : 0;
  MemoryForm(job.out, job.op2, escape, p, job.op1.reg);
}

void EncodeMov(EncodeJob& job) {
  const AsmOperand& op1 = job.op1;
  const AsmOperand& op2 = job.op2;
  if (SegmentRegisterPair(op1, op2) || SegmentRegisterPair(op2, op1)) {
    const AsmOperand& general = IsRegister(op1) ? op1 : op2;
    // mov r64,sreg (REX.W 8C) fills the whole register; the other way 8E
    // takes 16 bits whatever the register.
    const bool qword = job.Code64() && IsRegister(op1) && general.size == kSizeQword;
    Require(general.size == kSizeWord || general.size == kSizeDword || qword, kSizeMismatch, general);
    if (IsRegister(op1)) return RegisterForm(job.out, 0, 0x8C, op2.seg_reg, op1);
    return RegisterForm(job.out, 0, 0x8E, op1.seg_reg, op2);
  }
  const uint8_t w = WBit(job.size_code);
  if (IsRegister(op1)) return MovFromRegister(job, w);
  if (IsMemory(op1)) return MovToMemory(job, w);
  if (IsSegmentRegister(op1)) {
    Require(IsRegOrMem(op2), kInvalidOperand, op2);
    return RmForm(job.out, 0, 0x8E, op1.seg_reg, op2);
  }
  uint8_t special = 0;
  Require(IsRegister(op2), kInvalidOperand, op2);
  Require(SpecialMoveOpcode(op1, true, special), kInvalidOperand, op1);
  RequireSpecialPartner(job, op1, op2);
  RegisterForm(job.out, 0x0F, special, op1.reg, op2);
}

// push (parameter 06) and pop (07). An operand of no stated size has the
// code size.
void EncodePushPop(EncodeJob& job) {
  AsmOperand& op1 = job.op1;
  const bool push = job.parameter == 0x06;
  Require(!Present(job.op2), kInvalidOperand, job.op2);
  if (op1.size == kSizeNone) op1.size = job.StackBytes();
  // 64-bit code pushes 64 or 16 bits.
  const uint8_t other = job.Code64() ? kSizeQword : kSizeDword;
  Require(op1.size == kSizeWord || op1.size == other, kInvalidOperand, op1);
  Emitter& out = job.out;
  if (IsRegister(op1)) return PutOpcodeRegister(out, push ? 0x50 : 0x58, op1.reg);
  if (IsSegmentRegister(op1) && op1.seg_reg < 4) {
    RequireLegacy(job);
    return out.Put(static_cast<uint8_t>((push ? 0x06 : 0x07) + 8 * op1.seg_reg));  // es cs ss ds
  }
  if (IsSegmentRegister(op1)) {
    out.Put(0x0F);
    return out.Put(static_cast<uint8_t>((op1.seg_reg == 4 ? 0xA0 : 0xA8) + (push ? 0 : 1)));  // fs gs
  }
  if (IsMemory(op1)) return MemoryForm(out, op1, 0, push ? 0xFF : 0x8F, push ? 6 : 0);
  Require(push && IsImmediate(op1), kInvalidOperand, op1);
  if (SignedByte(op1.immediate)) {
    out.Put(0x6A);
    return out.Put(static_cast<uint8_t>(op1.immediate));
  }
  out.Put(0x68);
  PutImmediate(out, job.CodeBytes(), op1);
}

// 90+r when one of two word or dword registers is the accumulator; 86+w /r
// otherwise.
void EncodeXchg(EncodeJob& job) {
  const AsmOperand& op1 = job.op1;
  const AsmOperand& op2 = job.op2;
  const uint8_t w = WBit(job.size_code);
  if (IsRegister(op1) && IsRegister(op2)) {
    // In 64-bit code 90 is nop: xchg eax,eax, which clears the upper half
    // of rax, takes 87.
    const bool nop = job.Code64() && IsAcc(op1) && IsAcc(op2) && op1.size == kSizeDword;
    if (w == 1 && (IsAcc(op1) || IsAcc(op2)) && !nop) {
      return PutOpcodeRegister(job.out, 0x90, IsAcc(op1) ? op2.reg : op1.reg);
    }
    return RegisterForm(job.out, 0, 0x86 + w, op1.reg, op2);
  }
  if (IsRegister(op1) && IsMemory(op2)) return MemoryForm(job.out, op2, 0, 0x86 + w, op1.reg);
  Require(IsMemory(op1), kInvalidOperand, op1);
  Require(IsRegister(op2), kInvalidOperand, op2);
  MemoryForm(job.out, op1, 0, 0x86 + w, op2.reg);
}

}  // namespace vorn::assembler

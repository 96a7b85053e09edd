// Classes that change the flow of control: relative jumps and loops (5),
// call and jmp (8), int (12) and ret (19).
#include "asm/class_encoders.h"
#include "asm/later_descriptors.h"

namespace vorn::assembler {
namespace {

constexpr uint8_t kJecxzParameter = 0x00;
constexpr uint8_t kJcxz = 0xE3;
constexpr uint8_t kJmps = 0xEB;

// A rel8 reaches -128..127 bytes from the end of the instruction.
constexpr bool ShortReach(int32_t distance) { return distance >= -128 && distance <= 127; }

// Offsets in one 64 KB block: a 16-bit near branch wraps inside the block of
// its last opcode byte, so only a target in that block can be reached.
constexpr bool SameBlock(uint32_t a, uint32_t b) { return (a >> 16) == (b >> 16); }

// The displacement from the end of an instruction of length bytes (counted
// from the first prefix) to the target, modulo 2^32.
uint32_t Displacement(const EncodeJob& job, int length) {
  return TargetOffset(job) - (job.target.address + static_cast<uint32_t>(length));
}

bool IsConditional(uint8_t opcode) { return opcode >= 0x70 && opcode <= 0x7F; }

// 0F 80+cc: rel32 in 32-bit code; in 16-bit code rel16 when the target lies
// in the same block and within reach, otherwise 66 and rel32.
void NearConditional(EncodeJob& job, uint8_t opcode) {
  Emitter& out = job.out;
  const int p = out.length();
  const auto near_opcode = static_cast<uint8_t>(opcode + 0x10);
  const int64_t short_distance = Signed(Displacement(job, 2 + p));
  const bool rel16 = !job.Code32() && short_distance - 2 > -0x8000 && short_distance - 2 < 0x8000 &&
                     SameBlock(TargetOffset(job), job.target.address + static_cast<uint32_t>(p) + 1);
  if (rel16) {
    out.Put(0x0F);
    out.Put(near_opcode);
    out.PutValue(Displacement(job, 4 + p), 2);
    return;
  }
  if (!job.Code32()) out.Prefix(0x66);
  out.Put(0x0F);
  out.Put(near_opcode);
  out.PutValue(Displacement(job, out.length() + 4), 4);
}

}  // namespace

// Short branches (rel8); the conditional jumps fall back to the near form.
void EncodeRelativeJump(EncodeJob& job) {
  Require(IsImmediate(job.op1), kInvalidOperand, job.op1);
  Require(!Present(job.op2), kInvalidOperand, job.op2);
  const bool jcxz = job.parameter == kJcxz;
  const bool jecxz = job.parameter == kJecxzParameter;
  const bool jrcxz = job.parameter == kJrcxzParameter;
  const uint8_t opcode = jecxz || jrcxz ? kJcxz : job.parameter;
  // E3 tests cx under 16-bit, ecx under 32-bit and rcx under 64-bit
  // addressing; 64-bit code has no 16-bit addressing.
  if (job.Code64()) {
    Require(!jcxz, kIllegalInstruction);
    if (jecxz) job.out.Prefix(0x67);
  } else {
    Require(!jrcxz, kIllegalInstruction);
    if ((jcxz && job.Code32()) || (jecxz && !job.Code32())) job.out.Prefix(0x67);
  }
  const int p = job.out.length();
  const int32_t distance = Signed(Displacement(job, 2 + p));
  if (ShortReach(distance)) {
    job.out.Put(opcode);
    job.out.Put(static_cast<uint8_t>(distance));
    return;
  }
  Require(IsConditional(opcode), kJumpOutOfRange, job.op1);
  NearConditional(job, opcode);
}

// Far direct (9A/EA seg:offset), short jmp (EB), near relative (E8/E9),
// and indirect through a register or memory (FF /2 /4 near, /3 /5 far).
void EncodeCallJmp(EncodeJob& job) {
  const AsmOperand& op1 = job.op1;
  const bool call = job.parameter == 0x02;
  Emitter& out = job.out;
  if (IsFarSegment(op1)) {
    RequireLegacy(job);  // 9A and EA do not exist in 64-bit code
    Require(IsImmediate(job.op2), kInvalidOperand, job.op2);
    Require(op1.immediate <= 0xFFFF, kInvalidOperand, op1);
    Require(job.Code32() || job.op2.immediate <= 0xFFFF, kInvalidOperand, job.op2);
    out.Put(call ? 0x9A : 0xEA);
    out.PutValue(job.op2.immediate, job.CodeBytes());
    out.PutValue(op1.immediate, 2);
    return;
  }
  Require(!Present(job.op2), kInvalidOperand, job.op2);
  if (IsImmediate(op1) && op1.size == kSizeShort) {
    Require(!call, kInvalidOperand, op1);
    const int32_t distance = Signed(Displacement(job, out.length() + 2));
    Require(ShortReach(distance), kJumpOutOfRange, op1);
    out.Put(kJmps);
    out.Put(static_cast<uint8_t>(distance));
    return;
  }
  if (IsImmediate(op1)) {
    const uint32_t opcode_offset = job.target.address + static_cast<uint32_t>(out.length());
    Require(job.Code32() || SameBlock(TargetOffset(job), opcode_offset), kJumpOutOfRange, op1);
    out.Put(call ? 0xE8 : 0xE9);
    out.PutValue(Displacement(job, out.length() + job.CodeBytes()), job.CodeBytes());
    return;
  }
  if (IsRegister(op1)) {
    Require(op1.size != kSizeByte, kSizeMismatch, op1);
    Require(!job.Code64() || op1.size == kSizeQword, kInvalidOperand, op1);  // near branches take 64 bits
    return RegisterForm(out, 0, 0xFF, job.parameter, op1);
  }
  Require(IsMemory(op1), kInvalidOperand, op1);
  if (job.Code64()) {
    // A near pointer of 64 bits, or a far one of 16:32 (f,) or 16:64 (t,,
    // REX.W from the prefixes).
    const bool far = op1.size == kSizeFword || op1.size == kSizeTbyte;
    Require(far || op1.size == kSizeQword, kSizeMismatch, op1);
    return MemoryForm(out, op1, 0, 0xFF, static_cast<uint8_t>(job.parameter + (far ? 1 : 0)));
  }
  // A pointer of the code size (or a word one in 32-bit code, with 66) is
  // near; a 16:16 pointer in 16-bit code or a 16:32 one is far.
  const bool near = op1.size == job.CodeBytes() || (job.Code32() && op1.size == kSizeWord);
  const bool far = (!job.Code32() && op1.size == kSizeDword) || op1.size == kSizeFword;
  Require(near || far, kSizeMismatch, op1);
  MemoryForm(out, op1, 0, 0xFF, static_cast<uint8_t>(job.parameter + (far ? 1 : 0)));
}

void EncodeInt(EncodeJob& job) {
  Require(IsImmediate(job.op1), kInvalidOperand, job.op1);
  Require(!Present(job.op2), kInvalidOperand, job.op2);
  Require(Fits(job.op1.immediate, 1), kInvalidOperand, job.op1);
  const auto number = static_cast<uint8_t>(job.op1.immediate);
  if (number == 3) return job.out.Put(0xCC);
  job.out.Put(0xCD);
  job.out.Put(number);
}

// C3/CB, or C2/CA with the bytes to release.
void EncodeRet(EncodeJob& job) {
  if (!Present(job.op1)) return job.out.Put(static_cast<uint8_t>(job.parameter + 1));
  Require(IsImmediate(job.op1), kInvalidOperand, job.op1);
  Require(!Present(job.op2), kInvalidOperand, job.op2);
  job.out.Put(job.parameter);
  PutImmediate(job.out, kSizeWord, job.op1);
}

}  // namespace vorn::assembler

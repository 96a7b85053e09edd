// Classes without operands, or with only a rep prefix or a byte: illegal
// names (0), string instructions (3), one-byte instructions (6), aad/aam (7),
// the size-bound forms (13, 16), unknown names (20), 0F system instructions
// (25) and enter (26).
#include "asm/class_encoders.h"

namespace vorn::assembler {
namespace {

constexpr uint8_t kStringDword = 0x10;  // parameter bit of the dword names

}  // namespace

void EncodeIllegal(EncodeJob&) { Fail(kIllegalInstruction); }

// movsb ... outsd: the dword names carry 0x10 in the parameter (movsd B5 is
// A5 with 66 in 16-bit code); the word names take 66 in 32-bit code.
void EncodeString(EncodeJob& job) {
  RequireNoOperands(job);
  const bool dword = (job.parameter & kStringDword) != 0;
  const bool word = !dword && (job.parameter & 1) != 0;
  if ((dword && !job.Code32()) || (word && job.Code32())) job.out.Prefix(0x66);
  if (job.rep != RepPrefix::kNone) job.out.Prefix(RepByte(job.rep));
  job.out.Put(static_cast<uint8_t>(job.parameter & ~kStringDword));
}

// The one-byte instructions 64-bit code does not have: aaa aas daa das
// into salc.
namespace {
bool LegacyOneByte(uint8_t opcode) {
  return opcode == 0x37 || opcode == 0x3F || opcode == 0x27 || opcode == 0x2F || opcode == 0xCE || opcode == 0xD6;
}
}  // namespace

// nop with a memory operand is the long nop 0F 1F /0 (a register operand
// stays refused).
void EncodeOneByte(EncodeJob& job) {
  constexpr uint8_t kNop = 0x90;
  if (job.parameter == kNop && IsMemory(job.op1) && !Present(job.op2)) {
    Require(job.op1.size != kSizeByte, kSizeMismatch, job.op1);
    return MemoryForm(job.out, job.op1, 0x0F, 0x1F, 0);
  }
  RequireNoOperands(job);
  if (job.Code64() && LegacyOneByte(job.parameter)) Fail(kIllegalInstruction);
  job.out.Put(job.parameter);
}

// D4/D5 with the number base, 0A unless another is given.
void EncodeAsciiAdjust(EncodeJob& job) {
  RequireLegacy(job);
  Require(!Present(job.op2), kInvalidOperand, job.op2);
  uint32_t base = 0x0A;
  if (Present(job.op1)) {
    Require(IsImmediate(job.op1) && Fits(job.op1.immediate, 1), kInvalidOperand, job.op1);
    base = job.op1.immediate;
  }
  job.out.Put(job.parameter);
  job.out.Put(static_cast<uint8_t>(base));
}

// The stack forms of popf, pushf, popa and pusha: 64-bit code has no dword
// flags push and no pusha at all.
namespace {
bool StackOpcode(uint8_t opcode) { return opcode == 0x9C || opcode == 0x9D || opcode == 0x60 || opcode == 0x61; }
}  // namespace

// iretd cdq cwde popfd pushfd popad pushad: 66 in 16-bit code.
void EncodeDwordOnly(EncodeJob& job) {
  RequireNoOperands(job);
  if (job.Code64() && StackOpcode(job.parameter)) Fail(kIllegalInstruction);
  if (!job.Code32()) job.out.Prefix(0x66);
  job.out.Put(job.parameter);
}

// cbw cwd iret popf pushf popa pusha: 66 in 32-bit code. In 64-bit code
// popf and pushf move 64 bits without a prefix; popa and pusha do not exist.
void EncodeWordOnly(EncodeJob& job) {
  RequireNoOperands(job);
  const uint8_t p = job.parameter;
  if (job.Code64() && (p == 0x60 || p == 0x61)) Fail(kIllegalInstruction);
  const bool flags64 = job.Code64() && (p == 0x9C || p == 0x9D);
  if (job.Code32() && !flags64) job.out.Prefix(0x66);
  job.out.Put(job.parameter);
}

// A rep prefix standing alone assembles to its byte; a word that names no
// instruction is refused, also after a rep prefix.
void EncodeUnknown(EncodeJob& job) {
  Require(job.rep != RepPrefix::kNone && job.mnemonic.empty() && !Present(job.op1) && !Present(job.op2),
          kIllegalInstruction);
  job.out.Prefix(RepByte(job.rep));
}

// clts, loadall286 (05) and loadall386 (07); 0F 05 and 0F 07 are syscall
// and sysret in 64-bit code.
void EncodeSystem0F(EncodeJob& job) {
  RequireNoOperands(job);
  if (job.parameter != 0x06) RequireLegacy(job);
  job.out.Put(0x0F);
  job.out.Put(job.parameter);
}

// C8 iw ib: the frame size and the nesting level, both unsigned.
void EncodeEnter(EncodeJob& job) {
  Require(IsImmediate(job.op1), kInvalidOperand, job.op1);
  Require(IsImmediate(job.op2), kInvalidOperand, job.op2);
  Require(job.op1.immediate <= 0xFFFF, kInvalidOperand, job.op1);
  Require(job.op2.immediate <= 0xFF, kInvalidOperand, job.op2);
  job.out.Put(0xC8);
  job.out.PutValue(job.op1.immediate, 2);
  job.out.Put(static_cast<uint8_t>(job.op2.immediate));
}

}  // namespace vorn::assembler

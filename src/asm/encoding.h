// What every encoder class shares: the output bytes, the prefixes, the ModRM
// / SIB / displacement of a memory operand, the common instruction shapes and
// the immediates.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "asm/asm_operand.h"
#include "asm/descriptor_table.h"

namespace vorn::assembler {

// Where the instruction will stand: the code size (16 or 32), its file
// offset (or pattern index) and the base offset the Code view adds to every
// offset it shows. Jump targets are typed as shown, so the base offset is
// taken off them.
struct AsmTarget {
  uint16_t code_size = 16;
  uint32_t address = 0;
  int32_t base_offset = 0;
};

// The bytes of one instruction as the encoders write them: the prefixes
// first, then the opcode and what follows it. The count of prefixes keeps the
// place after them, before the opcode, where a REX byte belongs. More than the
// processor's limit cannot be produced by any class; the check keeps a fault
// from writing past the end.
class Emitter {
 public:
  // An operand-size, address-size, segment or rep prefix.
  void Prefix(uint8_t byte) {
    Require(prefix_length_ == code_.length, kInvalidOperand);  // never after the opcode
    Put(byte);
    ++prefix_length_;
  }
  void Put(uint8_t byte) {
    Require(code_.length < kMaxInstructionLength, kInvalidOperand);
    code_.bytes[code_.length++] = byte;
  }
  // count (1, 2 or 4) bytes of value, little-endian.
  void PutValue(uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Put(static_cast<uint8_t>(value >> (8 * i)));
  }
  // Takes back a prefix written before the form that does not want it was
  // known.
  void DropPrefix(uint8_t byte) {
    const auto prefixes = code_.bytes.begin() + prefix_length_;
    const auto found = std::find(code_.bytes.begin(), prefixes, byte);
    if (found == prefixes) return;
    std::copy(found + 1, code_.bytes.begin() + code_.length, found);
    --code_.length;
    --prefix_length_;
  }
  int length() const { return code_.length; }
  const MachineCode& code() const { return code_; }

 private:
  MachineCode code_;
  uint8_t prefix_length_ = 0;
};

// Everything one class encoder reads.
struct EncodeJob {
  AsmOperand& op1;
  AsmOperand& op2;
  AsmOperand& op3;
  const AsmTarget& target;
  Emitter& out;
  std::string_view mnemonic;
  EncoderClass encoder;
  uint8_t parameter;
  int size_code;  // 0 byte, 1 word or dword, -1 unknown or mismatched
  RepPrefix rep;

  bool Code32() const { return target.code_size == 32; }
  uint8_t CodeBytes() const { return Code32() ? kSizeDword : kSizeWord; }
};

// Operand shapes.
constexpr bool Present(const AsmOperand& op) { return op.kind != 0 || op.size != 0; }
constexpr bool IsRegister(const AsmOperand& op) { return op.kind == kGeneralReg; }
constexpr bool IsMemory(const AsmOperand& op) { return op.kind == kMemory; }
constexpr bool IsImmediate(const AsmOperand& op) { return op.kind == kImmediate; }
constexpr bool IsFarSegment(const AsmOperand& op) { return op.kind == (kImmediate | kFarSegment); }
constexpr bool IsSegmentRegister(const AsmOperand& op) { return op.kind == kSegmentReg; }
constexpr bool IsRegOrMem(const AsmOperand& op) { return IsRegister(op) || IsMemory(op); }
constexpr bool IsAcc(const AsmOperand& op) { return IsRegister(op) && op.reg == 0; }
constexpr bool IsRegister(const AsmOperand& op, uint8_t size, uint8_t number) {
  return IsRegister(op) && op.size == size && op.reg == number;
}
constexpr bool IsWordOrDwordRegister(const AsmOperand& op) {
  return IsRegister(op) && (op.size == kSizeWord || op.size == kSizeDword);
}
constexpr bool IsSpecialRegister(const AsmOperand& op) {
  return op.kind == kSegmentReg || op.kind == kControlReg || op.kind == kDebugReg || op.kind == kTestReg;
}

// The 32-bit value taken as signed, and its magnitude.
constexpr int32_t Signed(uint32_t value) { return static_cast<int32_t>(value); }
constexpr int64_t Magnitude(uint32_t value) {
  const int64_t v = Signed(value);
  return v < 0 ? -v : v;
}
constexpr bool SignedByte(uint32_t value) { return Signed(value) >= -128 && Signed(value) <= 127; }
// Whether value fits an operand of size bytes, read signed or unsigned.
constexpr bool Fits(uint32_t value, int size) {
  if (size == 1) return value <= 0xFF || value >= 0xFFFFFF80u;
  if (size == 2) return value <= 0xFFFF || value >= 0xFFFF8000u;
  return true;
}

// 0 when both sizes are 1, or one is 1 and the other unstated; 1 when both
// are 2 or both 4, or one is 2 or 4 and the other unstated; -1 otherwise.
int SizeCode(const AsmOperand& op1, const AsmOperand& op2);

// The w bit of a size code; an unknown size fails with kSizeMismatch.
uint8_t WBit(int size_code);

// The operand-size (66) and address-size (67) prefixes. Also fixes the
// address size of an operand that has only a displacement.
void EmitPrefixes(Emitter& out, AsmOperand& op1, AsmOperand& op2, EncoderClass encoder, uint16_t code_size);

// The ModRM r/m number of a 16-bit register combination (an AddressReg
// mask), or kNoRm for one the byte has no code for.
inline constexpr uint8_t kNoRm = 0xFF;
uint8_t Address16Rm(uint8_t address16);

// Writes ModRM (with reg_field), SIB and displacement of a memory operand.
void EncodeMemory(Emitter& out, const AsmOperand& memory, int reg_field);

// [0F] opcode, ModRM with mod 11, digit as reg field and the register as r/m.
void RegisterForm(Emitter& out, int escape, int opcode, int digit, const AsmOperand& reg);
// The segment override, [0F] opcode and the memory operand with digit.
void MemoryForm(Emitter& out, const AsmOperand& memory, int escape, int opcode, int digit);
// RegisterForm or MemoryForm by the operand; anything else is refused.
void RmForm(Emitter& out, int escape, int opcode, int digit, const AsmOperand& rm);
// The override, opcode, ModRM /0 and memory, then the number by the memory
// operand's size.
void MemoryImmediateForm(Emitter& out, int opcode, const AsmOperand& memory, const AsmOperand& number);

// The value of the immediate operand number in size bytes (1 when the size
// is 1 or unstated). A value that does not fit is refused with
// kInvalidOperand.
void PutImmediate(Emitter& out, uint8_t size, const AsmOperand& number);

// The target of a jump or call as a file offset.
constexpr uint32_t TargetOffset(const EncodeJob& job) {
  return job.op1.immediate - static_cast<uint32_t>(job.target.base_offset);
}

}  // namespace vorn::assembler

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

// Where the instruction will stand: the code size (16, 32 or 64), its file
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

  // REX bits (W 8, R 4, X 2, B 1; 40 alone for spl, bpl, sil, dil), written
  // by Finish in front of the opcode.
  void Rex(uint8_t bits) { rex_ |= static_cast<uint8_t>(0x40 | bits); }
  uint8_t rex() const { return rex_; }
  // A disp32 relative to the end of the instruction, written at the current
  // place: the target (an offset) or the displacement itself.
  void RelativeDisplacement(RipForm form, uint32_t value) {
    rip_place_ = code_.length;
    rip_form_ = form;
    rip_value_ = value;
    PutValue(0, 4);
  }
  // A three-byte VEX prefix at the current place, which takes the REX bits
  // (inverted) instead of a REX byte: the opcode map (2 0F38, 3 0F3A), the
  // implied prefix (pp: 0 none, 1 66, 2 F3, 3 F2) and the register of vvvv.
  //   C4  [R X B m-mmmm]  [W vvvv L pp]      (R X B and vvvv inverted)
  void Vex(uint8_t map, uint8_t pp, int extra_register) {
    vex_place_ = code_.length;
    Put(0xC4);
    Put(map);
    Put(static_cast<uint8_t>((~extra_register & 15) << 3 | pp));
  }
  // Puts the REX byte in place and fills in the displacement relative to the
  // next instruction, now that the length is known.
  void Finish(uint32_t address, int32_t base_offset) {
    if (vex_place_ != kNoVex) {
      const unsigned bits = rex_ & 0x0Fu;
      code_.bytes[vex_place_ + 1u] = static_cast<uint8_t>((~bits & 7u) << 5 | code_.bytes[vex_place_ + 1u]);
      code_.bytes[vex_place_ + 2u] = static_cast<uint8_t>((bits & 8u) << 4 | code_.bytes[vex_place_ + 2u]);
      rex_ = 0;
    }
    if (rex_ != 0) {
      Require(code_.length < kMaxInstructionLength, kInvalidOperand);
      for (std::size_t i = code_.length; i > prefix_length_; --i) code_.bytes[i] = code_.bytes[i - 1];
      code_.bytes[prefix_length_] = rex_;
      ++code_.length;
      if (rip_form_ != RipForm::kNone) ++rip_place_;
    }
    if (rip_form_ == RipForm::kNone) return;
    uint32_t displacement = rip_value_;
    if (rip_form_ == RipForm::kTarget) {
      displacement = rip_value_ - static_cast<uint32_t>(base_offset) - (address + code_.length);
    }
    for (std::size_t i = 0; i < 4; ++i) {
      code_.bytes[rip_place_ + i] = static_cast<uint8_t>(displacement >> (8 * i));
    }
  }

 private:
  MachineCode code_;
  uint8_t prefix_length_ = 0;
  uint8_t rex_ = 0;
  RipForm rip_form_ = RipForm::kNone;
  uint8_t rip_place_ = 0;
  uint32_t rip_value_ = 0;
  static constexpr uint8_t kNoVex = 0xFF;
  uint8_t vex_place_ = kNoVex;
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

  // 32-bit operands by default: 32- and 64-bit code.
  bool Code32() const { return target.code_size != 16; }
  bool Code64() const { return target.code_size == 64; }
  uint8_t CodeBytes() const { return Code32() ? uint8_t{kSizeDword} : uint8_t{kSizeWord}; }
  // What push, pop and near branches move by default.
  uint8_t StackBytes() const { return Code64() ? uint8_t{kSizeQword} : CodeBytes(); }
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
  return IsRegister(op) && (op.size == kSizeWord || op.size == kSizeDword || op.size == kSizeQword);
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
// Whether a 64-bit value fits a 32-bit field, read signed or unsigned (the
// processor extends the sign of the field, as the Code view shows it).
constexpr bool Fits32(uint64_t value) { return value <= 0xFFFFFFFFu || value >= 0xFFFFFFFF80000000u; }
// Whether a 64-bit value is the sign extension of its low 32 bits.
constexpr bool SignExtends32(uint64_t value) { return value <= 0x7FFFFFFFu || value >= 0xFFFFFFFF80000000u; }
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
// In 64-bit code also REX.W for a 64-bit operand size.
void EmitPrefixes(Emitter& out, AsmOperand& op1, AsmOperand& op2, EncoderClass encoder, uint16_t code_size);

// The REX bit of a register number 8-15 in the position bit.
constexpr uint8_t RexBit(int number, uint8_t bit) { return number >= 8 ? bit : 0; }
inline constexpr uint8_t kRexW = 8, kRexR = 4, kRexX = 2, kRexB = 1;

// An opcode with a register in its low three bits (50+r, B8+r, 90+r, 0F C8+r).
inline void PutOpcodeRegister(Emitter& out, int opcode, int number) {
  if (number >= 8) out.Rex(kRexB);
  out.Put(static_cast<uint8_t>(opcode + (number & 7)));
}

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

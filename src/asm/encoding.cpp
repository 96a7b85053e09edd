#include "asm/encoding.h"

#include <utility>

namespace vorn::assembler {
namespace {

constexpr bool WordOrDword(uint8_t size) { return size == kSizeWord || size == kSizeDword || size == kSizeQword; }

// The r/m numbers by the low four bits of the register mask (bx 2, bp 1,
// si 8, di 4).
constexpr uint8_t kRmOfRegisters[16] = {
    kNoRm, 6, 7, kNoRm, 5,     3,     1,     kNoRm,  // -, bp, bx, -, di, bp+di, bx+di, -
    4,     2, 0, kNoRm, kNoRm, kNoRm, kNoRm, kNoRm,  // si, bp+si, bx+si
};
constexpr uint8_t kRmBp = 6;

// ModRM:  7 6   5 4 3   2 1 0
//         [mod] [ reg ] [ r/m ]
constexpr uint8_t ModRm(int mod, int reg, int rm) { return static_cast<uint8_t>(mod << 6 | (reg & 7) << 3 | (rm & 7)); }

// The displacement that follows mod 01 (one signed byte) or mod 10 (two or
// four bytes); none for mod 00.
void PutDisplacement(Emitter& out, int mod, uint32_t displacement, int full_bytes) {
  if (mod == 1) out.Put(static_cast<uint8_t>(displacement));
  if (mod == 2) out.PutValue(displacement, full_bytes);
}

// mod for a base register with or without a displacement: 00 none, 01 a
// signed byte, 10 a full displacement. A base that would read as "no base"
// with mod 00 (bp in 16-bit, ebp in 32-bit addressing) takes a zero byte.
int DisplacementMod(const AsmOperand& m, bool base_needs_byte) {
  if (!m.displacement_written) return base_needs_byte ? 1 : 0;
  return Magnitude(m.displacement) < 128 ? 1 : 2;
}

void EncodeMemory16(Emitter& out, const AsmOperand& m, int reg_field) {
  // 16-bit addresses wrap at 64 KB, so -FFFF reads as +1; more is refused.
  Require(Magnitude(m.displacement) <= 0xFFFF, kInvalidOperand, m);
  if ((m.address16 & kAddressRegBits) == 0) {
    Require(m.displacement_written, kInvalidOperand, m);
    out.Put(ModRm(0, reg_field, 6));  // mod 00 r/m 110: a bare disp16
    out.PutValue(m.displacement, 2);
    return;
  }
  const uint8_t rm = Address16Rm(m.address16);
  Require(rm != kNoRm, kInvalidOperand, m);
  // [bp] alone takes a zero byte: r/m 110 with mod 00 is a bare address.
  const int mod = DisplacementMod(m, rm == kRmBp);
  out.Put(ModRm(mod, reg_field, rm));
  PutDisplacement(out, mod, m.displacement, 2);
}

// SIB:  7 6     5 4 3   2 1 0
//       [scale] [index] [base]
// In 64-bit code the registers 8-15 take their fourth bit from REX (R for
// the reg field, X for the index, B for the base); only the low three bits
// choose the special cases, so r12 needs a SIB byte as rsp does and r13 a
// zero byte as rbp does, while r12 can be an index and rsp cannot.
void EncodeMemory32(Emitter& out, const AsmOperand& m, int reg_field) {
  constexpr int kEsp = 4, kEbp = 5, kSibFollows = 4, kNoBase = 5;
  if (m.rip != RipForm::kNone) {
    // mod 00 r/m 101 in 64-bit code: a disp32 from the next instruction.
    if (reg_field >= 8) out.Rex(kRexR);
    out.Put(ModRm(0, reg_field, kNoBase));
    return out.RelativeDisplacement(m.rip, m.displacement);
  }
  const bool written = m.displacement_written;
  const int scale = m.sib_flags & kScaleMask;
  const bool scale_given = (m.sib_flags & kScaleGiven) != 0;
  const bool has_base = (m.sib_flags & kHasBase) != 0;
  bool has_index = (m.sib_flags & kHasIndex) != 0;
  int base = m.reg, index = m.index_reg;
  if (has_index && (m.sib_flags & kScaleOnFirst) != 0) std::swap(base, index);  // [ebx*4+eax]
  if (has_index && index == kEsp) {
    // esp cannot be an index (the code means "none"); [eax+esp] is [esp+eax].
    Require(base != kEsp && !scale_given, kInvalidOperand, m);
    std::swap(base, index);
  }
  if (has_base && (base & 7) == kEsp && !has_index && !scale_given) {
    has_index = true;  // [esp] needs a SIB byte with "no index"
    index = kEsp;
  }
  if (reg_field >= 8) out.Rex(kRexR);
  if (has_base && !has_index && scale_given) {
    // [eax*4]: the register is the index, there is no base, a disp32 follows.
    if (base >= 8) out.Rex(kRexX);
    out.Put(ModRm(0, reg_field, kSibFollows));
    out.Put(ModRm(scale, base, kNoBase));
    out.PutValue(written ? m.displacement : 0, 4);
    return;
  }
  if (has_index) {
    if (base >= 8) out.Rex(kRexB);
    if (index >= 8) out.Rex(kRexX);
    const int mod = DisplacementMod(m, (base & 7) == kEbp);
    out.Put(ModRm(mod, reg_field, kSibFollows));
    out.Put(ModRm(scale, index, base));
    PutDisplacement(out, mod, m.displacement, 4);
    return;
  }
  if (has_base) {
    if (base >= 8) out.Rex(kRexB);
    const int mod = DisplacementMod(m, (base & 7) == kEbp);
    out.Put(ModRm(mod, reg_field, base));
    PutDisplacement(out, mod, m.displacement, 4);
    return;
  }
  Require(written, kInvalidOperand, m);
  if (m.address_size == 64) {
    // 64-bit code reads mod 00 r/m 101 as relative to the next instruction:
    // a bare address takes a SIB byte with neither base nor index.
    out.Put(ModRm(0, reg_field, kSibFollows));
    out.Put(ModRm(0, kEsp, kNoBase));
  } else {
    out.Put(ModRm(0, reg_field, kNoBase));  // mod 00 r/m 101: a bare disp32
  }
  out.PutValue(m.displacement, 4);
}

// The operand's size as far as the operand-size prefix is concerned. A far
// pointer in memory (call/jmp) is named by its whole size, but its offset
// part is what the prefix selects: 4 bytes in 16-bit code is 16:16, 6 bytes
// is 16:32. (In 32-bit code 4 bytes is a near pointer.)
uint8_t PrefixSize(const AsmOperand& op, EncoderClass encoder, uint16_t code_size) {
  if (encoder == kClassCallJmp && IsMemory(op)) {
    if (op.size == kSizeDword && code_size == 16) return kSizeWord;
    if (op.size == kSizeFword) return kSizeDword;
  }
  return op.size;
}

// Which operands' sizes select the operand size (66).
enum class OperandSizeChoice { kNone, kFirst, kBoth };

OperandSizeChoice ChooseOperandSize(const AsmOperand& op1, const AsmOperand& op2, EncoderClass encoder) {
  // arpl, the system r/m instructions and movsx/movzx settle it themselves.
  if (encoder == kClassArpl || encoder == kClassSystemRm || encoder == kClassMovExtend ||
      encoder == kClassBitManipulation) {
    return OperandSizeChoice::kNone;  // VEX.W for bit manipulation, from the class
  }
  // A memory operand of the one-operand groups (cmpxchg8b, fxsave, ...) has
  // the size of the instruction, not an operand size.
  if (encoder == kClassOperandGroup && IsMemory(op1)) return OperandSizeChoice::kNone;
  // A move from a segment register into a general register writes the whole
  // register of the operand size, so the register's size decides.
  if (encoder == kClassMov && IsRegister(op1) && IsSegmentRegister(op2)) return OperandSizeChoice::kFirst;
  if (IsSpecialRegister(op1) || IsSpecialRegister(op2)) return OperandSizeChoice::kNone;
  // A pointer load's memory operand is the pointer, whatever its size: only
  // the register chooses the operand size.
  if (encoder == kClassLoadPointer || encoder == kClassBound) return OperandSizeChoice::kFirst;
  return OperandSizeChoice::kBoth;
}

// 64-bit code: 66 for a word operand, REX.W for a qword one, 67 for 32-bit
// addressing. push, pop and the near branches move 64 bits without REX.W;
// a 16:32 far pointer needs nothing and a 16:64 one REX.W.
void EmitPrefixes64(Emitter& out, AsmOperand& op1, AsmOperand& op2, EncoderClass encoder) {
  for (AsmOperand* op : {&op1, &op2}) {
    if (op->displacement_written && op->address_size == 0) op->address_size = 64;
  }
  const OperandSizeChoice choice = ChooseOperandSize(op1, op2, encoder);
  auto size_of = [encoder](const AsmOperand& op) -> uint8_t {
    if (encoder == kClassPushPop && op.size == kSizeQword) return kSizeDword;
    if (encoder == kClassCallJmp) {
      if (op.size == kSizeQword) return kSizeDword;  // the default near pointer
      if (op.size == kSizeFword) return kSizeDword;
      if (op.size == kSizeTbyte) return kSizeQword;
    }
    return op.size;
  };
  const uint8_t first = choice != OperandSizeChoice::kNone ? size_of(op1) : uint8_t{kSizeNone};
  const uint8_t second = choice == OperandSizeChoice::kBoth ? size_of(op2) : uint8_t{kSizeNone};
  if (first == kSizeWord || second == kSizeWord) out.Prefix(0x66);
  if (first == kSizeQword || second == kSizeQword) out.Rex(kRexW);
  if (op1.address_size == 32 || op2.address_size == 32) out.Prefix(0x67);
}

}  // namespace

int SizeCode(const AsmOperand& op1, const AsmOperand& op2) {
  const uint8_t a = op1.size, b = op2.size;
  if ((a == kSizeByte && (b == kSizeByte || b == kSizeNone)) || (a == kSizeNone && b == kSizeByte)) return 0;
  if ((WordOrDword(a) && (b == a || b == kSizeNone)) || (a == kSizeNone && WordOrDword(b))) return 1;
  return -1;
}

uint8_t WBit(int size_code) {
  Require(size_code >= 0, kSizeMismatch);
  return static_cast<uint8_t>(size_code);
}

void EmitPrefixes(Emitter& out, AsmOperand& op1, AsmOperand& op2, EncoderClass encoder, uint16_t code_size) {
  if (code_size == 64) return EmitPrefixes64(out, op1, op2, encoder);
  for (AsmOperand* op : {&op1, &op2}) {
    if (!op->displacement_written || op->address_size != 0) continue;
    // In 32-bit code an address is unsigned: [0FFFFFFF0] is near the top of
    // the 4 GB space, not 16 below zero.
    const int64_t value = code_size == 32 ? int64_t{op->displacement} : Magnitude(op->displacement);
    op->address_size = value > 0xFFFF ? 32 : 16;
  }
  const uint8_t other_size = code_size == 32 ? kSizeWord : kSizeDword;
  const OperandSizeChoice choice = ChooseOperandSize(op1, op2, encoder);
  const bool first = choice != OperandSizeChoice::kNone && PrefixSize(op1, encoder, code_size) == other_size;
  const bool second = choice == OperandSizeChoice::kBoth && PrefixSize(op2, encoder, code_size) == other_size;
  if (first || second) out.Prefix(0x66);
  const uint8_t other_address = code_size == 32 ? 16 : 32;
  if (op1.address_size == other_address || op2.address_size == other_address) out.Prefix(0x67);
}

uint8_t Address16Rm(uint8_t address16) { return kRmOfRegisters[address16 & 0x0F]; }

void EncodeMemory(Emitter& out, const AsmOperand& memory, int reg_field) {
  if (memory.address_size == 16) return EncodeMemory16(out, memory, reg_field);
  if (memory.address_size == 32 || memory.address_size == 64) return EncodeMemory32(out, memory, reg_field);
  Fail(kInvalidOperand, memory.place);  // a size keyword or an override with nothing to address
}

void RegisterForm(Emitter& out, int escape, int opcode, int digit, const AsmOperand& reg) {
  if (digit >= 8) out.Rex(kRexR);
  if (reg.reg >= 8) out.Rex(kRexB);
  if (escape != 0) out.Put(static_cast<uint8_t>(escape));
  out.Put(static_cast<uint8_t>(opcode));
  out.Put(ModRm(3, digit, reg.reg));
}

void MemoryForm(Emitter& out, const AsmOperand& memory, int escape, int opcode, int digit) {
  if (memory.segment_prefix != 0) out.Prefix(memory.segment_prefix);
  if (escape != 0) out.Put(static_cast<uint8_t>(escape));
  out.Put(static_cast<uint8_t>(opcode));
  EncodeMemory(out, memory, digit);
}

void RmForm(Emitter& out, int escape, int opcode, int digit, const AsmOperand& rm) {
  if (IsRegister(rm)) return RegisterForm(out, escape, opcode, digit, rm);
  Require(IsMemory(rm), kInvalidOperand, rm);
  MemoryForm(out, rm, escape, opcode, digit);
}

void MemoryImmediateForm(Emitter& out, int opcode, const AsmOperand& memory, const AsmOperand& number) {
  MemoryForm(out, memory, 0, opcode, 0);
  PutImmediate(out, memory.size, number);
}

void PutImmediate(Emitter& out, uint8_t size, const AsmOperand& number) {
  // A 64-bit operand takes a 32-bit immediate, which the processor extends.
  const int count = size == kSizeNone ? 1 : size == kSizeQword ? 4 : size;
  Require(count == 1 || count == 2 || count == 4, kSizeMismatch);
  Require(Fits(number.immediate, count), kInvalidOperand, number);
  out.PutValue(number.immediate, count);
}

}  // namespace vorn::assembler

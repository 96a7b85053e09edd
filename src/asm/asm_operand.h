// What the assembler's parser hands to the encoders: the rep prefix and one
// record per operand.
#pragma once

#include <array>
#include <cstdint>

#include "asm/asm_result.h"

namespace vorn::assembler {

// Bits of AsmOperand::kind.
enum OperandKind : uint16_t {
  kGeneralReg = 0x0004,
  kSegmentReg = 0x0008,
  kMemory = 0x0010,
  kImmediate = 0x0020,
  kFarSegment = 0x0040,  // a number followed by ":" (segment of a far address)
  kControlReg = 0x0100,
  kDebugReg = 0x0200,
  kTestReg = 0x0400,
};

// Bits of AsmOperand::sib_flags (32-bit addressing).
enum SibFlag : uint8_t {
  kScaleMask = 0x03,     // 1 *2, 2 *4, 3 *8
  kScaleOnFirst = 0x10,  // the scale followed the first register: it is the index
  kScaleGiven = 0x20,
  kHasIndex = 0x40,
  kHasBase = 0x80,
};

// 16-bit addressing: AsmOperand::address16 is a mask of the registers in
// brackets. Each has a bit of its own and the bit of its role (0x10 a base,
// 0x20 an index), so that two bases or two indexes share a bit.
enum AddressReg : uint8_t {
  kAddressBp = 0x11,
  kAddressBx = 0x12,
  kAddressDi = 0x24,
  kAddressSi = 0x28,
  kAddressBaseBit = 0x10,
  kAddressIndexBit = 0x20,
  kAddressRegBits = 0x30,
};

// Operand sizes in bytes; 0 when not stated.
enum OperandSize : uint8_t {
  kSizeNone = 0,
  kSizeByte = 1,
  kSizeWord = 2,
  kSizeDword = 4,
  kSizeShort = 5,   // the keyword "short" on a jump target
  kSizeFword = 6,   // "f," / "fword ptr": a 16:32 far pointer in memory
  kSizeQword = 8,   // 64-bit code only
  kSizeTbyte = 10,  // "t," / "tbyte ptr" (64-bit code): a 16:64 far pointer in memory
};

// How a memory operand of 64-bit code is relative to the next instruction.
enum class RipForm : uint8_t {
  kNone,
  kDisplacement,  // [rip+disp]: the displacement as written
  kTarget,        // [rip=target]: the address, as the Code view shows it
};

struct AsmOperand {
  uint32_t immediate = 0;             // sum of the numbers outside brackets
  uint32_t displacement = 0;          // sum of the numbers inside brackets
  uint16_t kind = 0;                  // OperandKind bits
  uint8_t sib_flags = 0;              // SibFlag bits
  uint8_t segment_prefix = 0;         // 26 2E 36 3E 64 65, or 0
  uint8_t address16 = 0;              // AddressReg mask
  bool displacement_written = false;  // a number stood in the brackets
  uint8_t index_reg = 0;              // 32- or 64-bit index register number (8-15 with REX.X)
  uint8_t reg = 0;                    // register number (8-15 with REX), or the 32/64-bit base register
  uint8_t seg_reg = 0;                // es 0, cs 1, ss 2, ds 3, fs 4, gs 5
  uint8_t size = 0;                   // OperandSize
  uint8_t address_size = 0;           // 16, 32 or 64 when the addressing form fixes it
  bool rex_byte = false;              // spl bpl sil dil: a byte register that needs a REX prefix
  RipForm rip = RipForm::kNone;
  // The whole sums, two's complement. In 16- and 32-bit code they are the
  // 32-bit fields extended; in 64-bit code a number may take 64 bits.
  uint64_t immediate64 = 0;
  uint64_t displacement64 = 0;
  OperandPlace place = OperandPlace::kNone;  // where the operand stands on the line
};

// The rep prefix of a line.
enum class RepPrefix : uint8_t {
  kNone,
  kRepe,   // rep, repe, repz: F3
  kRepne,  // repne, repnz: F2
};

// What ParseLine finds on a line besides its mnemonic word.
struct ParsedLine {
  RepPrefix rep = RepPrefix::kNone;
  std::array<AsmOperand, 3> operands{};
};

// A fault of one operand.
inline void Require(bool condition, AsmError error, const AsmOperand& operand) {
  Require(condition, error, operand.place);
}

}  // namespace vorn::assembler

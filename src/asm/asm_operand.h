// What the assembler's parser hands to the encoders: one record per operand,
// and the error codes with the messages shown for them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vorn::assembler {

// Bits of AsmOperand::kind. In the first operand bits 0-1 carry the rep
// prefix as well.
enum OperandKind : uint16_t {
  kRepMask = 0x0003,
  kRepRepe = 3,         // rep, repe, repz: F3
  kRepRepne = 2,        // repne, repnz: F2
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
  kScaleMask = 0x03,    // 1 *2, 2 *4, 3 *8
  kScaleOnFirst = 0x10, // the scale followed the first register: it is the index
  kScaleGiven = 0x20,
  kHasIndex = 0x40,
  kHasBase = 0x80,
};

// 16-bit addressing: AsmOperand::address_regs is a mask of the registers in
// brackets (bit 0x10 a base, 0x20 an index) plus kDisplacementWritten. The
// encoder replaces the low four bits by the ModRM r/m number.
enum AddressReg : uint8_t {
  kAddressBp = 0x11,
  kAddressBx = 0x12,
  kAddressDi = 0x24,
  kAddressSi = 0x28,
  kAddressBaseBit = 0x10,
  kAddressIndexBit = 0x20,
  kAddressRegBits = 0x30,
  kDisplacementWritten = 0x40,
};

// Operand sizes in bytes; 0 when not stated.
enum OperandSize : uint8_t {
  kSizeNone = 0,
  kSizeByte = 1,
  kSizeWord = 2,
  kSizeDword = 4,
  kSizeShort = 5,  // the keyword "short" on a jump target
  kSizeFword = 6,  // "f," / "fword ptr": a 16:32 far pointer in memory
};

struct AsmOperand {
  uint32_t immediate = 0;     // sum of the numbers outside brackets
  uint32_t displacement = 0;  // sum of the numbers inside brackets
  uint16_t kind = 0;          // OperandKind bits
  uint8_t sib_flags = 0;      // SibFlag bits
  uint8_t segment_prefix = 0; // 26 2E 36 3E 64 65, or 0
  uint8_t address_regs = 0;   // AddressReg mask
  uint8_t index_reg = 0;      // 32-bit index register number
  uint8_t reg = 0;            // register number, or the 32-bit base register
  uint8_t seg_reg = 0;        // es 0, cs 1, ss 2, ds 3, fs 4, gs 5
  uint8_t size = 0;           // OperandSize
  uint8_t address_size = 0;   // 16 or 32 when the addressing form fixes it
};

enum AsmError : int {
  kInvalidOperand = -1,
  kIllegalInstruction = -2,
  kJumpOutOfRange = -3,
  kSizeMismatch = -4,
};

// Indexed by minus the error code.
inline constexpr std::array<std::string_view, 5> kAsmMessages = {
    "",
    "Invalid operand",
    "Illegal instruction",
    "Jump out of range",
    "Operand size do not match or missing",
};

constexpr std::string_view AsmMessage(int code) {
  return code < 0 && code >= -4 ? kAsmMessages[static_cast<std::size_t>(-code)] : kAsmMessages[0];
}

// The one way out of the parser and the encoders on an error; caught by
// ParseLine and EncodeInstruction, which return the code.
struct AsmFailure {
  AsmError code;
};

[[noreturn]] inline void Fail(AsmError code) { throw AsmFailure{code}; }

inline void Require(bool condition, AsmError code) {
  if (!condition) Fail(code);
}

// The longest instruction the processor takes.
inline constexpr int kMaxInstructionLength = 15;

}  // namespace vorn::assembler

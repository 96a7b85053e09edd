#include "asm/encoder.h"

#include <algorithm>

#include "asm/class_encoders.h"
#include "asm/parser.h"

namespace vorn::assembler {
namespace {

// The ModRM r/m number of a 16-bit register combination, by the low four
// bits of its mask (bx 2, bp 1, si 8, di 4; 0xFF: no such combination).
constexpr uint8_t kRmOfRegisters[16] = {
    0xFF, 6, 7, 0xFF, 5, 3, 1, 0xFF,  // -, bp, bx, -, di, bp+di, bx+di, -
    4, 2, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // si, bp+si, bx+si
};

// Replaces the register mask of a 16-bit memory operand by its r/m number.
// [bp] alone gets a zero displacement: r/m 110 without one is a bare address.
void PrepareAddress16(AsmOperand& op) {
  if ((op.address_regs & kAddressRegBits) == 0) return;
  const uint8_t rm = kRmOfRegisters[op.address_regs & 0x0F];
  Require(rm != 0xFF, kInvalidOperand);
  if (rm == 6) op.address_regs |= kDisplacementWritten;
  op.address_regs = static_cast<uint8_t>((op.address_regs & 0xF0) | rm);
}

bool TakesThreeOperands(std::string_view mnemonic) {
  return mnemonic == "imul" || mnemonic == "shld" || mnemonic == "shrd";
}

}  // namespace

int EncodeInstruction(std::string_view line, const AsmOperand& op1, const AsmOperand& op2, const AsmOperand& op3,
                      std::span<uint8_t, kMaxInstructionLength> output, const AsmTarget& target) {
  try {
    AsmOperand first = op1, second = op2, third = op3;
    const int rep = first.kind & kRepMask;
    first.kind = static_cast<uint16_t>(first.kind & ~kRepMask);
    PrepareAddress16(first);
    PrepareAddress16(second);
    const std::string_view mnemonic = MnemonicWord(line, rep);
    const Descriptor& descriptor = FindDescriptor(mnemonic);
    Require(!Present(third) || TakesThreeOperands(mnemonic), kInvalidOperand);
    // Only the string instructions repeat; a rep prefix alone is class 20's.
    Require(rep == 0 || descriptor.encoder == kClassString || descriptor.encoder == kClassUnknown, kInvalidOperand);
    Emitter out;
    const int prefix_count = EmitPrefixes(out, first, second, descriptor.encoder, target.code_size);
    EncodeJob job{first,     second, third, target, out, mnemonic, descriptor.encoder, descriptor.parameter,
                  SizeCode(first, second), rep, prefix_count};
    kClassEncoders[descriptor.encoder](job);
    std::copy_n(out.bytes().begin(), out.length(), output.begin());
    return out.length();
  } catch (const AsmFailure& failure) {
    return failure.code;
  }
}

}  // namespace vorn::assembler

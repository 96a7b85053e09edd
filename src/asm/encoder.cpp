#include "asm/encoder.h"

#include "asm/class_encoders.h"
#include "asm/parser.h"

namespace vorn::assembler {
namespace {

// A 16-bit memory operand names a register combination the ModRM byte has;
// checked before the class encoder, whose own refusals come after it.
void CheckAddress16(const AsmOperand& op) {
  Require((op.address16 & kAddressRegBits) == 0 || Address16Rm(op.address16) != kNoRm, kInvalidOperand, op);
}

bool TakesThreeOperands(std::string_view mnemonic) {
  return mnemonic == "imul" || mnemonic == "shld" || mnemonic == "shrd";
}

}  // namespace

AsmResult EncodeInstruction(std::string_view line, const ParsedLine& parsed, const AsmTarget& target) {
  try {
    AsmOperand first = parsed.operands[0], second = parsed.operands[1], third = parsed.operands[2];
    CheckAddress16(first);
    CheckAddress16(second);
    const std::string_view mnemonic = MnemonicWord(line, parsed.rep);
    const Descriptor& descriptor = FindDescriptor(mnemonic);
    Require(!Present(third) || TakesThreeOperands(mnemonic), kInvalidOperand, third);
    // Only the string instructions repeat; a rep prefix alone is class 20's.
    Require(parsed.rep == RepPrefix::kNone || descriptor.encoder == kClassString ||
                descriptor.encoder == kClassUnknown,
            kInvalidOperand);
    Emitter out;
    EmitPrefixes(out, first, second, descriptor.encoder, target.code_size);
    EncodeJob job{first, second, third, target, out, mnemonic, descriptor.encoder, descriptor.parameter,
                  SizeCode(first, second), parsed.rep};
    kClassEncoders[descriptor.encoder](job);
    return AsmResult(out.code());
  } catch (const AsmFailure& failure) {
    return AsmResult(failure.fault);
  }
}

}  // namespace vorn::assembler

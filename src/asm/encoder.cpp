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

// A byte register in 64-bit code: ah, ch, dh and bh exist only without REX,
// spl, bpl, sil and dil only with it.
bool IsHighByte(const AsmOperand& op) {
  return IsRegister(op) && op.size == kSizeByte && op.reg >= 4 && op.reg < 8 && !op.rex_byte;
}

// 64-bit code: a number takes 32 bits in the instruction (the processor
// extends its sign), except mov's 64-bit immediate and movabs's 64-bit
// address.
void CheckWideNumbers(const AsmOperand& op, EncoderClass encoder) {
  if (IsImmediate(op) && encoder != kClassMov && encoder != kClassMovabs) {
    Require(Fits32(op.immediate64), kInvalidOperand, op);
  }
  if (IsMemory(op) && encoder != kClassMovabs) Require(Fits32(op.displacement64), kInvalidOperand, op);
}

// The REX byte once the encoder has chosen its bits: a byte register of the
// REX set needs one, and the four old high-byte registers cannot have one.
void SettleRex(Emitter& out, const AsmOperand& op1, const AsmOperand& op2, const AsmOperand& op3) {
  for (const AsmOperand* op : {&op1, &op2, &op3}) {
    if (op->rex_byte) out.Rex(0);
  }
  if (out.rex() == 0) return;
  for (const AsmOperand* op : {&op1, &op2, &op3}) Require(!IsHighByte(*op), kInvalidOperand, *op);
}

}  // namespace

AsmResult EncodeInstruction(std::string_view line, const ParsedLine& parsed, const AsmTarget& target) {
  try {
    AsmOperand first = parsed.operands[0], second = parsed.operands[1], third = parsed.operands[2];
    CheckAddress16(first);
    CheckAddress16(second);
    const std::string_view mnemonic = MnemonicWord(line, parsed.rep);
    const Descriptor descriptor = FindAnyDescriptor(mnemonic);
    Require(!Present(third) || TakesThreeOperands(mnemonic) || descriptor.encoder == kClassBitManipulation,
            kInvalidOperand, third);
    // Only the string instructions repeat; a rep prefix alone is class 20's.
    Require(parsed.rep == RepPrefix::kNone || descriptor.encoder == kClassString ||
                descriptor.encoder == kClassStringQword || descriptor.encoder == kClassUnknown,
            kInvalidOperand);
    if (target.code_size == 64) {
      for (const AsmOperand* op : {&first, &second, &third}) CheckWideNumbers(*op, descriptor.encoder);
    }
    Emitter out;
    EmitPrefixes(out, first, second, descriptor.encoder, target.code_size);
    EncodeJob job{first,
                  second,
                  third,
                  target,
                  out,
                  mnemonic,
                  descriptor.encoder,
                  descriptor.parameter,
                  SizeCode(first, second),
                  parsed.rep};
    kClassEncoders[descriptor.encoder](job);
    SettleRex(out, first, second, third);
    out.Finish(target.address, target.base_offset);
    return AsmResult(out.code());
  } catch (const AsmFailure& failure) {
    return AsmResult(failure.fault);
  }
}

}  // namespace vorn::assembler

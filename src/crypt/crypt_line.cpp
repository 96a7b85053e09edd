#include "crypt/crypt_line.h"

#include "asm/parser.h"

namespace vorn::crypt {

CryptOperand CryptOperandOf(const assembler::AsmOperand& operand) {
  using namespace assembler;
  // Bits 0-1 of the first operand carry a rep prefix, which is no part of
  // the operand (a rep line names no crypt mnemonic anyway).
  const auto kind = static_cast<std::uint16_t>(operand.kind & ~kRepMask);
  if (kind == 0) return {};
  if (kind == kGeneralReg && (operand.size == kSizeByte || operand.size == kSizeWord)) {
    return {CryptOperandKind::kRegister, operand.size, operand.reg, 0};
  }
  if (kind == kImmediate && operand.size == kSizeNone) {
    return {CryptOperandKind::kNumber, 0, 0, operand.immediate};
  }
  return {CryptOperandKind::kOther, operand.size, 0, 0};
}

CryptLineResult CompileCryptLine(CryptProgram& program, std::string& text, int line) {
  assembler::AsmOperand op1, op2, op3;
  if (assembler::ParseLine(text, op1, op2, op3) != 0) return CryptLineResult::kInvalidOperand;
  ParsedCryptLine parsed;
  parsed.mnemonic = FindCryptMnemonic(text);
  parsed.operands = {CryptOperandOf(op1), CryptOperandOf(op2)};
  parsed.third_operand = (op3.kind & ~assembler::kRepMask) != 0;
  return TakeCryptLine(program, line, text, parsed);
}

}  // namespace vorn::crypt

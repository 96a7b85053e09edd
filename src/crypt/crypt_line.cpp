#include "crypt/crypt_line.h"

#include "asm/parser.h"

namespace vorn::crypt {

CryptOperand CryptOperandOf(const assembler::AsmOperand& operand) {
  using namespace assembler;
  const std::uint16_t kind = operand.kind;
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
  assembler::ParsedLine line_read;
  if (assembler::ParseLine(text, line_read)) return CryptLineResult::kInvalidOperand;
  const auto& [op1, op2, op3] = line_read.operands;
  ParsedCryptLine parsed;
  parsed.mnemonic = FindCryptMnemonic(text);
  parsed.operands = {CryptOperandOf(op1), CryptOperandOf(op2)};
  parsed.third_operand = op3.kind != 0;
  return TakeCryptLine(program, line, text, parsed);
}

}  // namespace vorn::crypt

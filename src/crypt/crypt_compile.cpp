#include "crypt/crypt_compile.h"

#include <cstdlib>
#include <optional>

namespace vorn::crypt {
namespace {

bool IsRegister(const CryptOperand& operand) {
  return operand.kind == CryptOperandKind::kRegister && (operand.size == 1 || operand.size == 2) && operand.reg < 8;
}

// The instruction's width from the sizes of its two operands, where 0 (a
// number, or no operand) has no size of its own: (1,1) (1,0) (0,1) give byte,
// (2,2) (2,0) (0,2) give word; every other pair does not match.
std::optional<CryptWidth> PairWidth(const CryptOperand& first, const CryptOperand& second) {
  const int a = first.size;
  const int b = second.size;
  const int size = a != 0 ? a : b;
  if (size != 1 && size != 2) return std::nullopt;
  // Catches mixed sizes: (1,2) takes size 1 from the first operand and fails on the 2. For (0,2)
  // the size already came from b, so the test passes.
  if (b != 0 && b != size) return std::nullopt;
  return size == 1 ? CryptWidth::kByte : CryptWidth::kWord;
}

// The largest SizeClass an immediate of this width takes: a byte register
// takes -255..255, a word register -65,535..65,535.
int WidthClass(CryptWidth width) { return width == CryptWidth::kByte ? 0 : 1; }

CryptLineResult CompileArithmetic(const CryptOperand& first, const CryptOperand& second, CryptRecord& record) {
  const std::optional<CryptWidth> width = PairWidth(first, second);
  if (!width) return CryptLineResult::kSizeMismatch;
  if (!IsRegister(first)) return CryptLineResult::kInvalidOperand;
  record.width = *width;
  record.first = first.reg;
  if (IsRegister(second)) {
    record.form = CryptForm::kRegisterRegister;
    record.second = second.reg;
    return CryptLineResult::kDone;
  }
  if (second.kind != CryptOperandKind::kNumber) return CryptLineResult::kInvalidOperand;
  if (SizeClass(static_cast<std::int32_t>(second.value)) > WidthClass(*width)) {
    return CryptLineResult::kSizeMismatch;
  }
  record.form = CryptForm::kRegisterImmediate;
  record.value = static_cast<std::uint16_t>(second.value);
  return CryptLineResult::kDone;
}

CryptLineResult CompileExchange(const CryptOperand& first, const CryptOperand& second, CryptRecord& record) {
  const std::optional<CryptWidth> width = PairWidth(first, second);
  if (!width) return CryptLineResult::kSizeMismatch;
  if (!IsRegister(first) || !IsRegister(second)) return CryptLineResult::kInvalidOperand;
  record.width = *width;
  record.form = CryptForm::kRegisterRegister;
  record.first = first.reg;
  record.second = second.reg;
  return CryptLineResult::kDone;
}

CryptLineResult CompileOneRegister(const CryptOperand& first, const CryptOperand& second, CryptRecord& record) {
  if (second.kind != CryptOperandKind::kNone || !IsRegister(first)) {
    return CryptLineResult::kInvalidOperand;
  }
  record.width = first.size == 1 ? CryptWidth::kByte : CryptWidth::kWord;
  record.first = first.reg;
  return CryptLineResult::kDone;
}

// loop n: n is a 1-based line number before the loop's own line.
CryptLineResult CompileLoop(const CryptOperand& first, const CryptOperand& second, int line, CryptRecord& record) {
  if (second.kind != CryptOperandKind::kNone || first.kind != CryptOperandKind::kNumber) {
    return CryptLineResult::kInvalidOperand;
  }
  const std::int32_t target = static_cast<std::int32_t>(first.value);
  if (target < 1 || target > line) return CryptLineResult::kJumpOutOfRange;
  record.value = static_cast<std::uint16_t>(target);
  return CryptLineResult::kDone;
}

}  // namespace

// Takes the first word, ended by a space or the end of the text, and needs an exact match, case
// included. The result is an index into kCryptMnemonics.
int FindCryptMnemonic(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return kNoCryptMnemonic;
  const std::string_view rest = text.substr(start);
  const std::string_view word = rest.substr(0, rest.find(' '));
  for (std::size_t i = 0; i < kCryptMnemonics.size(); ++i) {
    if (kCryptMnemonics[i].name == word) return static_cast<int>(i);
  }
  return kNoCryptMnemonic;
}

int SizeClass(std::int32_t value) {
  // Widened first, because the magnitude of the lowest 32-bit value does not fit in 32 bits. 255
  // gives class 0, 256 and -65,535 give 1, and 65,536 gives 2.
  const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(value));
  if (magnitude < 0x100) return 0;
  if (magnitude < 0x10000) return 1;
  return 2;
}

CryptLineResult CompileParsedCryptLine(const ParsedCryptLine& parsed, int line, CryptRecord& record) {
  if (parsed.mnemonic < 0 || parsed.mnemonic >= static_cast<int>(kCryptMnemonics.size())) {
    return CryptLineResult::kIllegalInstruction;
  }
  if (parsed.third_operand) return CryptLineResult::kInvalidOperand;
  const CryptMnemonic& mnemonic = kCryptMnemonics[static_cast<std::size_t>(parsed.mnemonic)];
  const CryptOperand& first = parsed.operands[0];
  const CryptOperand& second = parsed.operands[1];
  CryptRecord compiled;
  compiled.operation = mnemonic.operation;
  CryptLineResult result = CryptLineResult::kInvalidOperand;
  switch (mnemonic.operands) {
    case CryptOperands::kRegisterAndRegisterOrNumber: result = CompileArithmetic(first, second, compiled); break;
    case CryptOperands::kTwoRegisters: result = CompileExchange(first, second, compiled); break;
    case CryptOperands::kOneRegister: result = CompileOneRegister(first, second, compiled); break;
    case CryptOperands::kLineNumber: result = CompileLoop(first, second, line, compiled); break;
  }
  if (result == CryptLineResult::kDone) record = compiled;
  return result;
}

CryptLineResult TakeCryptLine(CryptProgram& program, int line, std::string_view text, const ParsedCryptLine& parsed) {
  if (line < 0 || line >= kCryptLineCount) return CryptLineResult::kInvalidOperand;
  // A line that would not compile says why first; one that would is
  // refused only for its length, which the line keeps no more of.
  CryptRecord record;
  const CryptLineResult result = CompileParsedCryptLine(parsed, line, record);
  if (result != CryptLineResult::kDone) return result;
  if (text.size() > static_cast<std::size_t>(kCryptTextLength)) return CryptLineResult::kLineTooLong;
  const auto index = static_cast<std::size_t>(line);
  program.records[index] = record;
  SetLineText(program.texts[index], text);
  return result;
}

}  // namespace vorn::crypt

#include "asm/assemble_text.h"

#include <optional>
#include <string>

#include "asm/encoder.h"
#include "asm/later_descriptors.h"
#include "asm/parser.h"
#include "base/strings.h"

namespace vorn::assembler {

AsmResult AssembleText(std::string_view text, const AsmTarget& target) {
  std::string line(text);
  return AssembleInPlace(line, target);
}

AsmResult AssembleInPlace(std::string& line, const AsmTarget& target) {
  SqueezeBlanks(line);
  ParsedLine parsed;
  if (const std::optional<AsmFault> fault = ParseLine(line, parsed, target.code_size)) {
    // In 64-bit code a name the assembler does not know is refused as such,
    // also when its operands (xmm registers, say) are not ours to read.
    const bool unknown = FindAnyDescriptor(MnemonicWord(line, parsed.rep)).encoder == kClassUnknown;
    if (target.code_size == 64 && unknown) return AsmResult(AsmFault{kIllegalInstruction, OperandPlace::kNone});
    return AsmResult(*fault);
  }
  return EncodeInstruction(line, parsed, target);
}

}  // namespace vorn::assembler

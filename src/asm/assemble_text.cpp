#include "asm/assemble_text.h"

#include <optional>
#include <string>

#include "asm/encoder.h"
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
  if (const std::optional<AsmFault> fault = ParseLine(line, parsed)) return AsmResult(*fault);
  return EncodeInstruction(line, parsed, target);
}

}  // namespace vorn::assembler

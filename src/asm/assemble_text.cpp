/*
 * Parses one line into operands, then encodes it; the read-only entry works on a copy because the
 * shared path rewrites its line.
 */
#include "asm/assemble_text.h"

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
  AsmOperand op1, op2, op3;
  AsmResult result;
  result.status = ParseLine(line, op1, op2, op3);
  // A nonzero parse status skips encoding and leaves the bytes zero.
  if (result.status == 0) result.status = EncodeInstruction(line, op1, op2, op3, result.bytes, target);
  return result;
}

}  // namespace vorn::assembler

// libFuzzer target for the assembler's parser and encoders. The input is
// text, as the seeds made from the case tables are: the first byte's low bit
// chooses the code size ("0" 16-bit, "1" 32-bit; bit 1 set: "2" or "3"
// 64-bit), the next eight are the
// address in hexadecimal (other characters count as 0), the rest is the line.
// Checked: no crash, 1 to 15 bytes, and no bytes but a known error otherwise.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "asm/encoder.h"
#include "asm/parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vorn::assembler;
  constexpr size_t kHeader = 9;
  if (size < kHeader) return 0;
  const uint16_t code_size = (data[0] & 2) != 0 ? 64 : (data[0] & 1) != 0 ? 32 : 16;
  uint32_t address = 0;
  for (size_t i = 1; i < kHeader; ++i) {
    const char c = static_cast<char>(data[i]);
    const uint32_t digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 0;
    address = address << 4 | digit;
  }
  std::string line(reinterpret_cast<const char*>(data + kHeader), std::min<size_t>(size - kHeader, 256));
  ParsedLine parsed;
  if (const std::optional<AsmFault> fault = ParseLine(line, parsed, code_size)) {
    if (fault->error != kInvalidOperand) std::abort();
    return 0;
  }
  const AsmResult result = EncodeInstruction(line, parsed, AsmTarget{code_size, address, 0});
  if (result.ok() && (result.length() == 0 || result.length() > kMaxInstructionLength)) std::abort();
  if (!result.ok() && (!result.code().empty() || AsmMessage(result.fault()->error).empty())) std::abort();
  return 0;
}

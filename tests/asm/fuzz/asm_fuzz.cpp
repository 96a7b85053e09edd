// libFuzzer target for the assembler's parser and encoders. The input is
// text, as the seeds made from the case tables are: the first byte's low bit
// chooses the code size ("0" 16-bit, "1" 32-bit), the next eight are the
// address in hexadecimal (other characters count as 0), the rest is the line.
// Checked: no crash, never more than 15 bytes, and nothing written to the
// output on an error.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "asm/encoder.h"
#include "asm/parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vorn::assembler;
  constexpr size_t kHeader = 9;
  if (size < kHeader) return 0;
  const uint16_t code_size = (data[0] & 1) != 0 ? 32 : 16;
  uint32_t address = 0;
  for (size_t i = 1; i < kHeader; ++i) {
    const char c = static_cast<char>(data[i]);
    const uint32_t digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 0;
    address = address << 4 | digit;
  }
  std::string line(reinterpret_cast<const char*>(data + kHeader), std::min<size_t>(size - kHeader, 256));
  AsmOperand op1, op2, op3;
  const int parsed = ParseLine(line, op1, op2, op3);
  if (parsed != 0) {
    if (parsed != kInvalidOperand) std::abort();
    return 0;
  }
  std::array<uint8_t, kMaxInstructionLength> output;
  output.fill(0xA5);
  const int result = EncodeInstruction(line, op1, op2, op3, output, AsmTarget{code_size, address, 0});
  if (result > kMaxInstructionLength || result == 0 || result < kSizeMismatch) std::abort();
  if (result < 0 && std::any_of(output.begin(), output.end(), [](uint8_t b) { return b != 0xA5; })) std::abort();
  return 0;
}

// libFuzzer target: decodes the input from its start, instruction after
// instruction, in 16-bit, 32-bit and 64-bit code, as the Code view and the
// dump do.
// The input is copied into a block of exactly its length plus the 16 guard
// bytes the file window keeps, so AddressSanitizer reports any read past them.
#include <cstdint>
#include <cstring>
#include <memory>

#include "disasm/code_line.h"
#include "disasm/decoder.h"

namespace {

using namespace vorn::disasm;

constexpr std::size_t kGuard = 16;
constexpr uint16_t kLongestInstruction = 14;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void DecodeAll(const uint8_t* window, uint32_t length, uint16_t size) {
  DecoderState state;
  SelectDefaultSize(state, size);
  ReferenceList references;
  InstructionLine line;
  for (uint32_t at = 0; at < length;) {
    if (references.count >= references.limit) ClearReferences(references);
    const DecodeSource source{window + at, at, length, 0};
    const uint16_t n = BuildCodeLine(state, line, source, &references);
    Check(n >= 1 && n <= kLongestInstruction);
    Check(line.chars[kLineLength - 1] == 0);
    Check(state.pending_segment[0] == 0);
    Check(state.long_name == nullptr && !state.relative_operand && state.repeat_prefix == 0);
    Check(DumpText(line).length <= static_cast<std::size_t>(kLineLength - kOffsetColumn));
    at += n;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > 1 << 16) return 0;
  auto window = std::make_unique<uint8_t[]>(size + kGuard);
  if (size != 0) std::memcpy(window.get(), data, size);
  std::memset(window.get() + size, 0xFF, kGuard);
  DecodeAll(window.get(), static_cast<uint32_t>(size), 16);
  DecodeAll(window.get(), static_cast<uint32_t>(size), 32);
  DecodeAll(window.get(), static_cast<uint32_t>(size), 64);
  return 0;
}

// The x86 instruction decoder: 8086 to 80386 integer and system instructions
// in 16-bit and 32-bit code, one instruction per call.
#pragma once

#include <array>
#include <cstdint>

#include "disasm/decoder_state.h"
#include "disasm/references.h"

namespace vorn::disasm {

// Decodes the instruction at source.bytes into line (which the caller has
// cleared) and returns its length, at least 1. Every byte sequence decodes to
// something; unknown opcodes give "???  ". With TopLevel::kYes the bytes that
// lie inside the file are also written at column 12. Branch targets are
// recorded in references unless it is null. Never reads past
// source.bytes[15], never writes past the line, never allocates or throws.
uint16_t DecodeInstruction(DecoderState& state, InstructionLine& line, const DecodeSource& source,
                           ReferenceList* references, TopLevel top_level);

// Whether the line just decoded is a prefix standing alone (a segment
// prefix, lock, repne or repe), whose effect the processor carries on to the
// instruction after it.
inline constexpr auto kLonePrefixBytes = [] {
  std::array<bool, 256> lone{};
  for (int byte : {0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65, 0xF0, 0xF2, 0xF3}) lone[static_cast<std::size_t>(byte)] = true;
  return lone;
}();
inline bool EndsOnLonePrefix(const DecoderState& state) { return kLonePrefixBytes[state.last_first_byte & 0xFF]; }

// Called before decoding at a new position: resets the operand and address
// size to the default size and drops a carried segment override, unless the
// last line was a prefix standing alone, whose sizes and override carry on.
inline void SyncOperandSizes(DecoderState& state) {
  if (EndsOnLonePrefix(state)) return;
  state.operand_size = state.start_operand_size;
  state.address_size = state.start_address_size;
  state.carried_segment[0] = 0;
}

}  // namespace vorn::disasm

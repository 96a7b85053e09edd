// The x86 instruction decoder: 8086 to 80386 integer and system instructions
// in 16-bit and 32-bit code, one instruction per call.
#pragma once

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

// Called before decoding at a new position: resets the operand and address
// size to the default size, unless the last line was a prefix standing alone
// (a segment prefix, lock, repne or repe), whose sizes carry on.
void SyncOperandSizes(DecoderState& state);

}  // namespace vorn::disasm

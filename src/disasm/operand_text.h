// How the decoder spells operands: registers, memory operands with their
// segment override, size letters, immediates with their character comment,
// direct addresses and branch targets.
//
// Numbers are upper-case hexadecimal at full width (2, 4 or 8 digits) with a
// leading "0" and no suffix; every register and displacement of a memory
// operand stands in its own brackets ([bx][si][00012]); the width of a memory
// operand is a letter and a comma in front of it (w,[bx]); operands are
// separated by a comma without blanks.
#pragma once

#include <array>
#include <cstdint>

#include "disasm/decoder_state.h"
#include "disasm/references.h"

namespace vorn::disasm {

// Appends text to a zero-filled character range. It never writes the range's
// last cell, so the text stays zero-terminated and cannot run past the range.
class TextSink {
 public:
  TextSink(char* begin, char* end) : position_(begin), last_(end - 1) {}

  void Put(char c) {
    if (position_ < last_) *position_++ = c;
  }
  void Put(const char* text) {
    while (*text != 0) Put(*text++);
  }
  // 2 * count digits of the count-byte little-endian number at source.
  void PutHex(const uint8_t* source, int count);
  void PutHexValue(uint32_t value, int count);

 private:
  char* position_;
  char* last_;
};

// The operand field of a line (column 48 to the end).
TextSink OperandSink(InstructionLine& line);
TextSink BufferSink(std::array<char, kOperandBufferLength>& buffer);

// Register rows: 0 8-bit, 1 16-bit, 2 32-bit.
const char* RegName(int row, int number);
const char* SegRegName(int number);  // 0..5: es cs ss ds fs gs; "?" beyond
enum class SpecialRegKind : uint8_t { kControl, kTest, kDebug };
const char* SpecialRegName(SpecialRegKind kind, int number);

// Row by w: 0 when the opcode's w bit is 0, else by the operand size.
int RowByW(const DecoderState& state, unsigned w);
// Row by size: 1 or 2 by the operand size alone.
int RowBySize(const DecoderState& state);

// Appends the segment override in force, if any: the pending one of this
// line, else one carried from a lone prefix line before it; it is used up.
void PutSegmentOverride(DecoderState& state, TextSink& destination);

// Appends the operand selected by mod and rm (and SIB) of the ModRM byte at
// bytes[1]; bytes points at the (last) opcode byte. A memory operand takes the
// pending segment override in front of it and clears it. Returns the number of
// bytes from the opcode through ModRM, SIB and displacement.
uint16_t MemOperand(DecoderState& state, TextSink& destination, const uint8_t* bytes, unsigned w);

// For a memory operand (mod 0..2) writes "b," (w = 0), "w," or "d," (by the
// operand size) and returns 2; for a register operand writes nothing and
// returns 0. Two-byte opcodes pass w = 1.
uint16_t SizeLetter(const DecoderState& state, TextSink& destination, unsigned w);

// "0", the 2n digits of the n-byte value (n = 1, 2, 4) and, unless quiet
// immediates is set, a character comment when every byte is 20h or above:
// two blanks, ";" and the bytes, most significant first, in double quotes.
void ImmText(const DecoderState& state, TextSink& destination, const uint8_t* source, int n);

// An 8-bit immediate taken as signed: FFh gives -001, 7Fh gives 07F. The
// character comment shows the byte itself (FFh, not 01h).
void SignedByteText(const DecoderState& state, TextSink& destination, const uint8_t* source);

// The immediate of an r/m operand:
//     kFull          2 or 4 bytes by the operand size
//     kByte          one byte of an 8-bit operation (80 82 C6 F6): signed
//                    text behind a register, unsigned behind memory
//     kSignExtended  one byte the processor sign-extends (83 6B): signed
//     kCount         a shift count or bit number (C0 C1 0F BA): unsigned
enum class ImmKind : uint8_t { kFull, kByte, kSignExtended, kCount };

// An r/m operand and the immediate behind it, joined as "r/m,imm"; a memory
// operand gets its size letter. Returns the length from the opcode byte.
uint16_t RmImm(DecoderState& state, TextSink& destination, const uint8_t* bytes, ImmKind kind, unsigned w);

// "[0xxxx]" (address size 16, returns 3) or "[0xxxxxxxx]" (32, returns 5);
// source points at the address, the results count the opcode byte as well.
uint16_t DirectAddress(TextSink& destination, const uint8_t* source, uint16_t address_size);

// Writes target plus the base offset (8 digits, modulo 2^32, no brackets) at
// columns 48..55 and records the target.
void BranchTarget(InstructionLine& line, uint32_t target, const DecodeSource& source,
                  ReferenceList* references);

}  // namespace vorn::disasm

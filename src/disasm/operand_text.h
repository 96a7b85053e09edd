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
#include <cstring>

#include "base/hex_text.h"

#include "disasm/decoder_state.h"
#include "disasm/references.h"

namespace vorn::disasm {

// A name of up to 8 characters (a register, a memory base), padded with zeros
// to 8 bytes so that it is copied as one word.
struct ShortName {
  char text[8] = {};
  uint8_t length = 0;

  consteval ShortName(const char* name) {
    while (name[length] != 0) {
      if (length == 8) throw "name longer than 8 characters";
      text[length] = name[length];
      ++length;
    }
  }
};

// Appends text to a zero-filled character range. It never writes the range's
// last cell, so the text stays zero-terminated and cannot run past the range.
// Where there is room, names and digits go in as whole words: the cells
// behind the text are zero, so the zeros copied with a short name change
// nothing.
class TextSink {
 public:
  TextSink(char* begin, char* end) : position_(begin), last_(end - 1) {}

  void Put(char c) {
    if (position_ < last_) *position_++ = c;
  }
  void Put(const char* text) {
    while (*text != 0) Put(*text++);
  }
  // A segment prefix's name, "es:" ... "gs:".
  void Put(const std::array<char, kSegmentNameLength + 1>& name) {
    if (last_ - position_ >= 4) {
      std::memcpy(position_, name.data(), kSegmentNameLength);
      position_ += kSegmentNameLength;
      return;
    }
    Put(name.data());
  }
  void Put(const ShortName& name) {
    if (last_ - position_ >= 8) {
      std::memcpy(position_, name.text, 8);
      position_ += name.length;
      return;
    }
    for (int i = 0; i < name.length; ++i) Put(name.text[i]);
  }
  // 2 * count digits of the count-byte little-endian number at source.
  void PutHex(const uint8_t* source, int count) {
    if (last_ - position_ >= 2 * count) {
      HexToText(source, position_, count);
      position_ += 2 * count;
      return;
    }
    PutHexSlowly(source, count);
  }
  void PutHexValue(uint32_t value, int count) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    PutHex(bytes, count);
  }

 private:
  void PutHexSlowly(const uint8_t* source, int count);

  char* position_;
  char* last_;
};

// The operand field of a line (column 48 to the end).
inline TextSink OperandSink(InstructionLine& line) {
  return TextSink(line.chars.data() + kOperandColumn, line.chars.data() + kLineLength);
}
// One of the operand buffers, cleared: the forms that build an operand apart
// start it afresh.
inline TextSink BufferSink(std::array<char, kOperandBufferLength>& buffer) {
  static constexpr std::array<char, kOperandBufferLength> kEmpty{};
  buffer = kEmpty;
  return TextSink(buffer.data(), buffer.data() + buffer.size());
}

namespace names {
// Numbers 8-15 are those of 64-bit code, with a REX bit.
inline constexpr ShortName kRegNames[5][16] = {
    {"al", "cl", "dl", "bl", "ah", "ch", "dh", "bh",
     "r8b", "r9b", "r10b", "r11b", "r12b", "r13b", "r14b", "r15b"},
    {"ax", "cx", "dx", "bx", "sp", "bp", "si", "di",
     "r8w", "r9w", "r10w", "r11w", "r12w", "r13w", "r14w", "r15w"},
    {"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi",
     "r8d", "r9d", "r10d", "r11d", "r12d", "r13d", "r14d", "r15d"},
    {"rax", "rcx", "rdx", "rbx", "rsp", "rbp", "rsi", "rdi",
     "r8", "r9", "r10", "r11", "r12", "r13", "r14", "r15"},
    // Bytes behind a REX prefix: the low bytes of sp, bp, si and di.
    {"al", "cl", "dl", "bl", "spl", "bpl", "sil", "dil",
     "r8b", "r9b", "r10b", "r11b", "r12b", "r13b", "r14b", "r15b"},
};
inline constexpr ShortName kVectorNames[3][16] = {
    {"mm0", "mm1", "mm2", "mm3", "mm4", "mm5", "mm6", "mm7",
     "mm0", "mm1", "mm2", "mm3", "mm4", "mm5", "mm6", "mm7"},
    {"xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7",
     "xmm8", "xmm9", "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15"},
    {"ymm0", "ymm1", "ymm2", "ymm3", "ymm4", "ymm5", "ymm6", "ymm7",
     "ymm8", "ymm9", "ymm10", "ymm11", "ymm12", "ymm13", "ymm14", "ymm15"},
};
inline constexpr ShortName kSegRegNames[7] = {"es", "cs", "ss", "ds", "fs", "gs", "?"};
inline constexpr ShortName kSpecialRegNames[3][8] = {
    /* control */ {"cr0", "?", "cr2", "cr3", "?", "?", "?", "?"},
    /* test    */ {"?", "?", "?", "?", "?", "?", "tr6", "tr7"},
    /* debug   */ {"dr0", "dr1", "dr2", "dr3", "?", "?", "dr6", "dr7"},
};

}  // namespace names

// Register rows: 0 8-bit, 1 16-bit, 2 32-bit, 3 64-bit, 4 8-bit behind REX.
// Numbers 0-15.
inline const ShortName& RegName(int row, int number) { return names::kRegNames[row][number & 15]; }
// Vector registers: kind 0 mm, 1 xmm, 2 ymm.
inline const ShortName& VectorName(int kind, int number) { return names::kVectorNames[kind][number & 15]; }
// 0..5: es cs ss ds fs gs; "?" beyond.
inline const ShortName& SegRegName(int number) {
  return names::kSegRegNames[number >= 0 && number < 6 ? number : 6];
}
enum class SpecialRegKind : uint8_t { kControl, kTest, kDebug };
inline const ShortName& SpecialRegName(SpecialRegKind kind, int number) {
  return names::kSpecialRegNames[static_cast<int>(kind)][number & 7];
}

// Row by size: 1, 2 or 3 by the operand size alone. Looked up rather than
// tested: operand sizes mix from instruction to instruction, and branches on
// them are often mispredicted.
inline constexpr int kRowOfSize[8] = {3, 1, 2, 3, 3, 3, 3, 3};  // by operand size / 16: 16, 32, 64
inline int RowBySize(const DecoderState& state) { return kRowOfSize[(state.operand_size >> 4) & 7]; }
// Row by w: a byte row when the opcode's w bit is 0, else by the operand size.
inline int RowByW(const DecoderState& state, unsigned w) {
  const int byte_row = state.rex != 0 ? 4 : 0;
  return (w & 1) == 0 ? byte_row : RowBySize(state);
}
// The register numbers of ModRM's reg and rm fields with their REX bits.
inline int RegNumber(const DecoderState& state) { return state.reg | state.rex_r; }
inline int RmNumber(const DecoderState& state) { return state.rm | state.rex_b; }

// Appends the segment override in force, if any: the pending one of this
// line, else one carried from a lone prefix line before it; it is used up.
void PutSegmentOverride(DecoderState& state, TextSink& destination);

// Appends the operand selected by mod and rm (and SIB) of the ModRM byte at
// bytes[1]; bytes points at the (last) opcode byte. A memory operand takes the
// segment override in force in front of it (PutSegmentOverride). Returns the number of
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

// An r/m operand and the immediate behind it, as "r/m,imm"; a memory operand
// gets its size letter. Returns the length from the opcode byte.
uint16_t RmImm(DecoderState& state, TextSink& destination, const uint8_t* bytes, ImmKind kind, unsigned w);

// "[0xxxx]" (address size 16, returns 3), "[0xxxxxxxx]" (32, returns 5) or
// 16 digits (64, returns 9); source points at the address, the results
// count the opcode byte as well.
uint16_t DirectAddress(TextSink& destination, const uint8_t* source, uint16_t address_size);

// The digits that stand for the target of a memory operand relative to the
// next instruction until the decode knows its length.
inline constexpr char kRelativePlaceholder = 1;

// Writes target plus the base offset (8 digits, modulo 2^32, no brackets) at
// columns 48..55 and records the target.
void BranchTarget(InstructionLine& line, uint32_t target, const DecodeSource& source,
                  ReferenceList* references);

}  // namespace vorn::disasm

#include "disasm/operand_text.h"

#include "base/hex_text.h"

namespace vorn::disasm {
namespace {

// 16-bit addressing: rm selects a base/index combination; mod 0 rm 6 is a
// bare disp16 instead of [bp].
constexpr ShortName kMemoryBases16[8] = {"[bx][si]", "[bx][di]", "[bp][si]", "[bp][di]",
                                           "[si]",     "[di]",     "[bp]",     "[bx]"};
// 32-bit addressing: rm 4 means a SIB byte follows; mod 0 rm 5 is a bare
// disp32 instead of [ebp] (in 64-bit code: relative to the next
// instruction). Numbers 8-15 need a REX bit; 64-bit addresses have their own
// names.
constexpr ShortName kIndirect[2][16] = {
    {"[eax]", "[ecx]", "[edx]", "[ebx]", "[esp]", "[ebp]", "[esi]", "[edi]",
     "[r8d]", "[r9d]", "[r10d]", "[r11d]", "[r12d]", "[r13d]", "[r14d]", "[r15d]"},
    {"[rax]", "[rcx]", "[rdx]", "[rbx]", "[rsp]", "[rbp]", "[rsi]", "[rdi]",
     "[r8]", "[r9]", "[r10]", "[r11]", "[r12]", "[r13]", "[r14]", "[r15]"},
};
const ShortName& Indirect(const DecoderState& state, int number) {
  return kIndirect[state.address_size == 64 ? 1 : 0][number];
}
constexpr ShortName kScaleSuffixes[4] = {"", "*2", "*4", "*8"};

// "[0" and 2n digits and "]": an unsigned displacement or direct address.
void PutBracketedHex(TextSink& destination, const uint8_t* source, int n) {
  destination.Put("[0");
  destination.PutHex(source, n);
  destination.Put(']');
}

// An 8-bit displacement, sign-extended and shown by its magnitude:
// +12h is [00012], -2 is [-0002], -80h is [-0080].
void PutDisplacement8(TextSink& destination, uint8_t byte) {
  const bool negative = byte >= 0x80;
  const uint32_t magnitude = negative ? 0x100u - byte : byte;
  destination.Put('[');
  destination.Put(negative ? '-' : '0');
  destination.PutHexValue(magnitude, 2);
  destination.Put(']');
}

void PutSibIndex(const DecoderState& state, TextSink& destination) {
  const int index = state.index | state.rex_x;
  if (index == 4) return;  // index 4 means "no index" (12, with REX.X, is r12)
  destination.Put(Indirect(state, index));
  destination.Put(kScaleSuffixes[state.scale]);
}

// ModRM at bytes[1], SIB at bytes[2], displacement from bytes[3].
// The displacement behind a 32-bit base (mod 1: a signed byte, mod 2: a
// dword); returns how many bytes it takes.
int PutDisplacement32(const DecoderState& state, TextSink& destination, const uint8_t* displacement) {
  if (state.mod == 1) {
    PutDisplacement8(destination, displacement[0]);
    return 1;
  }
  PutBracketedHex(destination, displacement, 4);
  return 4;
}

uint16_t SibOperand(const DecoderState& state, TextSink& destination, const uint8_t* bytes) {
  if (state.mod == 0) {
    uint16_t count = 3;
    if (state.base == 5) {  // no base register: a disp32 stands in its place
      PutBracketedHex(destination, bytes + 3, 4);
      count = 7;
    } else {
      destination.Put(Indirect(state, state.base | state.rex_b));
    }
    PutSibIndex(state, destination);
    return count;
  }
  destination.Put(Indirect(state, state.base | state.rex_b));
  PutSibIndex(state, destination);
  return static_cast<uint16_t>(3 + PutDisplacement32(state, destination, bytes + 3));
}

// 64-bit code, mod 0 rm 5: "[rip=" and the 8 digits of the target (which
// the decoder fills in at the end, when it knows where the instruction ends)
// and "]"; "[eip=" under address size 32.
void PutRelative(DecoderState& state, TextSink& destination, const uint8_t* displacement) {
  destination.Put(state.address_size == 64 ? "[rip=" : "[eip=");
  for (int i = 0; i < 8; ++i) destination.Put(kRelativePlaceholder);
  destination.Put(']');
  state.relative_displacement = static_cast<int32_t>(static_cast<uint32_t>(displacement[0]) |
                                                     static_cast<uint32_t>(displacement[1]) << 8 |
                                                     static_cast<uint32_t>(displacement[2]) << 16 |
                                                     static_cast<uint32_t>(displacement[3]) << 24);
  state.relative_operand = true;
}

uint16_t MemoryOperand32(DecoderState& state, TextSink& destination, const uint8_t* bytes) {
  if (state.rm == 4) return SibOperand(state, destination, bytes);
  if (state.mod == 0) {
    if (state.rm == 5) {
      if (state.default_size == 64) {
        PutRelative(state, destination, bytes + 2);
      } else {
        PutBracketedHex(destination, bytes + 2, 4);
      }
      return 6;
    }
    destination.Put(Indirect(state, state.rm | state.rex_b));
    return 2;
  }
  destination.Put(Indirect(state, state.rm | state.rex_b));
  return static_cast<uint16_t>(2 + PutDisplacement32(state, destination, bytes + 2));
}

uint16_t MemoryOperand16(const DecoderState& state, TextSink& destination, const uint8_t* bytes) {
  if (state.mod == 0 && state.rm == 6) {
    PutBracketedHex(destination, bytes + 2, 2);
    return 4;
  }
  destination.Put(kMemoryBases16[state.rm]);
  if (state.mod == 0) return 2;
  if (state.mod == 1) {
    PutDisplacement8(destination, bytes[2]);
    return 3;
  }
  PutBracketedHex(destination, bytes + 2, 2);
  return 4;
}

// 64-bit operands take a 32-bit immediate, which the processor sign-extends.
int ImmediateSize(const DecoderState& state, ImmKind kind) {
  if (kind != ImmKind::kFull) return 1;
  return state.operand_size == 16 ? 2 : 4;
}

// The character comment: two blanks, ";" and the n bytes, most significant
// first, in double quotes; none when a byte is a control character or
// immediates are quiet.
void PutCharComment(const DecoderState& state, TextSink& destination, const uint8_t* source, int n) {
  if (state.quiet_immediates != 0) return;
  for (int i = 0; i < n; ++i) {
    if (source[i] < 0x20) return;
  }
  destination.Put("  ;\"");
  for (int i = n - 1; i >= 0; --i) destination.Put(static_cast<char>(source[i]));
  destination.Put('"');
}

}  // namespace

void TextSink::PutHexSlowly(const uint8_t* source, int count) {
  char digits[16];
  HexToText(source, digits, count);
  for (int i = 0; i < 2 * count; ++i) Put(digits[i]);
}

void PutSegmentOverride(DecoderState& state, TextSink& destination) {
  if (state.pending_segment[0] != 0) {
    destination.Put(state.pending_segment);
    state.pending_segment[0] = 0;
  } else if (state.carried_segment[0] != 0) {
    destination.Put(state.carried_segment);
    state.carried_segment[0] = 0;
  }
}

uint16_t MemOperand(DecoderState& state, TextSink& destination, const uint8_t* bytes, unsigned w) {
  if (state.mod == 3) {
    destination.Put(RegName(RowByW(state, w), RmNumber(state)));
    return 2;
  }
  PutSegmentOverride(state, destination);
  return state.address_size != 16 ? MemoryOperand32(state, destination, bytes)
                                  : MemoryOperand16(state, destination, bytes);
}

uint16_t SizeLetter(const DecoderState& state, TextSink& destination, unsigned w) {
  if (state.mod == 3) return 0;
  if ((w & 1) == 0) {
    destination.Put('b');
  } else {
    destination.Put(state.operand_size == 32 ? 'd' : state.operand_size == 16 ? 'w' : 'q');
  }
  destination.Put(',');
  return 2;
}

void ImmText(const DecoderState& state, TextSink& destination, const uint8_t* source, int n) {
  destination.Put('0');
  destination.PutHex(source, n);
  PutCharComment(state, destination, source, n);
}

void SignedByteText(const DecoderState& state, TextSink& destination, const uint8_t* source) {
  if (source[0] < 0x80) {
    ImmText(state, destination, source, 1);
    return;
  }
  destination.Put("-0");
  destination.PutHexValue(0x100u - source[0], 1);
  PutCharComment(state, destination, source, 1);  // the byte's own character
}

uint16_t RmImm(DecoderState& state, TextSink& destination, const uint8_t* bytes, ImmKind kind, unsigned w) {
  const int size = ImmediateSize(state, kind);
  const bool memory = state.mod != 3;
  uint16_t count = 2;
  if (memory) {
    SizeLetter(state, destination, w);
    count = MemOperand(state, destination, bytes, w);
  } else {
    destination.Put(RegName(RowByW(state, w), RmNumber(state)));
  }
  destination.Put(',');
  // The immediate follows the bytes the operand took.
  const bool is_signed = kind == ImmKind::kSignExtended || (kind == ImmKind::kByte && !memory);
  if (is_signed) {
    SignedByteText(state, destination, bytes + count);
  } else {
    ImmText(state, destination, bytes + count, size);
  }
  return static_cast<uint16_t>(count + size);
}

uint16_t DirectAddress(TextSink& destination, const uint8_t* source, uint16_t address_size) {
  const int n = address_size / 8;
  PutBracketedHex(destination, source, n);
  return static_cast<uint16_t>(1 + n);
}

void BranchTarget(InstructionLine& line, uint32_t target, const DecodeSource& source,
                  ReferenceList* references) {
  const uint32_t shown = target + static_cast<uint32_t>(source.base_offset);  // wraps mod 2^32
  HexValueToText(shown, line.chars.data() + kOperandColumn, 4);
  RecordReference(line, target, source.file_length, references);
}

}  // namespace vorn::disasm

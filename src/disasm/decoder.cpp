#include "disasm/decoder.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "disasm/decode_context.h"
#include "base/hex_text.h"
#include "disasm/mnemonic_table.h"
#include "disasm/opcode_map.h"
#include "disasm/operand_forms.h"
#include "disasm/operand_text.h"

namespace vorn::disasm {
namespace {

// No instruction the maps describe is longer: three prefixes, 81 with ModRM,
// SIB, disp32 and imm32. Its bytes end at column 39, before the mnemonic.
constexpr int kMaxShownBytes = (kMnemonicColumn - kBytesColumn) / 2;

// Size prefixes may repeat without limit in the bytes, but a line holds at
// most three prefixes: with the longest instruction body (81 with ModRM, SIB,
// disp32 and imm32, 11 bytes) that is 14 bytes, all of which the byte columns
// show and the 16 readable bytes hold. (The processor refuses instructions
// longer than 15 bytes.)
constexpr int kMaxPrefixBytes = 3;

// The mnemonic index a selector of the maps stands for.
int ResolveMnemonic(const DecoderState& state, uint16_t selector, uint8_t modrm) {
  if (selector >= kFirstMnemonic && selector <= kLastMnemonic) return selector;
  if (selector >= kFirstGroup && selector < kFirstGroup + kGroupCount) {
    return GroupTable[selector - kFirstGroup][(modrm >> 3) & 7];
  }
  if (selector >= kFirstSizePair && selector < kFirstSizePair + kSizePairCount) {
    return SizePairTable[selector - kFirstSizePair][state.operand_size == 32 ? 1 : 0];
  }
  if (selector == kAddressPairJcxz) return state.address_size == 32 ? kJecxz : kJcxz;
  return kUnknown;
}

void ClearColumns(InstructionLine& line, int first, int end) {
  std::fill(line.chars.begin() + first, line.chars.begin() + end, 0);
}

void SplitModRmSib(DecoderState& state, uint8_t modrm, uint8_t sib) {
  state.mod = static_cast<uint16_t>(modrm >> 6);
  state.reg = static_cast<uint16_t>((modrm >> 3) & 7);
  state.rm = static_cast<uint16_t>(modrm & 7);
  state.scale = static_cast<uint16_t>(sib >> 6);
  state.index = static_cast<uint16_t>((sib >> 3) & 7);
  state.base = static_cast<uint16_t>(sib & 7);
}

bool IsStringOpcode(uint8_t byte) {
  switch (byte) {
    case 0x6C: case 0x6D: case 0x6E: case 0x6F:
    case 0xA4: case 0xA5: case 0xA6: case 0xA7:
    case 0xAA: case 0xAB: case 0xAC: case 0xAD: case 0xAE: case 0xAF:
      return true;
    default:
      return false;
  }
}


// 0F: the second byte selects from the two-byte map and plays the opcode byte
// for its form; ModRM and SIB are the bytes after it.
}  // namespace

uint16_t TwoByteForm(DecodeContext& c, const uint8_t* at) {
  const OpcodeEntry& entry = OpcodeMap0F[at[1]];
  WriteMnemonic(c.line, ResolveMnemonic(c.state, entry.mnemonic, at[2]));
  SplitModRmSib(c.state, at[2], at[3]);
  return static_cast<uint16_t>(RunForm(c, at + 1, entry.form) + 1);
}

// F2 repne, F3 repe: a following string instruction (possibly with its own
// 66) becomes the operand text; anything else leaves the prefix alone. With
// a string instruction the line is complete, so the string opcode counts as
// the last first byte.
uint16_t RepeatPrefixForm(DecodeContext& c, const uint8_t* at) {
  DecoderState& state = c.state;
  TextSink out = OperandSink(c.line);
  if (at[1] == 0x66 && IsStringOpcode(at[2])) {
    const uint16_t saved = state.operand_size;
    state.operand_size = state.other_size;
    out.Put(MnemonicTable[ResolveMnemonic(state, OpcodeMap[at[2]].mnemonic, at[3])]);
    state.operand_size = saved;
    state.last_first_byte = at[2];
    return 3;
  }
  if (IsStringOpcode(at[1])) {
    out.Put(MnemonicTable[ResolveMnemonic(state, OpcodeMap[at[1]].mnemonic, at[2])]);
    state.last_first_byte = at[1];
    return 2;
  }
  return 1;
}

namespace {

// Undoes what a discarded decode recorded, so that a prefix line standing
// alone neither hides a marker nor reports a branch it does not make.
struct ReferenceSnapshot {
  ReferenceList* references;
  uint16_t count = 0;
  uint32_t last_branch_target = kNoTarget;

  explicit ReferenceSnapshot(ReferenceList* list) : references(list) {
    if (list == nullptr) return;
    count = list->count;
    last_branch_target = list->last_branch_target;
  }
  void Restore() const {
    if (references == nullptr) return;
    for (int i = count; i < references->count && i < kReferenceCapacity; ++i) {
      references->targets[i] = kNoTarget;
    }
    references->count = std::min(references->count, count);
    references->last_branch_target = last_branch_target;
  }
};

// 26 2E 36 3E 64 65: the override waits for a memory operand of the following
// instruction. If that instruction has none, the prefix is a line of its own;
// the bytes after it are decoded again as the next line, with the sizes as
// they were before it and its override carried to them.
// A size or segment prefix too far into its line to read on: one byte of
// "???  " that ends the line, and nothing carries on from it.
uint16_t TooManyPrefixes(DecodeContext& c) {
  WriteMnemonic(c.line, kUnknown);
  c.state.last_first_byte = 0;
  return 1;
}

bool RoomForPrefix(const DecodeContext& c, const uint8_t* at) { return at - c.source.bytes < kMaxPrefixBytes; }

}  // namespace

uint16_t SegmentPrefixForm(DecodeContext& c, const uint8_t* at) {
  DecoderState& state = c.state;
  if (!RoomForPrefix(c, at)) return TooManyPrefixes(c);
  if (state.pending_segment[0] != 0) return 1;  // a second override ends the instruction
  std::copy_n(c.line.chars.begin() + kMnemonicColumn, kSegmentNameLength, state.pending_segment.begin());
  ClearColumns(c.line, kBytesColumn, kOperandColumn);  // columns before 12 are the caller's
  const ReferenceSnapshot snapshot(c.references);
  const uint16_t operand_size = state.operand_size;
  const uint16_t address_size = state.address_size;
  const uint16_t nested = DecodeAt(c, at + 1);
  if (state.pending_segment[0] == 0) return static_cast<uint16_t>(nested + 1);
  ClearColumns(c.line, kBytesColumn, kLineLength);
  std::copy_n(state.pending_segment.begin(), kSegmentNameLength, c.line.chars.begin() + kMnemonicColumn);
  state.carried_segment = state.pending_segment;
  state.pending_segment.fill(0);
  state.operand_size = operand_size;
  state.address_size = address_size;
  state.last_first_byte = at[0];
  snapshot.Restore();
  return 1;
}

// 66 and 67 switch their attribute to the other size for the rest of the
// instruction; the processor takes a repeated one as one. When the line ends
// on a prefix standing alone, the attribute stays for the next line, where
// the instruction it belongs to is.
namespace {

uint16_t SizePrefix(DecodeContext& c, const uint8_t* at, uint16_t& attribute) {
  if (!RoomForPrefix(c, at)) return TooManyPrefixes(c);
  attribute = c.state.other_size;
  const uint16_t nested = DecodeAt(c, at + 1);
  if (!EndsOnLonePrefix(c.state)) attribute = c.state.default_size;
  return static_cast<uint16_t>(nested + 1);
}

}  // namespace

uint16_t OperandSizePrefixForm(DecodeContext& c, const uint8_t* at) { return SizePrefix(c, at, c.state.operand_size); }
uint16_t AddressSizePrefixForm(DecodeContext& c, const uint8_t* at) { return SizePrefix(c, at, c.state.address_size); }

uint16_t DecodeAt(DecodeContext& c, const uint8_t* at) {
  DecoderState& state = c.state;
  state.last_first_byte = at[0];
  const OpcodeEntry& entry = OpcodeMap[at[0]];
  WriteMnemonic(c.line, ResolveMnemonic(state, entry.mnemonic, at[1]));
  SplitModRmSib(state, at[1], at[2]);
  return RunForm(c, at, entry.form);
}

namespace {

// Bytes at or past the end of the file are decoded (as zeros or guard bytes)
// but not shown.
void WriteInstructionBytes(InstructionLine& line, const DecodeSource& source, uint16_t length) {
  const uint32_t in_file = source.file_offset < source.file_length ? source.file_length - source.file_offset : 0;
  const uint32_t shown = std::min<uint32_t>({length, in_file, static_cast<uint32_t>(kMaxShownBytes)});
  char* columns = line.chars.data() + kBytesColumn;
#if defined(__SSE2__)
  // All 16 readable bytes at once, without a loop whose length changes from
  // line to line: the digits of a nibble n are n + '0', and 7 more above 9.
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source.bytes));
  const __m128i low_nibble = _mm_set1_epi8(0x0F);
  const __m128i high = _mm_and_si128(_mm_srli_epi16(bytes, 4), low_nibble);
  const __m128i low = _mm_and_si128(bytes, low_nibble);
  const auto digits = [](__m128i n) {
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(n, _mm_set1_epi8(9)), _mm_set1_epi8(7));
    return _mm_add_epi8(_mm_add_epi8(n, _mm_set1_epi8('0')), letter);
  };
  // Digit pairs in byte order, and nothing behind the shown bytes.
  const __m128i count = _mm_set1_epi8(static_cast<char>(2 * shown));
  const __m128i first = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i second = _mm_add_epi8(first, _mm_set1_epi8(16));
  alignas(16) char text[32];
  _mm_store_si128(reinterpret_cast<__m128i*>(text),
                  _mm_and_si128(_mm_unpacklo_epi8(digits(high), digits(low)), _mm_cmplt_epi8(first, count)));
  _mm_store_si128(reinterpret_cast<__m128i*>(text + 16),
                  _mm_and_si128(_mm_unpackhi_epi8(digits(high), digits(low)), _mm_cmplt_epi8(second, count)));
  std::memcpy(columns, text, 2 * kMaxShownBytes);
#else
  for (uint32_t i = 0; i < shown; ++i) HexToText(source.bytes + i, columns + 2 * i, 1);
#endif
}

}  // namespace

uint16_t DecodeInstruction(DecoderState& state, InstructionLine& line, const DecodeSource& source,
                           ReferenceList* references, TopLevel top_level) {
  DecodeContext context{state, line, source, references};
  state.pending_segment.fill(0);  // every decode consumes or drops its override
  const uint16_t length = DecodeAt(context, source.bytes);
  if (top_level == TopLevel::kYes) WriteInstructionBytes(line, source, length);
  return length;
}

void SelectDefaultSize(DecoderState& state, uint16_t size) {
  state.default_size = size == 32 ? 32 : 16;
  state.other_size = size == 32 ? 16 : 32;
  state.operand_size = state.default_size;
  state.address_size = state.default_size;
  state.last_first_byte = 0;
  state.pending_segment.fill(0);
  state.carried_segment.fill(0);
}

}  // namespace vorn::disasm

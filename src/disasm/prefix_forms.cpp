// The rules of the forms that decode the bytes after them again: the 0F
// escape, the repeat prefixes, the segment prefixes and the size prefixes.
#include <algorithm>

#include "disasm/decode_context.h"
#include "disasm/decoder.h"
#include "disasm/mnemonic_table.h"
#include "disasm/opcode_map.h"
#include "disasm/operand_forms.h"
#include "disasm/operand_text.h"

namespace vorn::disasm {
namespace {

// Size prefixes may repeat without limit in the bytes, but a line holds at
// most three prefixes: with the longest instruction body (81 with ModRM, SIB,
// disp32 and imm32, 11 bytes) that is 14 bytes, all of which the byte columns
// show and the 16 readable bytes hold. (The processor refuses instructions
// longer than 15 bytes.)
constexpr int kMaxPrefixBytes = 3;

void ClearColumns(InstructionLine& line, int first, int end) {
  std::fill(line.chars.begin() + first, line.chars.begin() + end, 0);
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

// A size or segment prefix too far into its line to read on: one byte of
// "???  " that ends the line, and nothing carries on from it.
uint16_t TooManyPrefixes(DecodeContext& c) {
  WriteName(c.state, c.line, kUnknown);
  c.state.last_first_byte = 0;
  return 1;
}

bool RoomForPrefix(const DecodeContext& c, const uint8_t* at) { return at - c.source.bytes < kMaxPrefixBytes; }

// A REX prefix followed by a legacy prefix does not count: the processor
// takes REX only right before the opcode.
void DropRex(DecoderState& state) {
  if (state.rex == 0) return;
  state.rex = state.rex_r = state.rex_x = state.rex_b = 0;
  if (state.operand_size == 64) state.operand_size = state.operand_prefix != 0 ? 16 : state.start_operand_size;
}

// 66 and 67 switch their attribute to the other size for the rest of the
// instruction; the processor takes a repeated one as one. When the line ends
// on a prefix standing alone, the attribute stays for the next line, where
// the instruction it belongs to is.
uint16_t SizePrefix(DecodeContext& c, const uint8_t* at, uint16_t& attribute, uint16_t prefixed, uint16_t start) {
  if (!RoomForPrefix(c, at)) return TooManyPrefixes(c);
  attribute = prefixed;
  const uint16_t nested = DecodeAt(c, at + 1);
  if (!EndsOnLonePrefix(c.state)) attribute = start;
  return static_cast<uint16_t>(nested + 1);
}

bool IsRex(const DecoderState& state, uint8_t byte) { return state.default_size == 64 && (byte & 0xF0) == 0x40; }

// Whether an opcode of the later sets, which may take F2 or F3 as part of
// it, follows a repeat prefix: 0F (or, in 64-bit code, 90, pause), behind
// at most a 66 and a REX.
bool LaterOpcodeFollows(const DecoderState& state, const uint8_t* next) {
  if (next[0] == 0x66) ++next;
  if (IsRex(state, next[0])) ++next;
  return next[0] == 0x0F || (next[0] == 0x90 && state.default_size == 64);
}

// What a decode given up leaves behind for the next one.
void DropDeferredText(DecoderState& state) {
  state.long_name = nullptr;
  state.relative_operand = false;
}

}  // namespace

// 0F: the second byte selects from the two-byte map and plays the opcode byte
// for its form; ModRM and SIB are the bytes after it.
uint16_t TwoByteForm(DecodeContext& c, const uint8_t* at) {
  const OpcodeEntry& entry = c.two_byte_map[at[1]];
  WriteName(c.state, c.line, ResolveMnemonic(c.state, entry.mnemonic, at[2]));
  SplitModRmSib(c.state, at[2], at[3]);
  return static_cast<uint16_t>(RunForm(c, at + 1, entry.form) + 1);
}

// F2 repne, F3 repe: a following string instruction (possibly with its own
// 66) becomes the operand text; anything else leaves the prefix alone. With
// a string instruction the line is complete, so the string opcode counts as
// the last first byte.
uint16_t RepeatPrefixForm(DecodeContext& c, const uint8_t* at) {
  DecoderState& state = c.state;
  DropRex(state);
  TextSink out = OperandSink(c.line);
  if (at[1] == 0x66 && IsStringOpcode(at[2])) {
    const uint16_t saved = state.operand_size;
    state.operand_size = state.prefixed_operand_size;
    out.Put(MnemonicName(ResolveMnemonic(state, OpcodeMap[at[2]].mnemonic, at[3])));
    state.operand_size = saved;
    state.last_first_byte = at[2];
    return 3;
  }
  if (IsStringOpcode(at[1])) {
    out.Put(MnemonicName(ResolveMnemonic(state, OpcodeMap[at[1]].mnemonic, at[2])));
    state.last_first_byte = at[1];
    return 2;
  }
  if (IsRex(state, at[1]) && IsStringOpcode(at[2])) {  // F3 48 AB: rep stosq
    const uint16_t saved = state.operand_size;
    if ((at[1] & 8) != 0) state.operand_size = 64;
    out.Put(MnemonicName(ResolveMnemonic(state, OpcodeMap[at[2]].mnemonic, at[3])));
    state.operand_size = saved;
    state.last_first_byte = at[2];
    return 3;
  }
  if (!LaterOpcodeFollows(state, at + 1) || !RoomForPrefix(c, at)) return 1;
  // An instruction of the later sets may take the prefix as part of its
  // opcode (F3 0F B8 popcnt, F2 0F 58 addsd): decoded behind it, the prefix
  // waiting; if nothing takes it, the prefix stands alone as before.
  state.repeat_prefix = at[0];
  ClearColumns(c.line, kBytesColumn, kOperandColumn);
  const ReferenceSnapshot snapshot(c.references);
  const uint16_t operand_size = state.operand_size;
  const uint16_t address_size = state.address_size;
  const auto pending_segment = state.pending_segment;  // the next line's, if the prefix stands alone
  const auto carried_segment = state.carried_segment;
  const uint16_t nested = DecodeAt(c, at + 1);
  if (state.repeat_prefix == 0) return static_cast<uint16_t>(nested + 1);
  ClearColumns(c.line, kBytesColumn, kLineLength);
  WriteName(c.state, c.line, at[0] == 0xF3 ? kRepe : kRepne);
  state.repeat_prefix = 0;
  state.operand_size = operand_size;
  state.address_size = address_size;
  state.pending_segment = pending_segment;
  state.carried_segment = carried_segment;
  state.last_first_byte = at[0];
  DropDeferredText(state);
  snapshot.Restore();
  return 1;
}

// 40-4F in 64-bit code: the REX prefix, which must come last before the
// opcode. W makes the operands 64-bit (over a 66), R, X and B extend the
// register numbers of ModRM's reg, SIB's index and rm, base or the opcode's
// register. Behind it a legacy prefix drops it (DropRex).
uint16_t RexPrefixForm(DecodeContext& c, const uint8_t* at) {
  DecoderState& state = c.state;
  if (!RoomForPrefix(c, at)) return TooManyPrefixes(c);
  const uint8_t rex = at[0];
  state.rex = rex;
  state.rex_r = static_cast<uint8_t>((rex & 4) << 1);
  state.rex_x = static_cast<uint8_t>((rex & 2) << 2);
  state.rex_b = static_cast<uint8_t>((rex & 1) << 3);
  const uint16_t operand_size = state.operand_size;
  // W, as data rather than a branch: it is set on about half of the REX
  // prefixes of compiled code.
  const uint16_t w_mask = static_cast<uint16_t>(-((rex >> 3) & 1));
  state.operand_size = static_cast<uint16_t>((operand_size & ~w_mask) | (64 & w_mask));
  const uint16_t nested = DecodeAt(c, at + 1);
  if (EndsOnLonePrefix(state)) state.operand_size = operand_size;
  return static_cast<uint16_t>(nested + 1);
}

// 26 2E 36 3E 64 65: the override waits for a memory operand of the following
// instruction. If that instruction has none, the prefix is a line of its own;
// the bytes after it are decoded again as the next line, with the sizes as
// they were before it and its override carried to them.
uint16_t SegmentPrefixForm(DecodeContext& c, const uint8_t* at) {
  DecoderState& state = c.state;
  if (!RoomForPrefix(c, at)) return TooManyPrefixes(c);
  DropRex(state);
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
  DropDeferredText(state);
  snapshot.Restore();
  return 1;
}

uint16_t OperandSizePrefixForm(DecodeContext& c, const uint8_t* at) {
  DecoderState& state = c.state;
  DropRex(state);
  state.operand_prefix = 1;
  const uint16_t length = SizePrefix(c, at, state.operand_size, state.prefixed_operand_size, state.start_operand_size);
  state.operand_prefix = 0;
  return length;
}
uint16_t AddressSizePrefixForm(DecodeContext& c, const uint8_t* at) {
  DecoderState& state = c.state;
  DropRex(state);
  return SizePrefix(c, at, state.address_size, state.prefixed_address_size, state.start_address_size);
}

}  // namespace vorn::disasm

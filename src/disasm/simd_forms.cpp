// The forms of the SIMD instructions: the SIMD rows of the 0F map, the 0F 38
// and 0F 3A maps, the VEX prefix that leads to all three, and the EVEX
// prefix, which is only measured.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "disasm/decode_context.h"
#include "disasm/operand_forms.h"
#include "disasm/operand_text.h"
#include "disasm/simd_map.h"

namespace vorn::disasm {
namespace {

bool Has(const char* operands, const char* letters) { return HasLetter(operands, letters); }

// Which of a row's four instructions the prefixes select, without VEX: F3
// or F2 when one waits and the row has an instruction for it (which takes
// the prefix), else 66 when given and the row has one, else none.
const SimdOp& SelectLegacy(DecoderState& state, const std::array<SimdOp, 4>& cell) {
  if (state.repeat_prefix != 0) {
    const SimdOp& repeat = cell[state.repeat_prefix == 0xF3 ? 2 : 3];
    if (repeat.name != nullptr) {
      state.repeat_prefix = 0;
      return repeat;
    }
  }
  if (state.operand_prefix != 0 && cell[1].name != nullptr) return cell[1];
  return cell[0];
}

bool VexOnly(const SimdOp& op) {
  return (op.name[0] == 'v' && op.alt_kind != kLegacyOnly) || op.alt_kind == kVexPlain || op.alt_kind == kBitGroup;
}
bool LegacyOnly(const SimdOp& op) { return op.alt_kind == kLegacyOnly || Has(op.operands, "PQN"); }

void WriteSimdName(DecodeContext& c, const char* name, bool prefix_v) {
  WriteTextName(c.state, c.line, name, prefix_v);
}

// The r/m operand, when it is memory, into operand buffer 1; returns the
// bytes from the opcode through ModRM, SIB and displacement.
uint16_t FormatMemory(DecoderState& state, const uint8_t* op) {
  if (state.mod == 3) return 2;
  TextSink memory = BufferSink(state.operand_buffer_1);
  return MemOperand(state, memory, op, 1);
}

// Writes the operands the letters name (simd_map.h) and returns the length
// from the opcode byte.
uint16_t SimdOperands(DecodeContext& c, const uint8_t* op, const char* letters, bool has_rm, bool has_immediate) {
  DecoderState& state = c.state;
  const bool wide_gp = (state.rex & 8) != 0 || (state.vex && state.vex_w != 0);
  const uint16_t saved_size = state.operand_size;
  state.operand_size = wide_gp ? 64 : 32;  // general registers of SIMD instructions
  const int gp_row = wide_gp ? 3 : 2;
  const int vector = state.vex && state.vex_l != 0 ? 2 : 1;
  uint16_t count = has_rm ? FormatMemory(state, op) : 1;
  const uint8_t* immediate = op + count;
  TextSink out = OperandSink(c.line);
  bool first = true;
  for (const char* letter = letters; *letter != 0; ++letter) {
    if ((*letter == 'H' || *letter == 'h' || *letter == 'B') && !state.vex) continue;
    if (!first) out.Put(',');
    first = false;
    const bool memory = state.mod != 3;
    switch (*letter) {
      case 'V': out.Put(VectorName(vector, RegNumber(state))); break;
      case 'v': out.Put(VectorName(1, RegNumber(state))); break;
      case 'H': out.Put(VectorName(vector, state.vex_vvvv)); break;
      case 'h': out.Put(VectorName(1, state.vex_vvvv)); break;
      case 'B': out.Put(RegName(gp_row, state.vex_vvvv)); break;
      case 'P': out.Put(VectorName(0, state.reg)); break;
      case 'G': out.Put(RegName(gp_row, RegNumber(state))); break;
      case 'I': ImmText(state, out, immediate, 1); break;
      case 'L': out.Put(VectorName(vector, immediate[0] >> 4)); break;
      default:  // the r/m operand
        if (memory) {
          out.Put(state.operand_buffer_1.data());
        } else if (*letter == 'Q' || *letter == 'N') {
          out.Put(VectorName(0, state.rm));
        } else if (*letter == 'E') {
          out.Put(RegName(gp_row, RmNumber(state)));
        } else {
          out.Put(VectorName(*letter == 'w' ? 1 : vector, RmNumber(state)));
        }
        break;
    }
  }
  if (has_immediate) ++count;
  state.operand_size = saved_size;
  return count;
}

uint16_t SimdOperands(DecodeContext& c, const uint8_t* op, const char* letters) {
  return SimdOperands(c, op, letters, Has(letters, kRmLetters), Has(letters, kImmediateLetters));
}
uint16_t SimdOperands(DecodeContext& c, const uint8_t* op, const SimdOp& entry) {
  return SimdOperands(c, op, entry.operands, entry.has_rm, entry.has_immediate);
}

// The length of the r/m operand alone, where the immediate behind it is
// wanted before the operands are written: formatted into scratch and the
// override and relative operand it took given back.
uint16_t MeasureRm(DecoderState& state, const uint8_t* op) {
  const auto pending_segment = state.pending_segment;
  const auto carried_segment = state.carried_segment;
  const uint16_t count = FormatMemory(state, op);
  state.pending_segment = pending_segment;
  state.carried_segment = carried_segment;
  state.relative_operand = false;
  return count;
}

// An opcode with no instruction: "???  ", measured by its ModRM operand and,
// in the 0F 3A map, its immediate.
uint16_t UnknownSimd(DecodeContext& c, const uint8_t* op, bool immediate) {
  WriteName(c.state, c.line, kUnknown);
  const uint16_t count = FormatMemory(c.state, op);
  c.state.relative_operand = false;
  return static_cast<uint16_t>(count + (immediate ? 1 : 0));
}

// cmpps and its kin: an immediate below 8 (32 under VEX) names a predicate
// that goes into the name (cmpltps), and is not shown again.
uint16_t ComparePredicate(DecodeContext& c, const uint8_t* op, const SimdOp& entry) {
  DecoderState& state = c.state;
  const uint8_t predicate = op[MeasureRm(state, op)];
  if (predicate >= (state.vex ? 32 : 8)) {
    std::snprintf(state.name_buffer.data(), state.name_buffer.size(), "cmp%s", entry.alt);
    WriteSimdName(c, state.name_buffer.data(), state.vex);
    return SimdOperands(c, op, entry);
  }
  std::snprintf(state.name_buffer.data(), state.name_buffer.size(), "cmp%s%s", kComparePredicates[predicate], entry.alt);
  WriteSimdName(c, state.name_buffer.data(), state.vex);
  char letters[8] = {};
  for (int i = 0; entry.operands[i] != 0 && entry.operands[i] != 'I' && i < 7; ++i) letters[i] = entry.operands[i];
  return static_cast<uint16_t>(SimdOperands(c, op, letters) + 1);
}

// One opcode of a SIMD map: op points at it, ModRM and SIB are split.
uint16_t SimdDecode(DecodeContext& c, const uint8_t* op, const SimdMap& map, bool immediate_map) {
  DecoderState& state = c.state;
  const std::array<SimdOp, 4>& cell = map[op[0]];
  const bool vex = state.vex;
  const SimdOp& entry = vex ? cell[state.vex_pp] : SelectLegacy(state, cell);
  if (entry.name == nullptr || (vex ? LegacyOnly(entry) && entry.alt_kind != kLongAlt : VexOnly(entry))) {
    if (!vex && &map == &kSimdMap0F) {  // an undefined byte of the 0F map: 2 bytes
      WriteName(c.state, c.line, kUnknown);
      return 1;
    }
    return UnknownSimd(c, op, immediate_map);
  }
  const char* name = entry.name;
  switch (entry.alt_kind) {
    case kRegisterAlt:
      if (state.mod == 3) name = entry.alt;
      break;
    case kWideAlt:
      if ((state.rex & 8) != 0 || (vex && state.vex_w != 0)) name = entry.alt;
      break;
    case kLongAlt:  // 0F 77: emms, and under VEX vzeroupper or vzeroall
      if (vex) {
        WriteSimdName(c, state.vex_l != 0 ? "vzeroall" : "vzeroupper", false);
        return 1;
      }
      break;
    case kComparePredicate:
      return ComparePredicate(c, op, entry);
    case kClmulHalves: {  // the immediates 00, 01, 10, 11 name their pseudo-instruction
      const uint8_t halves = op[MeasureRm(state, op)];
      if ((halves & 0xEE) != 0) break;
      WriteSimdName(c, kClmulNames[(halves & 1) | (halves >> 3 & 2)], vex);
      return static_cast<uint16_t>(SimdOperands(c, op, vex ? "VHW" : "VW") + 1);
    }
    case kBitGroup: {  // 0F 38 F3 and, in the 0F map, AE: by the reg field
      static constexpr const char* kBitNames[8] = {nullptr, "blsr", "blsmsk", "blsi", nullptr, nullptr, nullptr, nullptr};
      static constexpr const char* kStateNames[8] = {nullptr, nullptr, "vldmxcsr", "vstmxcsr",
                                                     nullptr, nullptr, nullptr,    nullptr};
      name = (op[0] == 0xF3 ? kBitNames : kStateNames)[state.reg];
      if (name == nullptr) return UnknownSimd(c, op, false);
      WriteSimdName(c, name, false);
      return SimdOperands(c, op, entry);
    }
    case kVexPlain:
      WriteSimdName(c, name, false);
      return SimdOperands(c, op, entry);
    case kShiftGroup: {
      name = kShiftGroupNames[op[0] - 0x71][state.reg];
      const bool double_quadword = state.reg == 3 || state.reg == 7;
      if (name == nullptr || (double_quadword && &entry == &cell[0])) return UnknownSimd(c, op, true);
      break;
    }
    default:
      break;
  }
  WriteSimdName(c, name, vex && name[0] != 'v');
  return SimdOperands(c, op, entry);
}

}  // namespace

uint16_t SimdForm(DecodeContext& c, const uint8_t* op) { return SimdDecode(c, op, kSimdMap0F, false); }

// 0F 38 and 0F 3A: op points at the 38 or 3A; the opcode and its ModRM follow.
uint16_t ThreeByte38Form(DecodeContext& c, const uint8_t* op) {
  SplitModRmSib(c.state, op[2], op[3]);
  return static_cast<uint16_t>(SimdDecode(c, op + 1, kSimdMap38, false) + 1);
}
uint16_t ThreeByte3AForm(DecodeContext& c, const uint8_t* op) {
  SplitModRmSib(c.state, op[2], op[3]);
  return static_cast<uint16_t>(SimdDecode(c, op + 1, kSimdMap3A, true) + 1);
}

// C4 and C5: a VEX prefix in 64-bit code, and in 32-bit code when the byte
// after it would be a register ModRM (which les and lds cannot have); les
// and lds otherwise.
uint16_t VexPrefixForm(DecodeContext& c, const uint8_t* at) {
  DecoderState& state = c.state;
  const bool long_mode = state.default_size == 64;
  if (!long_mode && (state.default_size == 16 || at[1] < 0xC0)) return RunForm(c, at, kRegMem);
  int map = 1;
  uint8_t last = at[1];  // the byte of vvvv, L and pp
  int length = 2;
  uint8_t inverted = at[1];  // R, X and B, inverted
  if (at[0] == 0xC4) {
    map = at[1] & 0x1F;
    last = at[2];
    length = 3;
    state.vex_w = static_cast<uint8_t>(at[2] >> 7);
  } else {
    inverted = static_cast<uint8_t>(at[1] | 0x60);  // C5 has R only
    state.vex_w = 0;
  }
  state.vex = true;
  if (long_mode) {
    state.rex_r = static_cast<uint8_t>((~inverted & 0x80) >> 4);
    state.rex_x = static_cast<uint8_t>((~inverted & 0x40) >> 3);
    state.rex_b = static_cast<uint8_t>((~inverted & 0x20) >> 2);
  }
  state.vex_vvvv = static_cast<uint8_t>((~last >> 3) & (long_mode ? 15 : 7));
  state.vex_l = static_cast<uint8_t>((last >> 2) & 1);
  state.vex_pp = static_cast<uint8_t>(last & 3);
  const uint8_t* op = at + length;
  SplitModRmSib(state, op[1], op[2]);
  uint16_t count = 0;
  switch (map) {
    case 1: count = SimdDecode(c, op, kSimdMap0F, false); break;
    case 2: count = SimdDecode(c, op, kSimdMap38, false); break;
    case 3: count = SimdDecode(c, op, kSimdMap3A, true); break;
    default: count = UnknownSimd(c, op, false); break;
  }
  return static_cast<uint16_t>(length + count);
}

// 62 in 64-bit code: an EVEX prefix (AVX-512), "???  " with its length: the
// 4 bytes of the prefix, the opcode, its ModRM operand and the immediate of
// the 0F 3A map and of the 0F opcodes that have one.
uint16_t EvexPrefixForm(DecodeContext& c, const uint8_t* at) {
  // Behind three prefixes the longest would be 15 bytes, one more than a
  // line shows: 62 then stands alone.
  if (at - c.source.bytes >= 3) return 1;
  const uint8_t* op = at + 4;
  SplitModRmSib(c.state, op[1], op[2]);
  const int map = at[1] & 7;
  const uint8_t opcode = op[0];
  const bool immediate =
      map == 3 || (map == 1 && ((opcode >= 0x70 && opcode <= 0x73) || opcode == 0xC2 || (opcode >= 0xC4 && opcode <= 0xC6)));
  return static_cast<uint16_t>(4 + UnknownSimd(c, op, immediate));
}

}  // namespace vorn::disasm

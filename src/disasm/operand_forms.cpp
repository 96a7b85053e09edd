#include "disasm/operand_forms.h"

#include <algorithm>
#include <array>

#include "disasm/mnemonic_table.h"
#include "disasm/operand_text.h"
#include "disasm/x87_map.h"

namespace vorn::disasm {
namespace {

// Every form is flattened: the operand text helpers it calls are inlined
// into it, so that the text sink's position stays in a register rather than
// going through memory at every character. It makes decoding a third faster
// in 16-bit code and an eighth in 32-bit code.

// Bits of the opcode byte that several forms look at.
unsigned WBit(const uint8_t* opcode) { return opcode[0] & 1u; }
unsigned DBit(const uint8_t* opcode) { return (opcode[0] >> 1) & 1u; }

// 64-bit operands take 32-bit immediates, which the processor sign-extends.
int ImmediateBytes(const DecoderState& state) { return state.operand_size == 16 ? 2 : 4; }

// Runs body with the operand size held at 16, as the forms that only know
// 16-bit registers need.
template <typename Body>
uint16_t WithOperandSize16(DecoderState& state, Body body) {
  const uint16_t saved = state.operand_size;
  state.operand_size = 16;
  const uint16_t count = body();
  state.operand_size = saved;
  return count;
}

const ShortName& Acc(const DecoderState& state, const uint8_t* opcode) {
  return RegName(RowByW(state, WBit(opcode)), 0);
}

// Form 0, C0 C1: shift r/m by an 8-bit count, which is unsigned.
[[gnu::flatten]] uint16_t ShiftImm8(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  return RmImm(c.state, out, op, ImmKind::kCount, WBit(op));
}

// Form 1: r/m and reg; the d bit puts reg first.
[[gnu::flatten]] uint16_t RmReg(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  const unsigned w = WBit(op);
  const ShortName& reg = RegName(RowByW(c.state, w), RegNumber(c.state));
  if (DBit(op) == 1) {
    out.Put(reg);
    out.Put(',');
    return MemOperand(c.state, out, op, w);
  }
  const uint16_t count = MemOperand(c.state, out, op, w);
  out.Put(',');
  out.Put(reg);
  return count;
}

// Form 2: acc and an immediate of the accumulator's width.
[[gnu::flatten]] uint16_t AccImm(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  const int n = WBit(op) == 0 ? 1 : ImmediateBytes(c.state);
  out.Put(Acc(c.state, op));
  out.Put(',');
  ImmText(c.state, out, op + 1, n);
  return static_cast<uint16_t>(1 + n);
}

// Form 3: push/pop of es, cs, ss, ds, numbered by opcode bits 4-3.
[[gnu::flatten]] uint16_t SegRegInOpcode(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  out.Put(SegRegName((op[0] >> 3) & 3));
  return 1;
}

// Form 4.
uint16_t NoOperands(DecodeContext&, const uint8_t*) { return 1; }

// Form 5: a 16/32-bit register numbered by opcode bits 2-0.
[[gnu::flatten]] uint16_t RegInOpcode(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  out.Put(RegName(RowBySize(c.state), op[0] & 7));
  return 1;
}

// Holds the operand size at 64 for the body, or at 16 under a 66 prefix:
// the stack and near branches of 64-bit code have no 32-bit operands.
template <typename Body>
uint16_t WithStackOperandSize(DecoderState& state, Body body) {
  const uint16_t saved = state.operand_size;
  if (state.default_size == 64 && saved != 16) state.operand_size = 64;
  const uint16_t count = body();
  state.operand_size = saved;
  return count;
}

// Form 43, 50-5F in 64-bit code: push and pop of a 64-bit register (r8-r15
// with REX.B), or a 16-bit one under 66.
[[gnu::flatten]] uint16_t StackReg(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  const int row = c.state.operand_size == 16 ? 1 : 3;
  out.Put(RegName(row, (op[0] & 7) | c.state.rex_b));
  return 1;
}

// The target of a relative branch of the given length whose opcode lies at
// offset. Under operand size 16 the processor's instruction pointer is 16
// bits wide: the target wraps inside the 64 KB block that holds the
// instruction. Under 32 it uses all 32 bits.
uint32_t RelativeTarget(const DecoderState& state, uint32_t offset, uint32_t length, uint32_t displacement) {
  const uint32_t target = offset + length + displacement;
  if (state.operand_size != 16 || state.default_size == 64) return target;
  return (offset & 0xFFFF0000u) | (target & 0xFFFFu);
}

// Form 6: rel8, counted from the end of the two-byte branch.
[[gnu::flatten]] uint16_t ShortBranch(DecodeContext& c, const uint8_t* op) {
  const auto displacement = static_cast<uint32_t>(static_cast<int8_t>(op[1]));
  BranchTarget(c.line, RelativeTarget(c.state, c.FileOffsetOf(op), 2, displacement), c.source, c.references);
  return 2;
}

// Form 7, 80-83: only 81 has a full-width immediate; 83 sign-extends a byte.
[[gnu::flatten]] uint16_t ArithImm(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  ImmKind kind = ImmKind::kByte;
  if (op[0] == 0x81) kind = ImmKind::kFull;
  if (op[0] == 0x83) kind = ImmKind::kSignExtended;
  return RmImm(c.state, out, op, kind, WBit(op));
}

// Form 8, 8C 8E: moves between r/m and a segment register. Registers 6 and 7
// do not exist, and cs cannot be loaded: that is one byte of "???  ", with a
// terminator behind it.
[[gnu::flatten]] uint16_t MovSegReg(DecodeContext& c, const uint8_t* op) {
  TextSink rm_text = BufferSink(c.state.operand_buffer_1);
  const uint16_t count = MemOperand(c.state, rm_text, op, 1);
  if (c.state.reg > 5 || (c.state.reg == 1 && op[0] == 0x8E)) {
    static constexpr char kInvalid[] = "???  ";
    std::copy(std::begin(kInvalid), std::end(kInvalid), c.line.chars.begin() + kMnemonicColumn);
    return 1;
  }
  TextSink out = OperandSink(c.line);
  const ShortName& sreg = SegRegName(c.state.reg);
  if (op[0] == 0x8C) {
    out.Put(c.state.operand_buffer_1.data());
    out.Put(',');
    out.Put(sreg);
  } else {
    out.Put(sreg);
    out.Put(',');
    out.Put(c.state.operand_buffer_1.data());
  }
  return count;
}

// Form 9: one r/m operand with its size letter.
[[gnu::flatten]] uint16_t SizedRm(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  if (op[0] == 0x8F && c.state.default_size == 64) {  // pop r/m64
    return WithStackOperandSize(c.state, [&] {
      SizeLetter(c.state, out, 1);
      return MemOperand(c.state, out, op, 1);
    });
  }
  SizeLetter(c.state, out, WBit(op));
  return MemOperand(c.state, out, op, WBit(op));
}

// Form 10: a register and a memory operand (lea, les, lds, bound, lss ...);
// form 34 (0F 02 lar, 0F 03 lsl) shows its operands the same way.
[[gnu::flatten]] uint16_t RegMem(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  out.Put(RegName(RowBySize(c.state), RegNumber(c.state)));
  out.Put(',');
  return MemOperand(c.state, out, op, 1);
}

// Form 11, 9A EA: offset then segment in the bytes, shown segment:offset.
// Only 16-bit far pointers are recorded, as load-image offsets.
[[gnu::flatten]] uint16_t FarPointer(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  const int offset_bytes = ImmediateBytes(c.state);
  const uint8_t* segment = op + 1 + offset_bytes;
  out.PutHex(segment, 2);
  out.Put(':');
  out.PutHex(op + 1, offset_bytes);
  if (offset_bytes == 2 && c.references != nullptr) {
    const uint32_t paragraph = static_cast<uint32_t>(segment[0] | segment[1] << 8);
    const uint32_t offset = static_cast<uint32_t>(op[1] | op[2] << 8);
    const uint32_t target = c.references->image_start + paragraph * 16 + offset;
    RecordReference(c.line, target, c.source.file_length, c.references);
  }
  return static_cast<uint16_t>(3 + offset_bytes);
}

// Form 12, A0-A3: acc and a direct address; the override goes on the address.
[[gnu::flatten]] uint16_t AccDirect(DecodeContext& c, const uint8_t* op) {
  TextSink address_text = BufferSink(c.state.operand_buffer_1);
  PutSegmentOverride(c.state, address_text);
  const uint16_t length = DirectAddress(address_text, op + 1, c.state.address_size);
  if (c.state.address_size == 64) WriteName(c.state, c.line, kMovabs);  // a 64-bit address
  TextSink out = OperandSink(c.line);
  if (DBit(op) == 0) {
    out.Put(Acc(c.state, op));
    out.Put(',');
    out.Put(c.state.operand_buffer_1.data());
  } else {
    out.Put(c.state.operand_buffer_1.data());
    out.Put(',');
    out.Put(Acc(c.state, op));
  }
  return length;
}

// Form 13, EC-EF: in/out through the port in dx.
[[gnu::flatten]] uint16_t AccDx(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  const bool acc_first = DBit(op) == 0;
  const ShortName& dx = RegName(1, 2);
  out.Put(acc_first ? Acc(c.state, op) : dx);
  out.Put(',');
  out.Put(acc_first ? dx : Acc(c.state, op));
  return 1;
}

// Form 14, B0-BF: opcode bit 3 is the w bit, bits 2-0 the register.
[[gnu::flatten]] uint16_t MovRegImm(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  const bool wide = (op[0] & 8) != 0;
  int n = wide ? ImmediateBytes(c.state) : 1;
  if (wide && c.state.operand_size == 64) {  // REX.W: the one 64-bit immediate
    n = 8;
    WriteName(c.state, c.line, kMovabs);
  }
  out.Put(RegName(wide ? RowBySize(c.state) : RowByW(c.state, 0), (op[0] & 7) | c.state.rex_b));
  out.Put(',');
  ImmText(c.state, out, op + 1, n);
  return static_cast<uint16_t>(1 + n);
}

// Form 15: push imm16/imm32; the return counts are always 16-bit.
[[gnu::flatten]] uint16_t ImmWord(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  const int n = op[0] == 0x68 ? ImmediateBytes(c.state) : 2;
  ImmText(c.state, out, op + 1, n);
  return static_cast<uint16_t>(1 + n);
}

uint16_t Transaction(DecodeContext& c, const uint8_t* op);

// Form 16: r/m and an immediate of its own width. C6 F8 and C7 F8 are the
// transactional xabort imm8 and xbegin rel16/rel32.
[[gnu::flatten]] uint16_t RmImmByW(DecodeContext& c, const uint8_t* op) {
  if ((op[0] == 0xC6 || op[0] == 0xC7) && op[1] == 0xF8) return Transaction(c, op);
  TextSink out = OperandSink(c.line);
  return RmImm(c.state, out, op, WBit(op) == 1 ? ImmKind::kFull : ImmKind::kByte, WBit(op));
}

uint16_t Transaction(DecodeContext& c, const uint8_t* op) {
  if (op[0] == 0xC6) {
    WriteName(c.state, c.line, kXabort);
    TextSink out = OperandSink(c.line);
    out.PutHex(op + 2, 1);
    return 3;
  }
  WriteName(c.state, c.line, kXbegin);
  const bool wide = c.state.operand_size != 16;
  const uint32_t displacement = wide ? static_cast<uint32_t>(op[2] | op[3] << 8 | op[4] << 16) |
                                           static_cast<uint32_t>(op[5]) << 24
                                     : static_cast<uint32_t>(static_cast<int16_t>(op[2] | op[3] << 8));
  const uint32_t length = wide ? 6 : 4;
  BranchTarget(c.line, c.FileOffsetOf(op) + length + displacement, c.source, c.references);
  return static_cast<uint16_t>(length);
}

// Form 17: a byte shown as two bare digits (int 21, push 12, aam 0A).
[[gnu::flatten]] uint16_t ImmByteHex(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  out.PutHex(op + 1, 1);
  return 2;
}

// Form 18, D0-D3: shift by 1 or, with d set, by cl.
[[gnu::flatten]] uint16_t ShiftOneCl(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  SizeLetter(c.state, out, WBit(op));
  const uint16_t count = MemOperand(c.state, out, op, WBit(op));
  out.Put(DBit(op) == 1 ? ",cl" : ",1");
  return count;
}

// Form 19.
uint16_t NoOperandsLength2(DecodeContext&, const uint8_t*) { return 2; }

constexpr ShortName kStackRegisters[8] = {"st(0)", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)"};

// The x87 instruction of an escape opcode and its ModRM byte; null when the
// maps leave it undefined.
const X87Name* FindX87(const DecoderState& state, uint8_t opcode, uint8_t modrm, X87Name& single) {
  const X87Row& row = kX87Rows[opcode - 0xD8];
  if (state.mod != 3) return row.memory[state.reg].name != nullptr ? &row.memory[state.reg] : nullptr;
  if (row.registers[state.reg].name != nullptr) return &row.registers[state.reg];
  if (opcode == 0xD9 && modrm >= 0xE0) {
    single = {kX87D9E0[modrm - 0xE0], kX87None, 0, false};
    return single.name[0] != 0 ? &single : nullptr;
  }
  for (const X87Single& entry : kX87Singles) {
    if (entry.opcode == opcode && entry.modrm == modrm) {
      single = {entry.name, kX87None, 0, false};
      return &single;
    }
  }
  return nullptr;
}

// Form 20, D8-DF: the coprocessor instructions. 64-bit code names them all;
// 16- and 32-bit code only those after the 80387 and measures the others,
// which show as "esc". The operand is formatted into scratch first, so that
// a segment override is consumed either way.
[[gnu::flatten]] uint16_t Escape(DecodeContext& c, const uint8_t* op) {
  TextSink scratch = BufferSink(c.state.operand_buffer_1);
  const uint16_t count = MemOperand(c.state, scratch, op, 1);
  X87Name single;
  const X87Name* x87 = FindX87(c.state, op[0], op[1], single);
  if (x87 == nullptr || (c.state.default_size != 64 && !x87->later)) return count;
  WriteTextName(c.state, c.line, x87->name, false);
  TextSink out = OperandSink(c.line);
  const ShortName& st_i = kStackRegisters[c.state.rm];
  switch (c.state.mod != 3 ? kX87None : x87->operands) {
    case kX87StStI:
      out.Put("st,");
      out.Put(st_i);
      break;
    case kX87StIst:
      out.Put(st_i);
      out.Put(",st");
      break;
    case kX87StI:
      out.Put(st_i);
      break;
    case kX87None:
      if (c.state.mod != 3) {
        if (x87->size != 0) {
          out.Put(x87->size);
          out.Put(',');
        }
        out.Put(c.state.operand_buffer_1.data());
      } else if (op[0] == 0xDF) {
        out.Put("ax");  // fnstsw ax
      }
      break;
  }
  return count;
}

// Form 21, E4-E7: in/out with an immediate port number.
[[gnu::flatten]] uint16_t PortImm(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  const bool acc_first = DBit(op) == 0;
  if (acc_first) {
    out.Put(Acc(c.state, op));
    out.Put(',');
  }
  out.PutHex(op + 1, 1);
  if (!acc_first) {
    out.Put(',');
    out.Put(Acc(c.state, op));
  }
  return 2;
}

// Form 22: rel16 or rel32.
[[gnu::flatten]] uint16_t NearBranch(DecodeContext& c, const uint8_t* op) {
  const bool wide = c.state.operand_size != 16 || c.state.default_size == 64;
  const uint32_t displacement = wide ? static_cast<uint32_t>(op[1] | op[2] << 8 | op[3] << 16) |
                                           static_cast<uint32_t>(op[4]) << 24
                                     : static_cast<uint32_t>(op[1] | op[2] << 8);
  const uint32_t length = wide ? 5 : 3;
  BranchTarget(c.line, RelativeTarget(c.state, c.FileOffsetOf(op), length, displacement), c.source, c.references);
  return static_cast<uint16_t>(length);
}

// Form 23, F6 F7 FE: test (F6/F7 with reg 0, and reg 1, which the processor
// runs as test too) has an immediate, the rest of the group one r/m operand.
[[gnu::flatten]] uint16_t UnaryGroup(DecodeContext& c, const uint8_t* op) {
  if (op[0] != 0xFE && c.state.reg <= 1) return RmImmByW(c, op);
  return SizedRm(c, op);
}

// Form 24, C8: enter imm16,imm8.
[[gnu::flatten]] uint16_t Enter(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  out.PutHex(op + 1, 2);
  out.Put(',');
  out.PutHex(op + 3, 1);
  return 4;
}

// Form 25, 91-97: xchg reg,acc.
[[gnu::flatten]] uint16_t XchgAcc(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  const int row = RowBySize(c.state);
  out.Put(RegName(row, (op[0] & 7) | c.state.rex_b));
  out.Put(',');
  out.Put(RegName(row, 0));
  return 1;
}

// Form 27, 69 6B: imul reg,r/m,imm.
[[gnu::flatten]] uint16_t ImulImm(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  out.Put(RegName(RowByW(c.state, WBit(op)), RegNumber(c.state)));
  out.Put(',');
  return RmImm(c.state, out, op, op[0] == 0x69 ? ImmKind::kFull : ImmKind::kSignExtended, WBit(op));
}

// The control registers of 64-bit code: cr4 and, with REX.R, cr8 beside
// those of the 80386.
constexpr ShortName kControlRegisters64[16] = {"cr0", "?", "cr2", "cr3", "cr4", "?", "?", "?",
                                               "cr8", "?", "?", "?",   "?",   "?", "?", "?"};

// Form 29, 0F 20-26: mov between a 32-bit register (64-bit in 64-bit code)
// and a control, debug or test register. The mod field is not examined: rm
// always names a register.
[[gnu::flatten]] uint16_t MovSpecial(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  static constexpr SpecialRegKind kKinds[8] = {
      SpecialRegKind::kControl, SpecialRegKind::kDebug, SpecialRegKind::kControl,
      SpecialRegKind::kDebug,   SpecialRegKind::kTest,  SpecialRegKind::kTest,
      SpecialRegKind::kTest,    SpecialRegKind::kTest};
  const bool long_mode = c.state.default_size == 64;
  const ShortName& general = RegName(long_mode ? 3 : 2, RmNumber(c.state));
  const SpecialRegKind kind = kKinds[op[0] & 7];
  const ShortName& special = long_mode && kind == SpecialRegKind::kControl ? kControlRegisters64[RegNumber(c.state)]
                                                                           : SpecialRegName(kind, c.state.reg);
  const bool general_first = DBit(op) == 0;
  out.Put(general_first ? general : special);
  out.Put(',');
  out.Put(general_first ? special : general);
  return 2;
}

// Form 30, 0F A0 A1 A8 A9: bit 3 picks fs or gs.
[[gnu::flatten]] uint16_t PushPopFsGs(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  out.Put(SegRegName((op[0] & 8) == 0 ? 4 : 5));
  return 1;
}

// Form 31: bit tests and scans; unlike form 1, d = 1 puts r/m first.
[[gnu::flatten]] uint16_t BitOp(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  const ShortName& reg = RegName(RowBySize(c.state), RegNumber(c.state));
  if (DBit(op) == 1) {
    const uint16_t count = MemOperand(c.state, out, op, 1);
    out.Put(',');
    out.Put(reg);
    return count;
  }
  out.Put(reg);
  out.Put(',');
  return MemOperand(c.state, out, op, 1);
}

// Form 32, 0F BA: bit test with an unsigned 8-bit bit number; the operand
// is word or dword although BA has w = 0.
[[gnu::flatten]] uint16_t BitOpImm(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  return RmImm(c.state, out, op, ImmKind::kCount, 1);
}

// Form 33, 0F 00 0F 01: descriptor-table and task registers are 16-bit
// operands (or memory without a size letter).
[[gnu::flatten]] uint16_t SystemRm(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  return WithOperandSize16(c.state, [&] { return MemOperand(c.state, out, op, 1); });
}

// Form 35, 0F B6 B7 BE BF: the source is a byte (w = 0) or a word (w = 1).
[[gnu::flatten]] uint16_t MovExtend(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  out.Put(RegName(RowBySize(c.state), RegNumber(c.state)));
  out.Put(',');
  return WithOperandSize16(c.state, [&] {
    if (c.state.mod != 3) out.Put(WBit(op) == 0 ? "b," : "w,");
    return MemOperand(c.state, out, op, WBit(op));
  });
}

// Form 36, 0F 90-9F: setcc on a byte.
[[gnu::flatten]] uint16_t SetByte(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  return MemOperand(c.state, out, op, 0);
}

// Form 37, 0F A4 A5 AC AD: shld/shrd by an 8-bit count or by cl (w = 1).
[[gnu::flatten]] uint16_t DoubleShift(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  const uint16_t count = MemOperand(c.state, out, op, 1);
  out.Put(',');
  out.Put(RegName(RowBySize(c.state), RegNumber(c.state)));
  out.Put(',');
  if (WBit(op) == 1) {
    out.Put("cl");
    return count;
  }
  out.PutHex(op + count, 1);
  return static_cast<uint16_t>(count + 1);
}

// Form 38, 63: arpl r/m16,r16.
[[gnu::flatten]] uint16_t Arpl(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  return WithOperandSize16(c.state, [&] {
    const uint16_t count = MemOperand(c.state, out, op, 1);
    out.Put(',');
    out.Put(RegName(1, c.state.reg));
    return count;
  });
}

// Form 39, FF: one r/m operand with its size letter, as form 9. The far
// call and jump (/3, /5) load a far pointer from memory, 4 bytes under
// operand size 16 ("d,"), 6 under 32 ("f,") and 10 under 64 ("t,"), so
// that they read apart from the near ones (/2, /4, whose letter is the
// operand size's; 64-bit code has only 64-bit ones, as it pushes only 64-
// or 16-bit operands). A register holds no far pointer: with one they are
// undefined.
[[gnu::flatten]] uint16_t IndirectGroup(DecodeContext& c, const uint8_t* op) {
  if (c.state.default_size == 64 && (c.state.reg == 2 || c.state.reg == 4 || c.state.reg == 6)) {
    const uint16_t saved = c.state.operand_size;
    if (c.state.reg != 6 || saved != 16) c.state.operand_size = 64;
    const uint16_t count = SizedRm(c, op);
    c.state.operand_size = saved;
    return count;
  }
  if (c.state.reg != 3 && c.state.reg != 5) return SizedRm(c, op);
  TextSink out = OperandSink(c.line);
  if (c.state.mod == 3) {
    WriteName(c.state, c.line, kUnknown);
  } else {
    out.Put(c.state.operand_size == 16 ? "d," : c.state.operand_size == 32 ? "f," : "t,");
  }
  return MemOperand(c.state, out, op, 1);
}

// Form 40, 6A: push of a byte the processor sign-extends.
[[gnu::flatten]] uint16_t SignedImm8(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  SignedByteText(c.state, out, op + 1);
  return 2;
}


// Form 42, 63 in 64-bit code: movsxd reg,r/m32.
[[gnu::flatten]] uint16_t Movsxd(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  out.Put(RegName(RowBySize(c.state), RegNumber(c.state)));
  out.Put(',');
  const uint16_t saved = c.state.operand_size;
  c.state.operand_size = 32;
  const uint16_t count = MemOperand(c.state, out, op, 1);
  c.state.operand_size = saved;
  return count;
}

// Takes the F2 or F3 waiting before the opcode (the prefix rules then make
// it part of this instruction); false when the waiting one is another or none.
bool TakeRepeatPrefix(DecoderState& state, uint8_t prefix) {
  if (state.repeat_prefix != prefix) return false;
  state.repeat_prefix = 0;
  return true;
}

// Form 54, 90 in 64-bit code: nop; pause after F3; with REX.B, xchg r8.
[[gnu::flatten]] uint16_t NopOrPause(DecodeContext& c, const uint8_t* op) {
  if (c.state.rex_b != 0) {
    WriteName(c.state, c.line, kXchg);
    return XchgAcc(c, op);
  }
  if (TakeRepeatPrefix(c.state, 0xF3)) WriteName(c.state, c.line, kPause);
  return 1;
}

// Form 55, 0F C8-CF: bswap of a 32-bit register, 64-bit with REX.W.
[[gnu::flatten]] uint16_t BswapReg(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  out.Put(RegName(c.state.operand_size == 64 ? 3 : 2, (op[0] & 7) | c.state.rex_b));
  return 1;
}

// Form 56, 0F 07 in 64-bit code: sysret to 32-bit or, with REX.W, 64-bit code.
uint16_t SysretForm(DecodeContext& c, const uint8_t*) {
  if (c.state.operand_size == 64) WriteName(c.state, c.line, kSysretq);
  return 1;
}

// The instructions of 0F 01 with mod 3, by the whole ModRM byte.
struct ModRmName {
  uint8_t modrm;
  uint16_t mnemonic;
};
constexpr ModRmName k0F01Registers[] = {
    {0xC1, kVmcall}, {0xC2, kVmlaunch}, {0xC3, kVmresume}, {0xC4, kVmxoff}, {0xC8, kMonitor},
    {0xC9, kMwait},  {0xCA, kClac},     {0xCB, kStac},     {0xD0, kXgetbv}, {0xD1, kXsetbv},
    {0xD5, kXend},   {0xD6, kXtest},    {0xEE, kRdpkru},   {0xEF, kWrpkru}, {0xF9, kRdtscp},
};

// Form 49, 0F 01: the descriptor-table group (form 33); with mod 3 the
// instructions named by the whole ModRM byte (swapgs only in 64-bit code;
// in 16- and 32-bit code only those of /5 and /7, which the 80386 left
// undefined), and /7 with memory invlpg.
[[gnu::flatten]] uint16_t System0F01(DecodeContext& c, const uint8_t* op) {
  // 16- and 32-bit code keep the group's names where the 80386 had them.
  const bool later_names = c.state.default_size == 64 || c.state.reg == 5 || c.state.reg == 7;
  if (c.state.mod == 3 && later_names) {
    const uint8_t modrm = op[1];
    if (modrm == 0xF8 && c.state.default_size == 64) {
      WriteName(c.state, c.line, kSwapgs);
      return 2;
    }
    for (const ModRmName& entry : k0F01Registers) {
      if (entry.modrm == modrm) {
        WriteName(c.state, c.line, entry.mnemonic);
        return 2;
      }
    }
  } else if (c.state.reg == 7) {
    WriteName(c.state, c.line, kInvlpg);
    TextSink out = OperandSink(c.line);
    return MemOperand(c.state, out, op, 0);
  }
  TextSink out = OperandSink(c.line);
  return WithOperandSize16(c.state, [&] { return MemOperand(c.state, out, op, 1); });
}

// Form 50, 0F AE: with memory the state saving and loading group and
// clflush (clflushopt after 66); with a register the fences, and after F3
// the fs/gs base moves.
[[gnu::flatten]] uint16_t GroupAE(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  const int reg = c.state.reg;
  if (c.state.mod != 3) {
    static constexpr uint16_t kMemory[8] = {kFxsave, kFxrstor, kLdmxcsr, kStmxcsr,
                                            kXsave,  kXrstor,  kXsaveopt, kClflush};
    uint16_t name = kMemory[reg];
    if (reg == 7 && c.state.operand_prefix != 0) name = kClflushopt;
    if (c.state.repeat_prefix != 0) name = kUnknown;
    WriteName(c.state, c.line, name);
    return MemOperand(c.state, out, op, 0);
  }
  if (reg <= 3 && TakeRepeatPrefix(c.state, 0xF3)) {
    static constexpr uint16_t kBases[4] = {kRdfsbase, kRdgsbase, kWrfsbase, kWrgsbase};
    WriteName(c.state, c.line, kBases[reg]);
    out.Put(RegName(c.state.operand_size == 64 ? 3 : 2, RmNumber(c.state)));
    return 2;
  }
  static constexpr uint16_t kRegisters[8] = {kUnknown, kUnknown, kUnknown, kUnknown,
                                             kUnknown, kLfence,  kMfence,  kSfence};
  WriteName(c.state, c.line, kRegisters[reg]);
  return 2;
}

// Form 51, 0F C7: with memory /1 cmpxchg8b (cmpxchg16b with REX.W), the
// state saving and the virtual-machine control structure members; /6
// rdrand and /7 rdseed of a register.
[[gnu::flatten]] uint16_t GroupC7(DecodeContext& c, const uint8_t* op) {
  TextSink out = OperandSink(c.line);
  const int reg = c.state.reg;
  if (c.state.mod != 3) {
    static constexpr uint16_t kMemory[8] = {kUnknown, kCmpxchg8b, kUnknown, kXrstors,
                                            kXsavec,  kXsaves,    kVmptrld, kVmptrst};
    int name = kMemory[reg];
    if (reg == 1 && c.state.operand_size == 64) name = kCmpxchg16b;
    if (reg == 6 && c.state.operand_prefix != 0) name = kVmclear;
    if (reg == 6 && TakeRepeatPrefix(c.state, 0xF3)) name = kVmxon;
    WriteName(c.state, c.line, name);
    return MemOperand(c.state, out, op, 0);
  }
  int name = kUnknown;
  if (reg == 6) name = kRdrand;
  if (reg == 7) name = kRdseed;
  WriteName(c.state, c.line, name);
  return MemOperand(c.state, out, op, 1);
}

// Form 52, 0F B8 BC BD: after F3 popcnt, tzcnt and lzcnt; otherwise bsf and
// bsr, and 0F B8 undefined.
[[gnu::flatten]] uint16_t BitScan(DecodeContext& c, const uint8_t* op) {
  if (TakeRepeatPrefix(c.state, 0xF3)) {
    WriteName(c.state, c.line, op[0] == 0xB8 ? kPopcnt : (op[0] == 0xBC ? kTzcnt : kLzcnt));
  } else if (op[0] == 0xB8) {
    return 1;
  }
  return BitOp(c, op);
}

// Form 53, 0F 1E: after F3 with ModRM FA or FB endbr64 and endbr32; otherwise
// a hint nop with its r/m operand.
[[gnu::flatten]] uint16_t HintNop(DecodeContext& c, const uint8_t* op) {
  if ((op[1] == 0xFA || op[1] == 0xFB) && TakeRepeatPrefix(c.state, 0xF3)) {
    WriteName(c.state, c.line, op[1] == 0xFA ? kEndbr64 : kEndbr32);
    return 2;
  }
  return SizedRm(c, op);
}

// Form 57, 0F 0D 0F 18: the prefetches of memory; with a register operand
// the processor runs them as hint nops.
[[gnu::flatten]] uint16_t PrefetchGroup(DecodeContext& c, const uint8_t* op) {
  if (c.state.mod != 3) return SetByte(c, op);
  WriteName(c.state, c.line, kNopLong);
  TextSink out = OperandSink(c.line);
  return MemOperand(c.state, out, op, 1);
}

using FormFunction = uint16_t (*)(DecodeContext&, const uint8_t*);

// Indexed by form number; the decoder's own forms are declared in
// decode_context.h. Numbers that no map uses run no form at all.
constexpr auto kForms = [] {
  std::array<FormFunction, kAddressSizePrefix + 1> forms{};
  constexpr FormFunction kOperandForms[] = {
      ShiftImm8,           RmReg,               AccImm,              SegRegInOpcode,      // 0..3
      NoOperands,          RegInOpcode,         ShortBranch,         ArithImm,            // 4..7
      MovSegReg,           SizedRm,             RegMem,              FarPointer,          // 8..11
      AccDirect,           AccDx,               MovRegImm,           ImmWord,             // 12..15
      RmImmByW,            ImmByteHex,          ShiftOneCl,          NoOperandsLength2,   // 16..19
      Escape,              PortImm,             NearBranch,          UnaryGroup,          // 20..23
      Enter,               XchgAcc,             RepeatPrefixForm,    ImulImm,             // 24..27
      TwoByteForm,         MovSpecial,          PushPopFsGs,         BitOp,               // 28..31
      BitOpImm,            SystemRm,            RegMem,              MovExtend,           // 32..35
      SetByte,             DoubleShift,         Arpl,                IndirectGroup,       // 36..39
      SignedImm8,          RexPrefixForm,       Movsxd,              StackReg,            // 40..43
      SimdForm,            ThreeByte38Form,     ThreeByte3AForm,     VexPrefixForm,       // 44..47
      EvexPrefixForm,      System0F01,          GroupAE,             GroupC7,             // 48..51
      BitScan,             HintNop,             NopOrPause,          BswapReg,            // 52..55
      SysretForm,          PrefetchGroup,                                                 // 56..57
  };
  static_assert(std::size(kOperandForms) == kPrefetchGroup + 1);
  std::copy(std::begin(kOperandForms), std::end(kOperandForms), forms.begin());
  forms[kSegmentPrefix] = SegmentPrefixForm;
  forms[kOperandSizePrefix] = OperandSizePrefixForm;
  forms[kAddressSizePrefix] = AddressSizePrefixForm;
  return forms;
}();
// A row shifted by one would move every form after it.
static_assert(kForms[kShiftImm8] == ShiftImm8 && kForms[kMovSegReg] == MovSegReg);
static_assert(kForms[kAccDirect] == AccDirect && kForms[kRmImm] == RmImmByW);
static_assert(kForms[kEscape] == Escape && kForms[kNearBranch] == NearBranch);
static_assert(kForms[kUnaryGroup] == UnaryGroup && kForms[kEnterFrame] == Enter);
static_assert(kForms[kRepeatPrefix] == RepeatPrefixForm && kForms[kTwoByte] == TwoByteForm);
static_assert(kForms[kImulImm] == ImulImm && kForms[kMovSpecial] == MovSpecial);
static_assert(kForms[kBitOpImm] == BitOpImm && kForms[kSetByte] == SetByte && kForms[kArplRm16] == Arpl);
static_assert(kForms[kIndirectGroup] == IndirectGroup && kForms[kSignedImm8] == SignedImm8);
static_assert(kForms[kRexPrefix] == RexPrefixForm && kForms[kSimd] == SimdForm && kForms[kVexPrefix] == VexPrefixForm);
static_assert(kForms[kSystem0F01] == System0F01 && kForms[kBitScan] == BitScan && kForms[kSysretForm] == SysretForm);

// Every form a map names has its routine: the table is filled from 0 to 57
// and at the three prefix numbers. (Checked on the numbers: the address of a
// routine defined in another file is no constant to compare with null.)
consteval bool EveryMappedFormRuns() {
  for (const OpcodeMapTable& map : {OpcodeMap, OpcodeMap0F, OpcodeMap64, OpcodeMap0F64}) {
    for (const OpcodeEntry& entry : map) {
      const OperandForm f = entry.form;
      if (f > kPrefetchGroup && f != kSegmentPrefix && f != kOperandSizePrefix && f != kAddressSizePrefix) return false;
    }
  }
  return true;
}
static_assert(EveryMappedFormRuns());

}  // namespace

uint16_t RunForm(DecodeContext& context, const uint8_t* opcode, OperandForm form) {
  return kForms[form](context, opcode);
}

}  // namespace vorn::disasm

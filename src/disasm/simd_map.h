// The SIMD opcode maps (MMX through SSE4.2, AVX and AVX2): for the SIMD bytes
// of the 0F map and for every byte of the 0F 38 and 0F 3A maps, the
// instruction chosen by the prefix in front of 0F (none, 66, F3, F2; in a
// VEX prefix its pp field), written as the manual's opcode maps write them.
//
// Operands, one letter each, in the manual's notation:
//     V  xmm (ymm with VEX.L) from ModRM reg     v  always xmm
//     H  xmm/ymm from VEX.vvvv; left out without VEX
//                                                h  always xmm
//     W  xmm/ymm or memory from ModRM rm         w  always xmm
//     U  xmm/ymm from rm (taken as W)
//     P  mm from reg   Q  mm or memory from rm   N  mm from rm
//     G  r32 (r64 with W) from reg               E  r32/r64 or memory from rm
//     B  r32/r64 from VEX.vvvv
//     M  memory from rm
//     I  an 8-bit immediate                      L  xmm/ymm from imm8 bits 7-4
//
// A name that starts with "v" exists only with VEX; the other names get a
// "v" in front under VEX, except that operands of mm registers (P, Q, N)
// have no VEX form. An alternative name is taken with a register operand
// (kRegisterAlt), with REX.W or VEX.W (kWideAlt), or with VEX.L (kLongAlt).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorn::disasm {

// kLegacyOnly marks a name with "v" that has no VEX form (vmread).
// kVexPlain marks a general-purpose instruction that exists only with VEX
// and has no "v" (the bit manipulation set); kBitGroup is 0F 38 F3, whose
// name the reg field picks.
enum SimdAlt : uint8_t {
  // SimdDecode switches on these to settle the name, and VexOnly and LegacyOnly read them first to
  // decide whether the entry exists at all. kComparePredicate makes alt a suffix, not a whole
  // name. kShiftGroup takes the name from kShiftGroupNames at opcode - 0x71, so it belongs on rows
  // 71 to 73 alone; another opcode would index outside that table. kLegacyOnly also exempts a name
  // from the rule that a leading "v" demands VEX. For kLongAlt the two VEX names are written by
  // SimdDecode itself, chosen by vex_l.
  kNoAlt, kRegisterAlt, kWideAlt, kLongAlt, kComparePredicate, kShiftGroup, kLegacyOnly, kVexPlain, kBitGroup,
  // Bits 0 and 4 of the immediate become an index into kClmulNames: 0x10 gives (0 | 0x10 >> 3) =
  // 2, pclmullqhqdq, and 0x11 gives 3. The immediate is then left out of the text but still
  // counted in the length. If a bit of 0xEE is set, as in 0x02, the entry's own name is written
  // and the immediate is shown.
  kClmulHalves,
};

// One instruction in one prefix slot. Rows brace-initialise it by position, as name, operands,
// alt, alt_kind, so those four must keep their order; the two flags come last because rows leave
// them out. The pointers refer to string literals, so copying an entry into the map needs no
// ownership.
struct SimdOp {
  // This null test is what lets SelectLegacy pass over a slot and SimdDecode report an unknown
  // opcode, and it has to come before VexOnly, which reads name[0]. The group rows (0F 71 to 73,
  // 0F AE, 0F 38 F3) therefore hold a non-null name although the one displayed is looked up by
  // ModRM reg.
  const char* name = nullptr;  // null: no instruction
  // Letters stand in the order the operands are written. SimdOperands skips H, h and B together
  // with their comma when there is no VEX prefix, so one string serves both encodings: "VHW" gives
  // three operands under VEX and two without. P, Q or N in the string also makes LegacyOnly refuse
  // the entry under VEX. It must not be null, since HasLetter and SimdOperands read it without a
  // test.
  const char* operands = "";
  // Its meaning depends on alt_kind: a complete second name for kRegisterAlt and kWideAlt, but for
  // kComparePredicate the ending put behind the predicate, so that "cmp", "lt" and "ps" make
  // cmpltps. Those three kinds use it without a null test, so a row of such a kind has to supply
  // it.
  const char* alt = nullptr;
  // Held per slot and not per opcode, so one row can mix kinds: in 0F 38 F6 the 66 and F3 slots
  // are ordinary instructions while the F2 slot, mulx, is kVexPlain.
  SimdAlt alt_kind = kNoAlt;
  // Filled in from the operands when the map is built: whether one of them
  // is ModRM's rm, and whether an immediate follows.
  bool has_rm = false;
  // Adds one byte to the length SimdOperands returns. For 70 C1 1B (pshufw) the opcode and a
  // register ModRM make 2 and the immediate makes 3, counted from the opcode byte. It is set for L
  // too, whose byte is displayed as a register and not as a number.
  bool has_immediate = false;
};

// True when the two strings share at least one character; case counts, because "v" and "V" are
// different operands. It is constexpr so that the maps can be built with it during compilation,
// while simd_forms.cpp calls the same function at run time through Has. Both arguments must be
// null-terminated strings, and if either has no characters the answer is false.
constexpr bool HasLetter(const char* operands, const char* letters) {
  for (const char* o = operands; *o != 0; ++o) {
    for (const char* l = letters; *l != 0; ++l) {
      // One shared letter settles it; which letter matched, or how many did, is not reported.
      if (*o == *l) return true;
    }
  }
  return false;
}
// These are the letters that reach the default branch of the switch in SimdOperands, and the two
// have to stay in step. A new r/m letter missing here would leave has_rm false: FormatMemory would
// not run, the length would start at 1 and miss ModRM, SIB and displacement, and a memory operand
// would be written from whatever operand_buffer_1 held before.
inline constexpr const char* kRmLetters = "WUQNEMw";
inline constexpr const char* kImmediateLetters = "IL";

// Works on a copy, so the constant row stays as written and the completed entry goes into the map.
// "VHWI" gets both flags, by its W and its I; "GBE" gets has_rm alone. Since the decoder reads the
// stored flags, an entry used without passing through here would be measured too short.
constexpr SimdOp WithFlags(SimdOp op) {
  op.has_rm = HasLetter(op.operands, kRmLetters);
  op.has_immediate = HasLetter(op.operands, kImmediateLetters);
  // An unused slot passes through as well and keeps its null name.
  return op;
}

// The ordinary case: one name for every form of the operands. Op("addps", "VHW") reads addps
// without VEX and vaddps with it, because SimdDecode adds the "v" when the name lacks one.
// Op("vpermd", "VHW") keeps its name under VEX and counts as no instruction without it.
constexpr SimdOp Op(const char* name, const char* operands) { return {name, operands, nullptr, kNoAlt}; }
// The argument order differs from the field order: the register name comes second here but is
// stored third, in alt. With Reg("movlps", "movhlps", "VHW"), a ModRM whose mod is 3 gives movhlps
// and a memory operand gives movlps. The "v" for VEX is decided after this choice, so it is added
// to whichever name was taken.
constexpr SimdOp Reg(const char* name, const char* reg_name, const char* operands) {
  return {name, operands, reg_name, kRegisterAlt};
}
// For 0F 6E the W bit turns movd into movq, and SimdOperands looks at the same bit to write the E
// operand as a 64-bit register. Both names should agree on a leading "v": whether the entry needs
// VEX is judged from name alone, while adding a "v" is judged from the name finally chosen.
constexpr SimdOp Wide(const char* name, const char* wide_name, const char* operands) {
  return {name, operands, wide_name, kWideAlt};
}
// The kind does two things that the spelling of the name cannot: VexOnly refuses the entry when no
// VEX prefix is present, and SimdDecode writes the name as it stands. With Op instead, andn would
// be accepted without VEX and displayed as vandn with it.
constexpr SimdOp Plain(const char* name, const char* operands) { return {name, operands, nullptr, kVexPlain}; }

// One opcode: its instructions without a prefix and with 66, F3 and F2.
struct SimdRow {
  // The byte behind 0F, 0F 38, 0F 3A or a VEX prefix, used directly as the index into the map;
  // being 8 bits wide it cannot run past the 256 cells.
  uint8_t opcode;
  // The order of the four slots is fixed by the VEX prefix, whose pp values 0 to 3 mean none, 66,
  // F3 and F2: SimdDecode indexes the cell with vex_pp as it is. Without VEX this slot is also the
  // fallback when the prefixes given select nothing else. Under VEX there is no fallback, and an
  // empty slot is an unknown opcode.
  SimdOp none;
  // Without VEX this is taken when a 66 prefix is present and no F3 or F2 instruction was chosen
  // before it. In the shift groups, being in this slot and not the first is what permits reg
  // values 3 and 7, psrldq and pslldq.
  SimdOp p66;
  // F3 wins over 66: with both in front of 0F 58 the result is addss, not addpd. Choosing this
  // slot clears repeat_prefix, since the prefix has then become part of the instruction.
  SimdOp pf3;
  // Treated like the F3 slot, with index 3. Where it is empty the prefix is left pending and the
  // choice goes on: F2 in front of 0F 52 gives rsqrtps, and repeat_prefix keeps its value.
  SimdOp pf2;
};

using SimdMap = std::array<std::array<SimdOp, 4>, 256>;

// Rows in opcode order, each opcode at most once; anything else fails to
// compile.
template <std::size_t N>
consteval SimdMap ExpandSimdRows(const SimdRow (&rows)[N]) {
  // Value-initialised, so each cell begins with four null names; an opcode that has no row
  // therefore decodes as unknown without an entry saying so.
  SimdMap map{};
  // An int starting below every opcode, so that a first row for 0x00, as the 0F 38 and 0F 3A
  // tables have, passes the order test. In an 8-bit unsigned variable the -1 would become 255 and
  // no row would pass.
  int previous = -1;
  for (const SimdRow& row : rows) {
    // Reaching a throw while a consteval function is evaluated is a compile error, so nothing is
    // ever thrown at run time. The comparison is <= and not < so that a repeated opcode is caught
    // too; otherwise the later row would silently replace the earlier one.
    if (row.opcode <= previous) throw "SIMD rows out of order";
    // Keeps the slots in pp order and fills in their flags on the way. The row for 0x58 becomes
    // the cell addps, addpd, addss, addsd, so pp = 2 selects addss.
    map[row.opcode] = {WithFlags(row.none), WithFlags(row.p66), WithFlags(row.pf3), WithFlags(row.pf2)};
    previous = row.opcode;
  }
  // The finished table is a constant of 256 cells with 4 entries each, so the decoder finds an
  // instruction by two index operations and no search.
  return map;
}

// Fills a slot without an instruction so that the later ones keep their place: 0F 7C is written
// kNone, haddpd, kNone, haddps, which leaves haddps at index 3 for F2. Its null name is what marks
// the slot as empty.
inline constexpr SimdOp kNone{};

// The SIMD rows of the 0F map.
inline constexpr SimdRow kSimd0FRows[] = {
    {0x10, Op("movups", "VW"), Op("movupd", "VW"), Op("movss", "VHW"), Op("movsd", "VHW")},
    {0x11, Op("movups", "WV"), Op("movupd", "WV"), Op("movss", "WHV"), Op("movsd", "WHV")},
    {0x12, Reg("movlps", "movhlps", "VHW"), Op("movlpd", "VHM"), Op("movsldup", "VW"), Op("movddup", "VW")},
    {0x13, Op("movlps", "MV"), Op("movlpd", "MV"), kNone, kNone},
    {0x14, Op("unpcklps", "VHW"), Op("unpcklpd", "VHW"), kNone, kNone},
    {0x15, Op("unpckhps", "VHW"), Op("unpckhpd", "VHW"), kNone, kNone},
    {0x16, Reg("movhps", "movlhps", "VHW"), Op("movhpd", "VHM"), Op("movshdup", "VW"), kNone},
    {0x17, Op("movhps", "MV"), Op("movhpd", "MV"), kNone, kNone},
    {0x28, Op("movaps", "VW"), Op("movapd", "VW"), kNone, kNone},
    {0x29, Op("movaps", "WV"), Op("movapd", "WV"), kNone, kNone},
    {0x2A, Op("cvtpi2ps", "VQ"), Op("cvtpi2pd", "VQ"), Op("cvtsi2ss", "vhE"), Op("cvtsi2sd", "vhE")},
    {0x2B, Op("movntps", "MV"), Op("movntpd", "MV"), kNone, kNone},
    {0x2C, Op("cvttps2pi", "PW"), Op("cvttpd2pi", "PW"), Op("cvttss2si", "Gw"), Op("cvttsd2si", "Gw")},
    {0x2D, Op("cvtps2pi", "PW"), Op("cvtpd2pi", "PW"), Op("cvtss2si", "Gw"), Op("cvtsd2si", "Gw")},
    {0x2E, Op("ucomiss", "vw"), Op("ucomisd", "vw"), kNone, kNone},
    {0x2F, Op("comiss", "vw"), Op("comisd", "vw"), kNone, kNone},
    {0x50, Op("movmskps", "GU"), Op("movmskpd", "GU"), kNone, kNone},
    {0x51, Op("sqrtps", "VW"), Op("sqrtpd", "VW"), Op("sqrtss", "vhw"), Op("sqrtsd", "vhw")},
    {0x52, Op("rsqrtps", "VW"), kNone, Op("rsqrtss", "vhw"), kNone},
    {0x53, Op("rcpps", "VW"), kNone, Op("rcpss", "vhw"), kNone},
    {0x54, Op("andps", "VHW"), Op("andpd", "VHW"), kNone, kNone},
    {0x55, Op("andnps", "VHW"), Op("andnpd", "VHW"), kNone, kNone},
    {0x56, Op("orps", "VHW"), Op("orpd", "VHW"), kNone, kNone},
    {0x57, Op("xorps", "VHW"), Op("xorpd", "VHW"), kNone, kNone},
    {0x58, Op("addps", "VHW"), Op("addpd", "VHW"), Op("addss", "vhw"), Op("addsd", "vhw")},
    {0x59, Op("mulps", "VHW"), Op("mulpd", "VHW"), Op("mulss", "vhw"), Op("mulsd", "vhw")},
    {0x5A, Op("cvtps2pd", "VW"), Op("cvtpd2ps", "VW"), Op("cvtss2sd", "vhw"), Op("cvtsd2ss", "vhw")},
    {0x5B, Op("cvtdq2ps", "VW"), Op("cvtps2dq", "VW"), Op("cvttps2dq", "VW"), kNone},
    {0x5C, Op("subps", "VHW"), Op("subpd", "VHW"), Op("subss", "vhw"), Op("subsd", "vhw")},
    {0x5D, Op("minps", "VHW"), Op("minpd", "VHW"), Op("minss", "vhw"), Op("minsd", "vhw")},
    {0x5E, Op("divps", "VHW"), Op("divpd", "VHW"), Op("divss", "vhw"), Op("divsd", "vhw")},
    {0x5F, Op("maxps", "VHW"), Op("maxpd", "VHW"), Op("maxss", "vhw"), Op("maxsd", "vhw")},
    {0x60, Op("punpcklbw", "PQ"), Op("punpcklbw", "VHW"), kNone, kNone},
    {0x61, Op("punpcklwd", "PQ"), Op("punpcklwd", "VHW"), kNone, kNone},
    {0x62, Op("punpckldq", "PQ"), Op("punpckldq", "VHW"), kNone, kNone},
    {0x63, Op("packsswb", "PQ"), Op("packsswb", "VHW"), kNone, kNone},
    {0x64, Op("pcmpgtb", "PQ"), Op("pcmpgtb", "VHW"), kNone, kNone},
    {0x65, Op("pcmpgtw", "PQ"), Op("pcmpgtw", "VHW"), kNone, kNone},
    {0x66, Op("pcmpgtd", "PQ"), Op("pcmpgtd", "VHW"), kNone, kNone},
    {0x67, Op("packuswb", "PQ"), Op("packuswb", "VHW"), kNone, kNone},
    {0x68, Op("punpckhbw", "PQ"), Op("punpckhbw", "VHW"), kNone, kNone},
    {0x69, Op("punpckhwd", "PQ"), Op("punpckhwd", "VHW"), kNone, kNone},
    {0x6A, Op("punpckhdq", "PQ"), Op("punpckhdq", "VHW"), kNone, kNone},
    {0x6B, Op("packssdw", "PQ"), Op("packssdw", "VHW"), kNone, kNone},
    {0x6C, kNone, Op("punpcklqdq", "VHW"), kNone, kNone},
    {0x6D, kNone, Op("punpckhqdq", "VHW"), kNone, kNone},
    {0x6E, Wide("movd", "movq", "PE"), Wide("movd", "movq", "vE"), kNone, kNone},
    {0x6F, Op("movq", "PQ"), Op("movdqa", "VW"), Op("movdqu", "VW"), kNone},
    {0x70, Op("pshufw", "PQI"), Op("pshufd", "VWI"), Op("pshufhw", "VWI"), Op("pshuflw", "VWI")},
    {0x71, {"", "NI", nullptr, kShiftGroup}, {"", "HUI", nullptr, kShiftGroup}, kNone, kNone},
    {0x72, {"", "NI", nullptr, kShiftGroup}, {"", "HUI", nullptr, kShiftGroup}, kNone, kNone},
    {0x73, {"", "NI", nullptr, kShiftGroup}, {"", "HUI", nullptr, kShiftGroup}, kNone, kNone},
    {0x74, Op("pcmpeqb", "PQ"), Op("pcmpeqb", "VHW"), kNone, kNone},
    {0x75, Op("pcmpeqw", "PQ"), Op("pcmpeqw", "VHW"), kNone, kNone},
    {0x76, Op("pcmpeqd", "PQ"), Op("pcmpeqd", "VHW"), kNone, kNone},
    {0x77, {"emms", "", "vzeroupper", kLongAlt}, kNone, kNone, kNone},
    {0x78, {"vmread", "EG", nullptr, kLegacyOnly}, kNone, kNone, kNone},
    {0x79, {"vmwrite", "GE", nullptr, kLegacyOnly}, kNone, kNone, kNone},
    {0x7C, kNone, Op("haddpd", "VHW"), kNone, Op("haddps", "VHW")},
    {0x7D, kNone, Op("hsubpd", "VHW"), kNone, Op("hsubps", "VHW")},
    {0x7E, Wide("movd", "movq", "EP"), Wide("movd", "movq", "Ev"), Op("movq", "vw"), kNone},
    {0x7F, Op("movq", "QP"), Op("movdqa", "WV"), Op("movdqu", "WV"), kNone},
    {0xAE, {"", "M", nullptr, kBitGroup}, kNone, kNone, kNone},  // VEX only: vldmxcsr, vstmxcsr
    {0xC2, {"cmp", "VHWI", "ps", kComparePredicate}, {"cmp", "VHWI", "pd", kComparePredicate},
     {"cmp", "vhwI", "ss", kComparePredicate}, {"cmp", "vhwI", "sd", kComparePredicate}},
    {0xC3, Op("movnti", "MG"), kNone, kNone, kNone},
    {0xC4, Op("pinsrw", "PEI"), Op("pinsrw", "vhEI"), kNone, kNone},
    {0xC5, Op("pextrw", "GNI"), Op("pextrw", "GwI"), kNone, kNone},
    {0xC6, Op("shufps", "VHWI"), Op("shufpd", "VHWI"), kNone, kNone},
    {0xD0, kNone, Op("addsubpd", "VHW"), kNone, Op("addsubps", "VHW")},
    {0xD1, Op("psrlw", "PQ"), Op("psrlw", "VHw"), kNone, kNone},
    {0xD2, Op("psrld", "PQ"), Op("psrld", "VHw"), kNone, kNone},
    {0xD3, Op("psrlq", "PQ"), Op("psrlq", "VHw"), kNone, kNone},
    {0xD4, Op("paddq", "PQ"), Op("paddq", "VHW"), kNone, kNone},
    {0xD5, Op("pmullw", "PQ"), Op("pmullw", "VHW"), kNone, kNone},
    {0xD6, kNone, Op("movq", "wv"), Op("movq2dq", "VN"), Op("movdq2q", "PU")},
    {0xD7, Op("pmovmskb", "GN"), Op("pmovmskb", "GU"), kNone, kNone},
    {0xD8, Op("psubusb", "PQ"), Op("psubusb", "VHW"), kNone, kNone},
    {0xD9, Op("psubusw", "PQ"), Op("psubusw", "VHW"), kNone, kNone},
    {0xDA, Op("pminub", "PQ"), Op("pminub", "VHW"), kNone, kNone},
    {0xDB, Op("pand", "PQ"), Op("pand", "VHW"), kNone, kNone},
    {0xDC, Op("paddusb", "PQ"), Op("paddusb", "VHW"), kNone, kNone},
    {0xDD, Op("paddusw", "PQ"), Op("paddusw", "VHW"), kNone, kNone},
    {0xDE, Op("pmaxub", "PQ"), Op("pmaxub", "VHW"), kNone, kNone},
    {0xDF, Op("pandn", "PQ"), Op("pandn", "VHW"), kNone, kNone},
    {0xE0, Op("pavgb", "PQ"), Op("pavgb", "VHW"), kNone, kNone},
    {0xE1, Op("psraw", "PQ"), Op("psraw", "VHw"), kNone, kNone},
    {0xE2, Op("psrad", "PQ"), Op("psrad", "VHw"), kNone, kNone},
    {0xE3, Op("pavgw", "PQ"), Op("pavgw", "VHW"), kNone, kNone},
    {0xE4, Op("pmulhuw", "PQ"), Op("pmulhuw", "VHW"), kNone, kNone},
    {0xE5, Op("pmulhw", "PQ"), Op("pmulhw", "VHW"), kNone, kNone},
    {0xE6, kNone, Op("cvttpd2dq", "VW"), Op("cvtdq2pd", "VW"), Op("cvtpd2dq", "VW")},
    {0xE7, Op("movntq", "MP"), Op("movntdq", "MV"), kNone, kNone},
    {0xE8, Op("psubsb", "PQ"), Op("psubsb", "VHW"), kNone, kNone},
    {0xE9, Op("psubsw", "PQ"), Op("psubsw", "VHW"), kNone, kNone},
    {0xEA, Op("pminsw", "PQ"), Op("pminsw", "VHW"), kNone, kNone},
    {0xEB, Op("por", "PQ"), Op("por", "VHW"), kNone, kNone},
    {0xEC, Op("paddsb", "PQ"), Op("paddsb", "VHW"), kNone, kNone},
    {0xED, Op("paddsw", "PQ"), Op("paddsw", "VHW"), kNone, kNone},
    {0xEE, Op("pmaxsw", "PQ"), Op("pmaxsw", "VHW"), kNone, kNone},
    {0xEF, Op("pxor", "PQ"), Op("pxor", "VHW"), kNone, kNone},
    {0xF0, kNone, kNone, kNone, Op("lddqu", "VM")},
    {0xF1, Op("psllw", "PQ"), Op("psllw", "VHw"), kNone, kNone},
    {0xF2, Op("pslld", "PQ"), Op("pslld", "VHw"), kNone, kNone},
    {0xF3, Op("psllq", "PQ"), Op("psllq", "VHw"), kNone, kNone},
    {0xF4, Op("pmuludq", "PQ"), Op("pmuludq", "VHW"), kNone, kNone},
    {0xF5, Op("pmaddwd", "PQ"), Op("pmaddwd", "VHW"), kNone, kNone},
    {0xF6, Op("psadbw", "PQ"), Op("psadbw", "VHW"), kNone, kNone},
    {0xF7, Op("maskmovq", "PN"), Op("maskmovdqu", "vw"), kNone, kNone},
    {0xF8, Op("psubb", "PQ"), Op("psubb", "VHW"), kNone, kNone},
    {0xF9, Op("psubw", "PQ"), Op("psubw", "VHW"), kNone, kNone},
    {0xFA, Op("psubd", "PQ"), Op("psubd", "VHW"), kNone, kNone},
    {0xFB, Op("psubq", "PQ"), Op("psubq", "VHW"), kNone, kNone},
    {0xFC, Op("paddb", "PQ"), Op("paddb", "VHW"), kNone, kNone},
    {0xFD, Op("paddw", "PQ"), Op("paddw", "VHW"), kNone, kNone},
    {0xFE, Op("paddd", "PQ"), Op("paddd", "VHW"), kNone, kNone},
};

// The 0F 38 map. Its rows of general-purpose instructions (movbe, crc32, the
// bit manipulation set) are here too, with E and G operands.
inline constexpr SimdRow kSimd38Rows[] = {
    {0x00, Op("pshufb", "PQ"), Op("pshufb", "VHW"), kNone, kNone},
    {0x01, Op("phaddw", "PQ"), Op("phaddw", "VHW"), kNone, kNone},
    {0x02, Op("phaddd", "PQ"), Op("phaddd", "VHW"), kNone, kNone},
    {0x03, Op("phaddsw", "PQ"), Op("phaddsw", "VHW"), kNone, kNone},
    {0x04, Op("pmaddubsw", "PQ"), Op("pmaddubsw", "VHW"), kNone, kNone},
    {0x05, Op("phsubw", "PQ"), Op("phsubw", "VHW"), kNone, kNone},
    {0x06, Op("phsubd", "PQ"), Op("phsubd", "VHW"), kNone, kNone},
    {0x07, Op("phsubsw", "PQ"), Op("phsubsw", "VHW"), kNone, kNone},
    {0x08, Op("psignb", "PQ"), Op("psignb", "VHW"), kNone, kNone},
    {0x09, Op("psignw", "PQ"), Op("psignw", "VHW"), kNone, kNone},
    {0x0A, Op("psignd", "PQ"), Op("psignd", "VHW"), kNone, kNone},
    {0x0B, Op("pmulhrsw", "PQ"), Op("pmulhrsw", "VHW"), kNone, kNone},
    {0x0C, kNone, Op("vpermilps", "VHW"), kNone, kNone},
    {0x0D, kNone, Op("vpermilpd", "VHW"), kNone, kNone},
    {0x0E, kNone, Op("vtestps", "VW"), kNone, kNone},
    {0x0F, kNone, Op("vtestpd", "VW"), kNone, kNone},
    {0x10, kNone, Op("pblendvb", "VW"), kNone, kNone},
    {0x13, kNone, Op("vcvtph2ps", "Vw"), kNone, kNone},
    {0x14, kNone, Op("blendvps", "VW"), kNone, kNone},
    {0x15, kNone, Op("blendvpd", "VW"), kNone, kNone},
    {0x16, kNone, Op("vpermps", "VHW"), kNone, kNone},
    {0x17, kNone, Op("ptest", "VW"), kNone, kNone},
    {0x18, kNone, Op("vbroadcastss", "Vw"), kNone, kNone},
    {0x19, kNone, Op("vbroadcastsd", "Vw"), kNone, kNone},
    {0x1A, kNone, Op("vbroadcastf128", "VM"), kNone, kNone},
    {0x1C, Op("pabsb", "PQ"), Op("pabsb", "VW"), kNone, kNone},
    {0x1D, Op("pabsw", "PQ"), Op("pabsw", "VW"), kNone, kNone},
    {0x1E, Op("pabsd", "PQ"), Op("pabsd", "VW"), kNone, kNone},
    {0x20, kNone, Op("pmovsxbw", "Vw"), kNone, kNone},
    {0x21, kNone, Op("pmovsxbd", "Vw"), kNone, kNone},
    {0x22, kNone, Op("pmovsxbq", "Vw"), kNone, kNone},
    {0x23, kNone, Op("pmovsxwd", "Vw"), kNone, kNone},
    {0x24, kNone, Op("pmovsxwq", "Vw"), kNone, kNone},
    {0x25, kNone, Op("pmovsxdq", "Vw"), kNone, kNone},
    {0x28, kNone, Op("pmuldq", "VHW"), kNone, kNone},
    {0x29, kNone, Op("pcmpeqq", "VHW"), kNone, kNone},
    {0x2A, kNone, Op("movntdqa", "VM"), kNone, kNone},
    {0x2B, kNone, Op("packusdw", "VHW"), kNone, kNone},
    {0x2C, kNone, Op("vmaskmovps", "VHM"), kNone, kNone},
    {0x2D, kNone, Op("vmaskmovpd", "VHM"), kNone, kNone},
    {0x2E, kNone, Op("vmaskmovps", "MHV"), kNone, kNone},
    {0x2F, kNone, Op("vmaskmovpd", "MHV"), kNone, kNone},
    {0x30, kNone, Op("pmovzxbw", "Vw"), kNone, kNone},
    {0x31, kNone, Op("pmovzxbd", "Vw"), kNone, kNone},
    {0x32, kNone, Op("pmovzxbq", "Vw"), kNone, kNone},
    {0x33, kNone, Op("pmovzxwd", "Vw"), kNone, kNone},
    {0x34, kNone, Op("pmovzxwq", "Vw"), kNone, kNone},
    {0x35, kNone, Op("pmovzxdq", "Vw"), kNone, kNone},
    {0x36, kNone, Op("vpermd", "VHW"), kNone, kNone},
    {0x37, kNone, Op("pcmpgtq", "VHW"), kNone, kNone},
    {0x38, kNone, Op("pminsb", "VHW"), kNone, kNone},
    {0x39, kNone, Op("pminsd", "VHW"), kNone, kNone},
    {0x3A, kNone, Op("pminuw", "VHW"), kNone, kNone},
    {0x3B, kNone, Op("pminud", "VHW"), kNone, kNone},
    {0x3C, kNone, Op("pmaxsb", "VHW"), kNone, kNone},
    {0x3D, kNone, Op("pmaxsd", "VHW"), kNone, kNone},
    {0x3E, kNone, Op("pmaxuw", "VHW"), kNone, kNone},
    {0x3F, kNone, Op("pmaxud", "VHW"), kNone, kNone},
    {0x40, kNone, Op("pmulld", "VHW"), kNone, kNone},
    {0x41, kNone, Op("phminposuw", "VW"), kNone, kNone},
    {0x45, kNone, Wide("vpsrlvd", "vpsrlvq", "VHW"), kNone, kNone},
    {0x46, kNone, Op("vpsravd", "VHW"), kNone, kNone},
    {0x47, kNone, Wide("vpsllvd", "vpsllvq", "VHW"), kNone, kNone},
    {0x58, kNone, Op("vpbroadcastd", "Vw"), kNone, kNone},
    {0x59, kNone, Op("vpbroadcastq", "Vw"), kNone, kNone},
    {0x5A, kNone, Op("vbroadcasti128", "VM"), kNone, kNone},
    {0x78, kNone, Op("vpbroadcastb", "Vw"), kNone, kNone},
    {0x79, kNone, Op("vpbroadcastw", "Vw"), kNone, kNone},
    {0x8C, kNone, Wide("vpmaskmovd", "vpmaskmovq", "VHM"), kNone, kNone},
    {0x8E, kNone, Wide("vpmaskmovd", "vpmaskmovq", "MHV"), kNone, kNone},
    {0x90, kNone, Wide("vpgatherdd", "vpgatherdq", "VMH"), kNone, kNone},
    {0x91, kNone, Wide("vpgatherqd", "vpgatherqq", "VMH"), kNone, kNone},
    {0x92, kNone, Wide("vgatherdps", "vgatherdpd", "VMH"), kNone, kNone},
    {0x93, kNone, Wide("vgatherqps", "vgatherqpd", "VMH"), kNone, kNone},
    {0x96, kNone, Wide("vfmaddsub132ps", "vfmaddsub132pd", "VHW"), kNone, kNone},
    {0x97, kNone, Wide("vfmsubadd132ps", "vfmsubadd132pd", "VHW"), kNone, kNone},
    {0x98, kNone, Wide("vfmadd132ps", "vfmadd132pd", "VHW"), kNone, kNone},
    {0x99, kNone, Wide("vfmadd132ss", "vfmadd132sd", "vhw"), kNone, kNone},
    {0x9A, kNone, Wide("vfmsub132ps", "vfmsub132pd", "VHW"), kNone, kNone},
    {0x9B, kNone, Wide("vfmsub132ss", "vfmsub132sd", "vhw"), kNone, kNone},
    {0x9C, kNone, Wide("vfnmadd132ps", "vfnmadd132pd", "VHW"), kNone, kNone},
    {0x9D, kNone, Wide("vfnmadd132ss", "vfnmadd132sd", "vhw"), kNone, kNone},
    {0x9E, kNone, Wide("vfnmsub132ps", "vfnmsub132pd", "VHW"), kNone, kNone},
    {0x9F, kNone, Wide("vfnmsub132ss", "vfnmsub132sd", "vhw"), kNone, kNone},
    {0xA6, kNone, Wide("vfmaddsub213ps", "vfmaddsub213pd", "VHW"), kNone, kNone},
    {0xA7, kNone, Wide("vfmsubadd213ps", "vfmsubadd213pd", "VHW"), kNone, kNone},
    {0xA8, kNone, Wide("vfmadd213ps", "vfmadd213pd", "VHW"), kNone, kNone},
    {0xA9, kNone, Wide("vfmadd213ss", "vfmadd213sd", "vhw"), kNone, kNone},
    {0xAA, kNone, Wide("vfmsub213ps", "vfmsub213pd", "VHW"), kNone, kNone},
    {0xAB, kNone, Wide("vfmsub213ss", "vfmsub213sd", "vhw"), kNone, kNone},
    {0xAC, kNone, Wide("vfnmadd213ps", "vfnmadd213pd", "VHW"), kNone, kNone},
    {0xAD, kNone, Wide("vfnmadd213ss", "vfnmadd213sd", "vhw"), kNone, kNone},
    {0xAE, kNone, Wide("vfnmsub213ps", "vfnmsub213pd", "VHW"), kNone, kNone},
    {0xAF, kNone, Wide("vfnmsub213ss", "vfnmsub213sd", "vhw"), kNone, kNone},
    {0xB6, kNone, Wide("vfmaddsub231ps", "vfmaddsub231pd", "VHW"), kNone, kNone},
    {0xB7, kNone, Wide("vfmsubadd231ps", "vfmsubadd231pd", "VHW"), kNone, kNone},
    {0xB8, kNone, Wide("vfmadd231ps", "vfmadd231pd", "VHW"), kNone, kNone},
    {0xB9, kNone, Wide("vfmadd231ss", "vfmadd231sd", "vhw"), kNone, kNone},
    {0xBA, kNone, Wide("vfmsub231ps", "vfmsub231pd", "VHW"), kNone, kNone},
    {0xBB, kNone, Wide("vfmsub231ss", "vfmsub231sd", "vhw"), kNone, kNone},
    {0xBC, kNone, Wide("vfnmadd231ps", "vfnmadd231pd", "VHW"), kNone, kNone},
    {0xBD, kNone, Wide("vfnmadd231ss", "vfnmadd231sd", "vhw"), kNone, kNone},
    {0xBE, kNone, Wide("vfnmsub231ps", "vfnmsub231pd", "VHW"), kNone, kNone},
    {0xBF, kNone, Wide("vfnmsub231ss", "vfnmsub231sd", "vhw"), kNone, kNone},
    {0xC8, Op("sha1nexte", "vw"), kNone, kNone, kNone},
    {0xC9, Op("sha1msg1", "vw"), kNone, kNone, kNone},
    {0xCA, Op("sha1msg2", "vw"), kNone, kNone, kNone},
    {0xCB, Op("sha256rnds2", "vw"), kNone, kNone, kNone},
    {0xCC, Op("sha256msg1", "vw"), kNone, kNone, kNone},
    {0xCD, Op("sha256msg2", "vw"), kNone, kNone, kNone},
    {0xDB, kNone, Op("aesimc", "VW"), kNone, kNone},
    {0xDC, kNone, Op("aesenc", "VHW"), kNone, kNone},
    {0xDD, kNone, Op("aesenclast", "VHW"), kNone, kNone},
    {0xDE, kNone, Op("aesdec", "VHW"), kNone, kNone},
    {0xDF, kNone, Op("aesdeclast", "VHW"), kNone, kNone},
    {0xF0, Op("movbe", "GE"), Op("movbe", "GE"), kNone, Op("crc32", "GE")},
    {0xF1, Op("movbe", "EG"), Op("movbe", "EG"), kNone, Op("crc32", "GE")},
    {0xF2, Plain("andn", "GBE"), kNone, kNone, kNone},
    {0xF3, {"", "BE", nullptr, kBitGroup}, kNone, kNone, kNone},
    {0xF5, Plain("bzhi", "GEB"), kNone, Plain("pext", "GBE"), Plain("pdep", "GBE")},
    {0xF6, kNone, Op("adcx", "GE"), Op("adox", "GE"), Plain("mulx", "GBE")},
    {0xF7, Plain("bextr", "GEB"), Plain("shlx", "GEB"), Plain("sarx", "GEB"), Plain("shrx", "GEB")},
};

// The 0F 3A map: every instruction has an 8-bit immediate.
inline constexpr SimdRow kSimd3ARows[] = {
    {0x00, kNone, Op("vpermq", "VWI"), kNone, kNone},
    {0x01, kNone, Op("vpermpd", "VWI"), kNone, kNone},
    {0x02, kNone, Op("vpblendd", "VHWI"), kNone, kNone},
    {0x04, kNone, Op("vpermilps", "VWI"), kNone, kNone},
    {0x05, kNone, Op("vpermilpd", "VWI"), kNone, kNone},
    {0x06, kNone, Op("vperm2f128", "VHWI"), kNone, kNone},
    {0x08, kNone, Op("roundps", "VWI"), kNone, kNone},
    {0x09, kNone, Op("roundpd", "VWI"), kNone, kNone},
    {0x0A, kNone, Op("roundss", "vhwI"), kNone, kNone},
    {0x0B, kNone, Op("roundsd", "vhwI"), kNone, kNone},
    {0x0C, kNone, Op("blendps", "VHWI"), kNone, kNone},
    {0x0D, kNone, Op("blendpd", "VHWI"), kNone, kNone},
    {0x0E, kNone, Op("pblendw", "VHWI"), kNone, kNone},
    {0x0F, Op("palignr", "PQI"), Op("palignr", "VHWI"), kNone, kNone},
    {0x14, kNone, Op("pextrb", "EvI"), kNone, kNone},
    {0x15, kNone, Op("pextrw", "EvI"), kNone, kNone},
    {0x16, kNone, Wide("pextrd", "pextrq", "EvI"), kNone, kNone},
    {0x17, kNone, Op("extractps", "EvI"), kNone, kNone},
    {0x18, kNone, Op("vinsertf128", "VHwI"), kNone, kNone},
    {0x19, kNone, Op("vextractf128", "wVI"), kNone, kNone},
    {0x1D, kNone, Op("vcvtps2ph", "wVI"), kNone, kNone},
    {0x20, kNone, Op("pinsrb", "vhEI"), kNone, kNone},
    {0x21, kNone, Op("insertps", "vhwI"), kNone, kNone},
    {0x22, kNone, Wide("pinsrd", "pinsrq", "vhEI"), kNone, kNone},
    {0x38, kNone, Op("vinserti128", "VHwI"), kNone, kNone},
    {0x39, kNone, Op("vextracti128", "wVI"), kNone, kNone},
    {0x40, kNone, Op("dpps", "VHWI"), kNone, kNone},
    {0x41, kNone, Op("dppd", "vhwI"), kNone, kNone},
    {0x42, kNone, Op("mpsadbw", "VHWI"), kNone, kNone},
    {0x44, kNone, {"pclmulqdq", "VHWI", nullptr, kClmulHalves}, kNone, kNone},
    {0x46, kNone, Op("vperm2i128", "VHWI"), kNone, kNone},
    {0x4A, kNone, Op("vblendvps", "VHWL"), kNone, kNone},
    {0x4B, kNone, Op("vblendvpd", "VHWL"), kNone, kNone},
    {0x4C, kNone, Op("vpblendvb", "VHWL"), kNone, kNone},
    // The four-operand multiply-add set of AMD processors.
    {0x5C, kNone, Op("vfmaddsubps", "VHWL"), kNone, kNone},
    {0x5D, kNone, Op("vfmaddsubpd", "VHWL"), kNone, kNone},
    {0x5E, kNone, Op("vfmsubaddps", "VHWL"), kNone, kNone},
    {0x5F, kNone, Op("vfmsubaddpd", "VHWL"), kNone, kNone},
    {0x60, kNone, Op("pcmpestrm", "vwI"), kNone, kNone},
    {0x61, kNone, Op("pcmpestri", "vwI"), kNone, kNone},
    {0x62, kNone, Op("pcmpistrm", "vwI"), kNone, kNone},
    {0x63, kNone, Op("pcmpistri", "vwI"), kNone, kNone},
    {0x68, kNone, Op("vfmaddps", "VHWL"), kNone, kNone},
    {0x69, kNone, Op("vfmaddpd", "VHWL"), kNone, kNone},
    {0x6A, kNone, Op("vfmaddss", "vhwL"), kNone, kNone},
    {0x6B, kNone, Op("vfmaddsd", "vhwL"), kNone, kNone},
    {0x6C, kNone, Op("vfmsubps", "VHWL"), kNone, kNone},
    {0x6D, kNone, Op("vfmsubpd", "VHWL"), kNone, kNone},
    {0x6E, kNone, Op("vfmsubss", "vhwL"), kNone, kNone},
    {0x6F, kNone, Op("vfmsubsd", "vhwL"), kNone, kNone},
    {0x78, kNone, Op("vfnmaddps", "VHWL"), kNone, kNone},
    {0x79, kNone, Op("vfnmaddpd", "VHWL"), kNone, kNone},
    {0x7A, kNone, Op("vfnmaddss", "vhwL"), kNone, kNone},
    {0x7B, kNone, Op("vfnmaddsd", "vhwL"), kNone, kNone},
    {0x7C, kNone, Op("vfnmsubps", "VHWL"), kNone, kNone},
    {0x7D, kNone, Op("vfnmsubpd", "VHWL"), kNone, kNone},
    {0x7E, kNone, Op("vfnmsubss", "vhwL"), kNone, kNone},
    {0x7F, kNone, Op("vfnmsubsd", "vhwL"), kNone, kNone},
    {0xCC, Op("sha1rnds4", "vwI"), kNone, kNone, kNone},
    {0xDF, kNone, Op("aeskeygenassist", "VWI"), kNone, kNone},
    {0xF0, kNone, kNone, kNone, Plain("rorx", "GEI")},
};

// Used by SimdForm, by every C5 prefix and by C4 with map number 1. SimdDecode compares the
// address of the map it was given with this object to recognise an undefined byte of the 0F map,
// for which it returns 1 without measuring a ModRM operand. The map must therefore be passed on by
// reference; a copy would fail that comparison.
inline constexpr SimdMap kSimdMap0F = ExpandSimdRows(kSimd0FRows);
// Used by ThreeByte38Form and by C4 with map number 2. Both pass immediate_map as false, so an
// opcode without an entry is measured through its ModRM operand and no further.
inline constexpr SimdMap kSimdMap38 = ExpandSimdRows(kSimd38Rows);
inline constexpr SimdMap kSimdMap3A = ExpandSimdRows(kSimd3ARows);

// The shift groups 0F 71, 72, 73 by ModRM reg: names without a prefix (mm
// registers) and with 66 (xmm); psrldq and pslldq exist only with 66.
inline constexpr std::array<std::array<const char*, 8>, 3> kShiftGroupNames{{
    /* 71 */ {nullptr, nullptr, "psrlw", nullptr, "psraw", nullptr, "psllw", nullptr},
    /* 72 */ {nullptr, nullptr, "psrld", nullptr, "psrad", nullptr, "pslld", nullptr},
    /* 73 */ {nullptr, nullptr, "psrlq", "psrldq", nullptr, nullptr, "psllq", "pslldq"},
}};

// The comparison predicates the immediate of cmpps (0F C2) names: 8 for the
// legacy forms, 32 under VEX.
inline constexpr std::array<const char*, 32> kComparePredicates{
    "eq",    "lt",    "le",    "unord",  "neq",    "nlt",    "nle",    "ord",
    "eq_uq", "nge",   "ngt",   "false",  "neq_oq", "ge",     "gt",     "true",
    "eq_os", "lt_oq", "le_oq", "unord_s", "neq_us", "nlt_uq", "nle_uq", "ord_s",
    "eq_us", "nge_uq", "ngt_uq", "false_os", "neq_os", "ge_oq", "gt_oq", "true_us",
};

// The halves pclmulqdq multiplies, by bits 0 and 4 of its immediate, named
// in its pseudo-instructions (pclmullqhqdq: low half of the first operand,
// high half of the second).
inline constexpr std::array<const char*, 4> kClmulNames{"pclmullqlqdq", "pclmulhqlqdq", "pclmullqhqdq", "pclmulhqhqdq"};

}  // namespace vorn::disasm

// The decoder's opcode maps: for every first opcode byte (OpcodeMap) and every
// byte after 0F (OpcodeMap0F) a mnemonic selector and an operand form.
//
// A mnemonic selector is one of
//     9..220    a name of MnemonicTable
//     300..314  an operand-size pair: SizePairTable[selector - 300], first name
//               under operand size 16, second under 32
//     400..409  a group: the name is GroupTable[selector - 400][reg of the
//               next byte]
//     500       jcxz under address size 16, jecxz under 32, jrcxz under 64
//     1000..    a name of the later instruction sets (later_mnemonics.h)
// The operand form is the routine that reads the ModRM, SIB, displacement and
// immediate bytes and writes the operands; its number is part of the map.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "disasm/later_mnemonics.h"
#include "disasm/mnemonic_table.h"

namespace vorn::disasm {

// Operand forms. "w" is bit 0 and "d" bit 1 of the (last) opcode byte; acc is
// al/ax/eax by w and the operand size.
enum OperandForm : uint8_t {
  kShiftImm8 = 0,            // C0 C1           r/m,imm8
  kRmReg = 1,                // 00-3B 84-8B     r/m,reg (d=0) or reg,r/m (d=1)
  kAccImm = 2,               // 04 05 ... A9    acc,imm of 1/2/4 bytes
  kSegRegInOpcode = 3,       // 06 07 0E 16 ... es/cs/ss/ds from opcode bits 4-3
  kNoOperands = 4,           //                 nothing, length 1
  kRegInOpcode = 5,          // 40-5F           r16/r32 from opcode bits 2-0
  kShortBranch = 6,          // 70-7F E0-E3 EB  rel8 target
  kArithImm = 7,             // 80-83           r/m,imm (full width for 81 only)
  kMovSegReg = 8,            // 8C 8E           r/m,sreg or sreg,r/m
  kRm = 9,                   // 8F FE ...       size letter, r/m
  kRegMem = 10,              // 62 8D C4 C5 ... reg,r/m
  kFarPointer = 11,          // 9A EA           seg:offset
  kAccDirect = 12,           // A0-A3           acc,[moffs] or [moffs],acc
  kAccDx = 13,               // EC-EF           acc,dx or dx,acc
  kMovRegImm = 14,           // B0-BF           reg,imm
  kImmWord = 15,             // 68 C2 CA        imm16 (imm32 for 68 under 32)
  kRmImm = 16,               // C6 C7, F6/F7 /0 r/m,imm (full width when w=1)
  kImmByteHex = 17,          // 6A CD D4 D5     two digits of imm8
  kShiftOneCl = 18,          // D0-D3           r/m,1 or r/m,cl
  kNoOperandsLength2 = 19,   // (no opcode)     nothing, length 2
  kEscape = 20,              // D8-DF           nothing; ModRM counted
  kPortImm = 21,             // E4-E7           acc,port or port,acc
  kNearBranch = 22,          // E8 E9 0F 80-8F  rel16/rel32 target
  kUnaryGroup = 23,          // F6 F7 FE        form 16 for F6/F7 /0 /1, else form 9
  kEnterFrame = 24,          // C8              imm16,imm8
  kXchgAcc = 25,             // 91-97           reg,acc
  kRepeatPrefix = 26,        // F2 F3           repne/repe, string op as operand
  kImulImm = 27,             // 69 6B           reg,r/m,imm
  kTwoByte = 28,             // 0F              second map
  kMovSpecial = 29,          // 0F 20-26        r32,crN/drN/trN or the reverse
  kPushPopFsGs = 30,         // 0F A0 A1 A8 A9  fs or gs
  kBitOp = 31,               // 0F A3 AB ...    r/m,reg (d=1) or reg,r/m (d=0)
  kBitOpImm = 32,            // 0F BA           r/m,imm8 with w taken as 1
  kSystemRm = 33,            // 0F 00 0F 01     r/m16
  kRegRmSystem = 34,         // 0F 02 0F 03     reg,r/m
  kMovExtend = 35,           // 0F B6 B7 BE BF  reg,b/w r/m
  kSetByte = 36,             // 0F 90-9F        r/m8
  kDoubleShift = 37,         // 0F A4 A5 AC AD  r/m,reg,imm8 or r/m,reg,cl
  kArplRm16 = 38,            // 63              r/m16,r16
  kIndirectGroup = 39,       // FF              size letter, r/m; far pointers for /3 /5
  kSignedImm8 = 40,          // 6A              imm8 taken as signed
  kRexPrefix = 41,           // 40-4F (64-bit)  REX: register bits and 64-bit operands
  kMovsxdForm = 42,          // 63 (64-bit)     reg,r/m32
  kStackReg = 43,            // 50-5F (64-bit)  r64 (r16 under 66) from opcode bits 2-0
  kSimd = 44,                // 0F 10-17 ...    the SIMD map (simd_map.h)
  kThreeByte38 = 45,         // 0F 38           the 0F 38 map
  kThreeByte3A = 46,         // 0F 3A           the 0F 3A map
  kVexPrefix = 47,           // C4 C5           VEX (64-bit, or a register ModRM)
  kEvexPrefix = 48,          // 62 (64-bit)     EVEX: measured, "???  "
  kSystem0F01 = 49,          // 0F 01           group 5, and the instructions of mod 3
  kGroupAEForm = 50,         // 0F AE           state saving, fences and clflush
  kGroupC7Form = 51,         // 0F C7           cmpxchg8b/16b, rdrand, rdseed
  kBitScan = 52,             // 0F B8 BC BD     popcnt, tzcnt, lzcnt after F3
  kHintNop = 53,             // 0F 1E           endbr64/endbr32 after F3, else nop
  kNopOrPause = 54,          // 90 (64-bit)     nop, pause after F3, xchg r8 with REX.B
  kBswapReg = 55,            // 0F C8-CF        r32/r64 from opcode bits 2-0
  kSysretForm = 56,          // 0F 07 (64-bit)  sysretd, sysretq with REX.W
  kPrefetchGroup = 57,       // 0F 0D 0F 18     memory; a register makes it a hint nop
  kSegmentPrefix = 64,       // 26 2E 36 3E 64 65
  kOperandSizePrefix = 66,   // 66
  kAddressSizePrefix = 67,   // 67
};

// Mnemonic selectors 400..409: groups chosen by the reg field of ModRM.
enum GroupSelector : uint16_t {
  kGroupIncDecCallJmpPush = 400,  // FF
  kGroupArith = 401,              // 80-83
  kGroupUnary = 402,              // F6 F7
  kGroupShift = 403,              // C0 C1 D0-D3
  kGroupSystem0F00 = 404,         // 0F 00
  kGroupSystem0F01 = 405,         // 0F 01
  kGroupBitTest = 406,            // 0F BA
  kGroupIncDecByte = 407,         // FE
  kGroupMovImm = 408,             // C6 C7
  kGroupPopRm = 409,              // 8F
  kGroupPrefetch = 410,           // 0F 18
  kGroupPrefetchW = 411,          // 0F 0D
};
inline constexpr uint16_t kFirstGroup = kGroupIncDecCallJmpPush;
inline constexpr int kGroupCount = 12;

// Mnemonic selectors 300..314: names chosen by the operand size.
enum SizePairSelector : uint16_t {
  kPairCwd = 300,    // cwd   cdq
  kPairCbw = 301,    // cbw   cwde
  kPairCmps = 302,   // cmpsw cmpsd
  kPairLods = 303,   // lodsw lodsd
  kPairMovs = 304,   // movsw movsd
  kPairPopf = 305,   // popf  popfd
  kPairPushf = 306,  // pushf pushfd
  kPairScas = 307,   // scasw scasd
  kPairStos = 308,   // stosw stosd
  kPairUnused = 309,
  kPairIns = 310,    // insw  insd
  kPairOuts = 311,   // outsw outsd
  kPairPopa = 312,   // popa  popad
  kPairPusha = 313,  // pusha pushad
  kPairIret = 314,   // iret  iretd
};
inline constexpr uint16_t kFirstSizePair = kPairCwd;
inline constexpr int kSizePairCount = 15;

// Mnemonic selector 500: chosen by the address size.
inline constexpr uint16_t kAddressPairJcxz = 500;

// Members the processor does not define are "???  "; they keep the operands
// and length of the group. F6/F7 /1 is test, as the processor runs it.
//                        reg = 0     1         2         3         4         5         6         7
inline constexpr std::array<std::array<uint16_t, 8>, kGroupCount> GroupTable{{
    /* FF     */ {kInc,     kDec,     kCall,    kCall,    kJmp,     kJmp,     kPush,    kUnknown},
    /* 80-83  */ {kAdd,     kOr,      kAdc,     kSbb,     kAnd,     kSub,     kXor,     kCmp},
    /* F6 F7  */ {kTest,    kTest,    kNot,     kNeg,     kMul,     kImul,    kDiv,     kIdiv},
    /* shifts */ {kRol,     kRor,     kRcl,     kRcr,     kShl,     kShr,     kUnknown, kSar},
    /* 0F 00  */ {kSldt,    kStr,     kLldt,    kLtr,     kVerr,    kVerw,    kUnknown, kUnknown},
    /* 0F 01  */ {kSgdt,    kSidt,    kLgdt,    kLidt,    kSmsw,    kUnknown, kLmsw,    kUnknown},
    /* 0F BA  */ {kUnknown, kUnknown, kUnknown, kUnknown, kBt,      kBts,     kBtr,     kBtc},
    /* FE     */ {kInc,     kDec,     kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown},
    /* C6 C7  */ {kMov,     kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown},
    /* 8F     */ {kPop,     kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown},
    /* 0F 18  */ {kPrefetchnta, kPrefetcht0, kPrefetcht1, kPrefetcht2, kNopLong, kNopLong, kNopLong, kNopLong},
    /* 0F 0D  */ {kPrefetch, kPrefetchw, kPrefetchwt1, kPrefetch, kPrefetch, kPrefetch, kPrefetch, kPrefetch},
}};

// The third name is that of operand size 64 (REX.W in 64-bit code).
//                                        operand size 16  32  64
inline constexpr std::array<std::array<uint16_t, 3>, kSizePairCount> SizePairTable{{
    /* 300 */ {kCwd, kCdq, kCqo},
    /* 301 */ {kCbw, kCwde, kCdqe},
    /* 302 */ {kCmpsw, kCmpsd, kCmpsq},
    /* 303 */ {kLodsw, kLodsd, kLodsq},
    /* 304 */ {kMovsw, kMovsd, kMovsq},
    /* 305 */ {kPopf, kPopfd, kPopf},
    /* 306 */ {kPushf, kPushfd, kPushf},
    /* 307 */ {kScasw, kScasd, kScasq},
    /* 308 */ {kStosw, kStosd, kStosq},
    /* 309 */ {kUnknown, kUnknown, kUnknown},
    /* 310 */ {kInsw, kInsd, kInsd},
    /* 311 */ {kOutsw, kOutsd, kOutsd},
    /* 312 */ {kPopa, kPopad, kPopad},
    /* 313 */ {kPusha, kPushad, kPushad},
    /* 314 */ {kIret, kIretd, kIretq},
}};

struct OpcodeEntry {
  uint16_t mnemonic;  // selector as described at the top of this file
  OperandForm form;
};
using OpcodeMapTable = std::array<OpcodeEntry, 256>;

// One row of a map as written below: opcodes first..last share the entry.
struct OpcodeRange {
  uint8_t first;
  uint8_t last;
  uint16_t mnemonic;
  OperandForm form;
};

// Expands the rows into a 256-entry map. The rows must cover 00..FF in order
// without gaps or overlaps; anything else fails to compile.
template <std::size_t N>
consteval OpcodeMapTable ExpandOpcodeRows(const OpcodeRange (&rows)[N]) {
  OpcodeMapTable map{};
  int next = 0;
  for (const OpcodeRange& row : rows) {
    if (row.first != next || row.last < row.first) throw "opcode rows out of order";
    for (int opcode = row.first; opcode <= row.last; ++opcode) {
      map[static_cast<std::size_t>(opcode)] = {row.mnemonic, row.form};
    }
    next = row.last + 1;
  }
  if (next != 256) throw "opcode rows do not reach FF";
  return map;
}

// The one-byte map.
//  first last  mnemonic selector       operand form
inline constexpr OpcodeRange kOneByteRows[] = {
    {0x00, 0x03, kAdd,                    kRmReg},
    {0x04, 0x05, kAdd,                    kAccImm},
    {0x06, 0x06, kPush,                   kSegRegInOpcode},
    {0x07, 0x07, kPop,                    kSegRegInOpcode},
    {0x08, 0x0B, kOr,                     kRmReg},
    {0x0C, 0x0D, kOr,                     kAccImm},
    {0x0E, 0x0E, kPush,                   kSegRegInOpcode},
    {0x0F, 0x0F, kUnknown,                kTwoByte},
    {0x10, 0x13, kAdc,                    kRmReg},
    {0x14, 0x15, kAdc,                    kAccImm},
    {0x16, 0x16, kPush,                   kSegRegInOpcode},
    {0x17, 0x17, kPop,                    kSegRegInOpcode},
    {0x18, 0x1B, kSbb,                    kRmReg},
    {0x1C, 0x1D, kSbb,                    kAccImm},
    {0x1E, 0x1E, kPush,                   kSegRegInOpcode},
    {0x1F, 0x1F, kPop,                    kSegRegInOpcode},
    {0x20, 0x23, kAnd,                    kRmReg},
    {0x24, 0x25, kAnd,                    kAccImm},
    {0x26, 0x26, kEsPrefix,               kSegmentPrefix},
    {0x27, 0x27, kDaa,                    kNoOperands},
    {0x28, 0x2B, kSub,                    kRmReg},
    {0x2C, 0x2D, kSub,                    kAccImm},
    {0x2E, 0x2E, kCsPrefix,               kSegmentPrefix},
    {0x2F, 0x2F, kDas,                    kNoOperands},
    {0x30, 0x33, kXor,                    kRmReg},
    {0x34, 0x35, kXor,                    kAccImm},
    {0x36, 0x36, kSsPrefix,               kSegmentPrefix},
    {0x37, 0x37, kAaa,                    kNoOperands},
    {0x38, 0x3B, kCmp,                    kRmReg},
    {0x3C, 0x3D, kCmp,                    kAccImm},
    {0x3E, 0x3E, kDsPrefix,               kSegmentPrefix},
    {0x3F, 0x3F, kAas,                    kNoOperands},
    {0x40, 0x47, kInc,                    kRegInOpcode},
    {0x48, 0x4F, kDec,                    kRegInOpcode},
    {0x50, 0x57, kPush,                   kRegInOpcode},
    {0x58, 0x5F, kPop,                    kRegInOpcode},
    {0x60, 0x60, kPairPusha,              kNoOperands},
    {0x61, 0x61, kPairPopa,               kNoOperands},
    {0x62, 0x62, kBound,                  kRegMem},
    {0x63, 0x63, kArpl,                   kArplRm16},
    {0x64, 0x64, kFsPrefix,               kSegmentPrefix},
    {0x65, 0x65, kGsPrefix,               kSegmentPrefix},
    {0x66, 0x66, kUnknown,                kOperandSizePrefix},
    {0x67, 0x67, kUnknown,                kAddressSizePrefix},
    {0x68, 0x68, kPush,                   kImmWord},
    {0x69, 0x69, kImul,                   kImulImm},
    {0x6A, 0x6A, kPush,                   kSignedImm8},
    {0x6B, 0x6B, kImul,                   kImulImm},
    {0x6C, 0x6C, kInsb,                   kNoOperands},
    {0x6D, 0x6D, kPairIns,                kNoOperands},
    {0x6E, 0x6E, kOutsb,                  kNoOperands},
    {0x6F, 0x6F, kPairOuts,               kNoOperands},
    {0x70, 0x70, kJo,                     kShortBranch},
    {0x71, 0x71, kJno,                    kShortBranch},
    {0x72, 0x72, kJb,                     kShortBranch},
    {0x73, 0x73, kJae,                    kShortBranch},
    {0x74, 0x74, kJe,                     kShortBranch},
    {0x75, 0x75, kJne,                    kShortBranch},
    {0x76, 0x76, kJbe,                    kShortBranch},
    {0x77, 0x77, kJa,                     kShortBranch},
    {0x78, 0x78, kJs,                     kShortBranch},
    {0x79, 0x79, kJns,                    kShortBranch},
    {0x7A, 0x7A, kJp,                     kShortBranch},
    {0x7B, 0x7B, kJnp,                    kShortBranch},
    {0x7C, 0x7C, kJl,                     kShortBranch},
    {0x7D, 0x7D, kJge,                    kShortBranch},
    {0x7E, 0x7E, kJle,                    kShortBranch},
    {0x7F, 0x7F, kJg,                     kShortBranch},
    {0x80, 0x83, kGroupArith,             kArithImm},        // 82 reads like 80
    {0x84, 0x85, kTest,                   kRmReg},
    {0x86, 0x87, kXchg,                   kRmReg},
    {0x88, 0x8B, kMov,                    kRmReg},
    {0x8C, 0x8C, kMov,                    kMovSegReg},
    {0x8D, 0x8D, kLea,                    kRegMem},
    {0x8E, 0x8E, kMov,                    kMovSegReg},
    {0x8F, 0x8F, kGroupPopRm,             kRm},
    {0x90, 0x90, kNop,                    kNoOperands},
    {0x91, 0x97, kXchg,                   kXchgAcc},
    {0x98, 0x98, kPairCbw,                kNoOperands},
    {0x99, 0x99, kPairCwd,                kNoOperands},
    {0x9A, 0x9A, kCall,                   kFarPointer},
    {0x9B, 0x9B, kWait,                   kNoOperands},
    {0x9C, 0x9C, kPairPushf,              kNoOperands},
    {0x9D, 0x9D, kPairPopf,               kNoOperands},
    {0x9E, 0x9E, kSahf,                   kNoOperands},
    {0x9F, 0x9F, kLahf,                   kNoOperands},
    {0xA0, 0xA3, kMov,                    kAccDirect},
    {0xA4, 0xA4, kMovsb,                  kNoOperands},
    {0xA5, 0xA5, kPairMovs,               kNoOperands},
    {0xA6, 0xA6, kCmpsb,                  kNoOperands},
    {0xA7, 0xA7, kPairCmps,               kNoOperands},
    {0xA8, 0xA9, kTest,                   kAccImm},
    {0xAA, 0xAA, kStosb,                  kNoOperands},
    {0xAB, 0xAB, kPairStos,               kNoOperands},
    {0xAC, 0xAC, kLodsb,                  kNoOperands},
    {0xAD, 0xAD, kPairLods,               kNoOperands},
    {0xAE, 0xAE, kScasb,                  kNoOperands},
    {0xAF, 0xAF, kPairScas,               kNoOperands},
    {0xB0, 0xBF, kMov,                    kMovRegImm},
    {0xC0, 0xC1, kGroupShift,             kShiftImm8},
    {0xC2, 0xC2, kRetn,                   kImmWord},
    {0xC3, 0xC3, kRetn,                   kNoOperands},
    {0xC4, 0xC4, kLes,                    kVexPrefix},       // VEX in 32-bit code before mod 3
    {0xC5, 0xC5, kLds,                    kVexPrefix},
    {0xC6, 0xC7, kGroupMovImm,            kRmImm},
    {0xC8, 0xC8, kEnter,                  kEnterFrame},
    {0xC9, 0xC9, kLeave,                  kNoOperands},
    {0xCA, 0xCA, kRetf,                   kImmWord},
    {0xCB, 0xCB, kRetf,                   kNoOperands},
    {0xCC, 0xCC, kInt3,                   kNoOperands},
    {0xCD, 0xCD, kInt,                    kImmByteHex},
    {0xCE, 0xCE, kInto,                   kNoOperands},
    {0xCF, 0xCF, kPairIret,               kNoOperands},
    {0xD0, 0xD3, kGroupShift,             kShiftOneCl},
    {0xD4, 0xD4, kAam,                    kImmByteHex},
    {0xD5, 0xD5, kAad,                    kImmByteHex},
    {0xD6, 0xD6, kSetalc,                 kNoOperands},
    {0xD7, 0xD7, kXlat,                   kNoOperands},
    {0xD8, 0xDF, kEsc,                    kEscape},
    {0xE0, 0xE0, kLoopne,                 kShortBranch},
    {0xE1, 0xE1, kLoope,                  kShortBranch},
    {0xE2, 0xE2, kLoop,                   kShortBranch},
    {0xE3, 0xE3, kAddressPairJcxz,        kShortBranch},
    {0xE4, 0xE5, kIn,                     kPortImm},
    {0xE6, 0xE7, kOut,                    kPortImm},
    {0xE8, 0xE8, kCall,                   kNearBranch},
    {0xE9, 0xE9, kJmp,                    kNearBranch},
    {0xEA, 0xEA, kJmp,                    kFarPointer},
    {0xEB, 0xEB, kJmps,                   kShortBranch},
    {0xEC, 0xED, kIn,                     kAccDx},
    {0xEE, 0xEF, kOut,                    kAccDx},
    {0xF0, 0xF0, kLock,                   kNoOperands},
    {0xF1, 0xF1, kInt1,                   kNoOperands},      // undefined on the 80386
    {0xF2, 0xF2, kRepne,                  kRepeatPrefix},
    {0xF3, 0xF3, kRepe,                   kRepeatPrefix},
    {0xF4, 0xF4, kHlt,                    kNoOperands},
    {0xF5, 0xF5, kCmc,                    kNoOperands},
    {0xF6, 0xF7, kGroupUnary,             kUnaryGroup},
    {0xF8, 0xF8, kClc,                    kNoOperands},
    {0xF9, 0xF9, kStc,                    kNoOperands},
    {0xFA, 0xFA, kCli,                    kNoOperands},
    {0xFB, 0xFB, kSti,                    kNoOperands},
    {0xFC, 0xFC, kCld,                    kNoOperands},
    {0xFD, 0xFD, kStd,                    kNoOperands},
    {0xFE, 0xFE, kGroupIncDecByte,        kUnaryGroup},
    {0xFF, 0xFF, kGroupIncDecCallJmpPush, kIndirectGroup},
};

// The two-byte map, indexed by the byte after 0F. Undefined bytes are "???  "
// without operands: with the 0F they are 2 bytes long. The SIMD rows lead to
// the map of simd_map.h, where the prefix before 0F selects the instruction.
//  first last  mnemonic selector       operand form
inline constexpr OpcodeRange kTwoByteRows[] = {
    {0x00, 0x00, kGroupSystem0F00,        kSystemRm},
    {0x01, 0x01, kGroupSystem0F01,        kSystem0F01},
    {0x02, 0x02, kLar,                    kRegRmSystem},
    {0x03, 0x03, kLsl,                    kRegRmSystem},
    {0x04, 0x04, kUnknown,                kNoOperands},
    {0x05, 0x05, kLoadall286,             kNoOperands},
    {0x06, 0x06, kClts,                   kNoOperands},
    {0x07, 0x07, kLoadall386,             kNoOperands},
    {0x08, 0x08, kInvd,                   kNoOperands},
    {0x09, 0x09, kWbinvd,                 kNoOperands},
    {0x0A, 0x0A, kUnknown,                kNoOperands},
    {0x0B, 0x0B, kUd2,                    kNoOperands},
    {0x0C, 0x0C, kUnknown,                kNoOperands},
    {0x0D, 0x0D, kGroupPrefetchW,         kPrefetchGroup},
    {0x0E, 0x0F, kUnknown,                kNoOperands},
    {0x10, 0x17, kUnknown,                kSimd},
    {0x18, 0x18, kGroupPrefetch,          kPrefetchGroup},
    {0x19, 0x1D, kNopLong,                kRm},              // hint nops
    {0x1E, 0x1E, kNopLong,                kHintNop},
    {0x1F, 0x1F, kNopLong,                kRm},
    {0x20, 0x24, kMov,                    kMovSpecial},      // cr, dr, cr, dr, tr
    {0x25, 0x25, kUnknown,                kNoOperands},
    {0x26, 0x26, kMov,                    kMovSpecial},      // tr
    {0x27, 0x27, kUnknown,                kNoOperands},
    {0x28, 0x2F, kUnknown,                kSimd},
    {0x30, 0x30, kWrmsr,                  kNoOperands},
    {0x31, 0x31, kRdtsc,                  kNoOperands},
    {0x32, 0x32, kRdmsr,                  kNoOperands},
    {0x33, 0x33, kRdpmc,                  kNoOperands},
    {0x34, 0x34, kSysenter,               kNoOperands},
    {0x35, 0x35, kSysexit,                kNoOperands},
    {0x36, 0x37, kUnknown,                kNoOperands},
    {0x38, 0x38, kUnknown,                kThreeByte38},
    {0x39, 0x39, kUnknown,                kNoOperands},
    {0x3A, 0x3A, kUnknown,                kThreeByte3A},
    {0x3B, 0x3F, kUnknown,                kNoOperands},
    {0x40, 0x40, kCmovo,                  kRegMem},
    {0x41, 0x41, kCmovno,                 kRegMem},
    {0x42, 0x42, kCmovb,                  kRegMem},
    {0x43, 0x43, kCmovae,                 kRegMem},
    {0x44, 0x44, kCmove,                  kRegMem},
    {0x45, 0x45, kCmovne,                 kRegMem},
    {0x46, 0x46, kCmovbe,                 kRegMem},
    {0x47, 0x47, kCmova,                  kRegMem},
    {0x48, 0x48, kCmovs,                  kRegMem},
    {0x49, 0x49, kCmovns,                 kRegMem},
    {0x4A, 0x4A, kCmovp,                  kRegMem},
    {0x4B, 0x4B, kCmovnp,                 kRegMem},
    {0x4C, 0x4C, kCmovl,                  kRegMem},
    {0x4D, 0x4D, kCmovge,                 kRegMem},
    {0x4E, 0x4E, kCmovle,                 kRegMem},
    {0x4F, 0x4F, kCmovg,                  kRegMem},
    {0x50, 0x7F, kUnknown,                kSimd},
    {0x80, 0x80, kJo,                     kNearBranch},
    {0x81, 0x81, kJno,                    kNearBranch},
    {0x82, 0x82, kJb,                     kNearBranch},
    {0x83, 0x83, kJae,                    kNearBranch},
    {0x84, 0x84, kJe,                     kNearBranch},
    {0x85, 0x85, kJne,                    kNearBranch},
    {0x86, 0x86, kJbe,                    kNearBranch},
    {0x87, 0x87, kJa,                     kNearBranch},
    {0x88, 0x88, kJs,                     kNearBranch},
    {0x89, 0x89, kJns,                    kNearBranch},
    {0x8A, 0x8A, kJp,                     kNearBranch},
    {0x8B, 0x8B, kJnp,                    kNearBranch},
    {0x8C, 0x8C, kJl,                     kNearBranch},
    {0x8D, 0x8D, kJge,                    kNearBranch},
    {0x8E, 0x8E, kJle,                    kNearBranch},
    {0x8F, 0x8F, kJg,                     kNearBranch},
    {0x90, 0x90, kSeto,                   kSetByte},
    {0x91, 0x91, kSetno,                  kSetByte},
    {0x92, 0x92, kSetb,                   kSetByte},
    {0x93, 0x93, kSetae,                  kSetByte},
    {0x94, 0x94, kSete,                   kSetByte},
    {0x95, 0x95, kSetne,                  kSetByte},
    {0x96, 0x96, kSetbe,                  kSetByte},
    {0x97, 0x97, kSeta,                   kSetByte},
    {0x98, 0x98, kSets,                   kSetByte},
    {0x99, 0x99, kSetns,                  kSetByte},
    {0x9A, 0x9A, kSetp,                   kSetByte},
    {0x9B, 0x9B, kSetnp,                  kSetByte},
    {0x9C, 0x9C, kSetl,                   kSetByte},
    {0x9D, 0x9D, kSetge,                  kSetByte},
    {0x9E, 0x9E, kSetle,                  kSetByte},
    {0x9F, 0x9F, kSetg,                   kSetByte},
    {0xA0, 0xA0, kPush,                   kPushPopFsGs},
    {0xA1, 0xA1, kPop,                    kPushPopFsGs},
    {0xA2, 0xA2, kCpuid,                  kNoOperands},
    {0xA3, 0xA3, kBt,                     kBitOp},
    {0xA4, 0xA5, kShld,                   kDoubleShift},
    {0xA6, 0xA7, kUnknown,                kNoOperands},
    {0xA8, 0xA8, kPush,                   kPushPopFsGs},
    {0xA9, 0xA9, kPop,                    kPushPopFsGs},
    {0xAA, 0xAA, kRsm,                    kNoOperands},
    {0xAB, 0xAB, kBts,                    kBitOp},
    {0xAC, 0xAD, kShrd,                   kDoubleShift},
    {0xAE, 0xAE, kUnknown,                kGroupAEForm},
    {0xAF, 0xAF, kImul,                   kRmReg},
    {0xB0, 0xB1, kCmpxchg,                kRmReg},
    {0xB2, 0xB2, kLss,                    kRegMem},
    {0xB3, 0xB3, kBtr,                    kBitOp},
    {0xB4, 0xB4, kLfs,                    kRegMem},
    {0xB5, 0xB5, kLgs,                    kRegMem},
    {0xB6, 0xB7, kMovzx,                  kMovExtend},
    {0xB8, 0xB8, kUnknown,                kBitScan},         // popcnt after F3
    {0xB9, 0xB9, kUd1,                    kRegMem},
    {0xBA, 0xBA, kGroupBitTest,           kBitOpImm},
    {0xBB, 0xBB, kBtc,                    kBitOp},
    {0xBC, 0xBC, kBsf,                    kBitScan},         // tzcnt after F3
    {0xBD, 0xBD, kBsr,                    kBitScan},         // lzcnt after F3
    {0xBE, 0xBF, kMovsx,                  kMovExtend},
    {0xC0, 0xC1, kXadd,                   kRmReg},
    {0xC2, 0xC6, kUnknown,                kSimd},
    {0xC7, 0xC7, kUnknown,                kGroupC7Form},
    {0xC8, 0xCF, kBswap,                  kBswapReg},
    {0xD0, 0xFE, kUnknown,                kSimd},
    {0xFF, 0xFF, kUd0,                    kRegMem},
};

// A row that replaces one opcode of a map in 64-bit code.
struct OpcodeOverride {
  uint8_t opcode;
  uint16_t mnemonic;
  OperandForm form;
};

template <std::size_t N>
consteval OpcodeMapTable OverrideOpcodes(OpcodeMapTable map, const OpcodeOverride (&rows)[N]) {
  int previous = -1;
  for (const OpcodeOverride& row : rows) {
    if (row.opcode <= previous) throw "override rows out of order";
    map[row.opcode] = {row.mnemonic, row.form};
    previous = row.opcode;
  }
  return map;
}

// The one-byte map of 64-bit code: what differs from that of 16/32-bit code.
// The opcodes the processor refuses in long mode are one byte of "???  ".
//  opcode mnemonic selector       operand form
inline constexpr OpcodeOverride kLongModeOneByteRows[] = {
    {0x06, kUnknown,                kNoOperands},      // push es
    {0x07, kUnknown,                kNoOperands},      // pop es
    {0x0E, kUnknown,                kNoOperands},      // push cs
    {0x16, kUnknown,                kNoOperands},      // push ss
    {0x17, kUnknown,                kNoOperands},      // pop ss
    {0x1E, kUnknown,                kNoOperands},      // push ds
    {0x1F, kUnknown,                kNoOperands},      // pop ds
    {0x27, kUnknown,                kNoOperands},      // daa
    {0x2F, kUnknown,                kNoOperands},      // das
    {0x37, kUnknown,                kNoOperands},      // aaa
    {0x3F, kUnknown,                kNoOperands},      // aas
    {0x40, kUnknown,                kRexPrefix},
    {0x41, kUnknown,                kRexPrefix},
    {0x42, kUnknown,                kRexPrefix},
    {0x43, kUnknown,                kRexPrefix},
    {0x44, kUnknown,                kRexPrefix},
    {0x45, kUnknown,                kRexPrefix},
    {0x46, kUnknown,                kRexPrefix},
    {0x47, kUnknown,                kRexPrefix},
    {0x48, kUnknown,                kRexPrefix},
    {0x49, kUnknown,                kRexPrefix},
    {0x4A, kUnknown,                kRexPrefix},
    {0x4B, kUnknown,                kRexPrefix},
    {0x4C, kUnknown,                kRexPrefix},
    {0x4D, kUnknown,                kRexPrefix},
    {0x4E, kUnknown,                kRexPrefix},
    {0x4F, kUnknown,                kRexPrefix},
    {0x50, kPush,                   kStackReg},
    {0x51, kPush,                   kStackReg},
    {0x52, kPush,                   kStackReg},
    {0x53, kPush,                   kStackReg},
    {0x54, kPush,                   kStackReg},
    {0x55, kPush,                   kStackReg},
    {0x56, kPush,                   kStackReg},
    {0x57, kPush,                   kStackReg},
    {0x58, kPop,                    kStackReg},
    {0x59, kPop,                    kStackReg},
    {0x5A, kPop,                    kStackReg},
    {0x5B, kPop,                    kStackReg},
    {0x5C, kPop,                    kStackReg},
    {0x5D, kPop,                    kStackReg},
    {0x5E, kPop,                    kStackReg},
    {0x5F, kPop,                    kStackReg},
    {0x60, kUnknown,                kNoOperands},      // pusha
    {0x61, kUnknown,                kNoOperands},      // popa
    {0x62, kUnknown,                kEvexPrefix},      // bound
    {0x63, kMovsxd,                 kMovsxdForm},          // arpl
    {0x82, kUnknown,                kNoOperands},
    {0x90, kNop,                    kNopOrPause},
    {0x9A, kUnknown,                kNoOperands},      // far call
    {0x9C, kPushf,                  kNoOperands},      // 64-bit without a prefix
    {0x9D, kPopf,                   kNoOperands},
    {0xC4, kUnknown,                kVexPrefix},       // les
    {0xC5, kUnknown,                kVexPrefix},       // lds
    {0xCE, kUnknown,                kNoOperands},      // into
    {0xD4, kUnknown,                kNoOperands},      // aam
    {0xD5, kUnknown,                kNoOperands},      // aad
    {0xD6, kUnknown,                kNoOperands},      // setalc
    {0xEA, kUnknown,                kNoOperands},      // far jmp
};

// The two-byte map of 64-bit code: 0F 05 and 0F 07 are syscall and sysret.
inline constexpr OpcodeOverride kLongModeTwoByteRows[] = {
    {0x05, kSyscall,                kNoOperands},
    {0x07, kSysretd,                kSysretForm},
};

inline constexpr OpcodeMapTable OpcodeMap = ExpandOpcodeRows(kOneByteRows);
inline constexpr OpcodeMapTable OpcodeMap0F = ExpandOpcodeRows(kTwoByteRows);
inline constexpr OpcodeMapTable OpcodeMap64 = OverrideOpcodes(OpcodeMap, kLongModeOneByteRows);
inline constexpr OpcodeMapTable OpcodeMap0F64 = OverrideOpcodes(OpcodeMap0F, kLongModeTwoByteRows);

// Every selector of both maps names something: a mnemonic below the empty
// last entry, a group, a size pair or the address-size pair.
consteval bool AllSelectorsValid() {
  for (const OpcodeMapTable& map : {OpcodeMap, OpcodeMap0F, OpcodeMap64, OpcodeMap0F64}) {
    for (const OpcodeEntry& entry : map) {
      const uint16_t s = entry.mnemonic;
      const bool valid = (s >= kFirstMnemonic && s < kLastMnemonic) || (s >= kFirstLater && s < kEndOfLater) ||
                         (s >= kFirstGroup && s < kFirstGroup + kGroupCount) ||
                         (s >= kFirstSizePair && s < kFirstSizePair + kSizePairCount && s != kPairUnused) ||
                         s == kAddressPairJcxz;
      if (!valid) return false;
    }
  }
  return true;
}
static_assert(AllSelectorsValid());

}  // namespace vorn::disasm

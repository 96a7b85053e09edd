// The assembler's view of the decoder's mnemonic names: for every name an
// encoder class (which operand forms it takes and how they are written) and
// the class's parameter (an opcode, a ModRM reg digit or a selector).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "disasm/mnemonic_table.h"

namespace vorn::assembler {

enum EncoderClass : uint8_t {
  kClassIllegal = 0,       // "???", esc, repe, repne: never assembled
  kClassUnary = 1,         // div idiv mul neg not: F6+w /digit
  kClassArith = 2,         // add or adc sbb and sub xor cmp: parameter is the digit
  kClassString = 3,        // movsb ... outsd: parameter is the opcode, 0x10 marks dword
  kClassShift = 4,         // rol ... sar: parameter is the digit
  kClassRelativeJump = 5,  // jcc, loops, jcxz, jecxz (00), jmps: parameter is the opcode
  kClassOneByte = 6,       // no operands, the parameter is the byte
  kClassAsciiAdjust = 7,   // aad aam
  kClassCallJmp = 8,       // call (02) jmp (04): parameter is the near FF digit
  kClassIncDec = 9,        // inc (40) dec (48)
  kClassInOut = 10,        // in (E4) out (E6)
  kClassTest = 11,
  kClassInt = 12,
  kClassDwordOnly = 13,    // iretd cdq cwde popfd pushfd popad pushad
  kClassLoadPointer = 14,  // lds lea les lss lfs lgs: parameter is the opcode
  kClassMov = 15,
  kClassWordOnly = 16,  // cbw cwd iret popf pushf popa pusha
  kClassPushPop = 17,   // push (06) pop (07)
  kClassXchg = 18,
  kClassRet = 19,      // ret retn (C2) retf (CA)
  kClassUnknown = 20,  // the empty end name: what no name matches
  kClassArpl = 21,
  kClassBound = 22,
  kClassBitScan = 23,   // bsf bsr lar lsl: parameter is the 0F opcode
  kClassBitTest = 24,   // bt bts btr btc: parameter is the 0F BA digit
  kClassSystem0F = 25,  // clts loadall286 loadall386: 0F and the parameter
  kClassEnter = 26,
  kClassDescriptorTable = 27,  // sgdt sidt lgdt lidt: 0F 01 /digit
  kClassSystemRm = 28,         // sldt ... lmsw: high digit 0F 00 or 0F 01, low digit /digit
  kClassMovExtend = 29,        // movsx movzx: parameter is the 0F opcode for a byte source
  kClassSetByte = 30,          // setcc: parameter is the 0F opcode
  kClassImul = 31,
  kClassDoubleShift = 32,  // shld shrd: parameter is the 0F opcode with a count byte
  // The names after the 80386 and those of 64-bit code (later_descriptors.h):
  kClassQwordOnly = 33,        // cdqe cqo iretq: REX.W and the parameter, 64-bit code only
  kClassStringQword = 34,      // movsq ... scasq: REX.W and the parameter, 64-bit code only
  kClassMovsxd = 35,           // movsxd reg,r/m32: 63 /r
  kClassMovabs = 36,           // mov with a 64-bit immediate or address
  kClassFixed = 37,            // no operands: the parameter selects the bytes
  kClassF3RegRm = 38,          // popcnt lzcnt tzcnt: F3 0F parameter /r
  kClassMovbe = 39,            // movbe: 0F 38 F0 / F1
  kClassExchangeAdd = 40,      // cmpxchg (B0) xadd (C0): 0F parameter+w r/m,reg
  kClassBswap = 41,            // 0F C8+r
  kClassOperandGroup = 42,     // one memory or register operand: the parameter selects the form
  kClassBitManipulation = 43,  // andn bzhi shlx ... (VEX): the parameter selects the form
};
inline constexpr int kEncoderClassCount = 44;

struct Descriptor {
  disasm::Mnemonic index;  // the row's MnemonicTable index
  EncoderClass encoder;
  uint8_t parameter;
};

// One row per MnemonicTable name, in its order (index 9 first).
inline constexpr std::array<Descriptor, disasm::kMnemonicCount> kDescriptorTable = {{
    // clang-format off
    // index                  class                  parameter  // index name
    {disasm::kUnknown,          kClassIllegal,         0x00},  // 9 "???  "
    {disasm::kAaa,              kClassOneByte,         0x37},  // 10 "aaa"
    {disasm::kAad,              kClassAsciiAdjust,     0xD5},  // 11 "aad"
    {disasm::kAam,              kClassAsciiAdjust,     0xD4},  // 12 "aam"
    {disasm::kAas,              kClassOneByte,         0x3F},  // 13 "aas"
    {disasm::kAdc,              kClassArith,           0x02},  // 14 "adc"
    {disasm::kAdd,              kClassArith,           0x00},  // 15 "add"
    {disasm::kAnd,              kClassArith,           0x04},  // 16 "and"
    {disasm::kCall,             kClassCallJmp,         0x02},  // 17 "call"
    {disasm::kCbw,              kClassWordOnly,        0x98},  // 18 "cbw"
    {disasm::kClc,              kClassOneByte,         0xF8},  // 19 "clc"
    {disasm::kCld,              kClassOneByte,         0xFC},  // 20 "cld"
    {disasm::kCli,              kClassOneByte,         0xFA},  // 21 "cli"
    {disasm::kCmc,              kClassOneByte,         0xF5},  // 22 "cmc"
    {disasm::kCmp,              kClassArith,           0x07},  // 23 "cmp"
    {disasm::kCmpsb,            kClassString,          0xA6},  // 24 "cmpsb"
    {disasm::kCmpsw,            kClassString,          0xA7},  // 25 "cmpsw"
    {disasm::kCwd,              kClassWordOnly,        0x99},  // 26 "cwd"
    {disasm::kDaa,              kClassOneByte,         0x27},  // 27 "daa"
    {disasm::kDas,              kClassOneByte,         0x2F},  // 28 "das"
    {disasm::kDec,              kClassIncDec,          0x48},  // 29 "dec"
    {disasm::kDiv,              kClassUnary,           0x01},  // 30 "div"
    {disasm::kEsc,              kClassIllegal,         0x00},  // 31 "esc"
    {disasm::kHlt,              kClassOneByte,         0xF4},  // 32 "hlt"
    {disasm::kIdiv,             kClassUnary,           0x02},  // 33 "idiv"
    {disasm::kImul,             kClassImul,            0x03},  // 34 "imul"
    {disasm::kIn,               kClassInOut,           0xE4},  // 35 "in"
    {disasm::kInc,              kClassIncDec,          0x40},  // 36 "inc"
    {disasm::kInt,              kClassInt,             0x00},  // 37 "int"
    {disasm::kInto,             kClassOneByte,         0xCE},  // 38 "into"
    {disasm::kIret,             kClassWordOnly,        0xCF},  // 39 "iret"
    {disasm::kJa,               kClassRelativeJump,    0x77},  // 40 "ja"
    {disasm::kJae,              kClassRelativeJump,    0x73},  // 41 "jae"
    {disasm::kJb,               kClassRelativeJump,    0x72},  // 42 "jb"
    {disasm::kJbe,              kClassRelativeJump,    0x76},  // 43 "jbe"
    {disasm::kJcxz,             kClassRelativeJump,    0xE3},  // 44 "jcxz"
    {disasm::kJe,               kClassRelativeJump,    0x74},  // 45 "je"
    {disasm::kJg,               kClassRelativeJump,    0x7F},  // 46 "jg"
    {disasm::kJge,              kClassRelativeJump,    0x7D},  // 47 "jge"
    {disasm::kJl,               kClassRelativeJump,    0x7C},  // 48 "jl"
    {disasm::kJle,              kClassRelativeJump,    0x7E},  // 49 "jle"
    {disasm::kJmp,              kClassCallJmp,         0x04},  // 50 "jmp"
    {disasm::kJne,              kClassRelativeJump,    0x75},  // 51 "jne"
    {disasm::kJno,              kClassRelativeJump,    0x71},  // 52 "jno"
    {disasm::kJnp,              kClassRelativeJump,    0x7B},  // 53 "jnp"
    {disasm::kJns,              kClassRelativeJump,    0x79},  // 54 "jns"
    {disasm::kJo,               kClassRelativeJump,    0x70},  // 55 "jo"
    {disasm::kJp,               kClassRelativeJump,    0x7A},  // 56 "jp"
    {disasm::kJs,               kClassRelativeJump,    0x78},  // 57 "js"
    {disasm::kLahf,             kClassOneByte,         0x9F},  // 58 "lahf"
    {disasm::kLds,              kClassLoadPointer,     0xC5},  // 59 "lds"
    {disasm::kLea,              kClassLoadPointer,     0x8D},  // 60 "lea"
    {disasm::kLes,              kClassLoadPointer,     0xC4},  // 61 "les"
    {disasm::kLock,             kClassOneByte,         0xF0},  // 62 "lock"
    {disasm::kLodsb,            kClassString,          0xAC},  // 63 "lodsb"
    {disasm::kLodsw,            kClassString,          0xAD},  // 64 "lodsw"
    {disasm::kLoop,             kClassRelativeJump,    0xE2},  // 65 "loop"
    {disasm::kLoope,            kClassRelativeJump,    0xE1},  // 66 "loope"
    {disasm::kLoopne,           kClassRelativeJump,    0xE0},  // 67 "loopne"
    {disasm::kMov,              kClassMov,             0x00},  // 68 "mov"
    {disasm::kMovsb,            kClassString,          0xA4},  // 69 "movsb"
    {disasm::kMovsw,            kClassString,          0xA5},  // 70 "movsw"
    {disasm::kMul,              kClassUnary,           0x04},  // 71 "mul"
    {disasm::kNeg,              kClassUnary,           0x05},  // 72 "neg"
    {disasm::kNop,              kClassOneByte,         0x90},  // 73 "nop"
    {disasm::kNot,              kClassUnary,           0x09},  // 74 "not"
    {disasm::kOr,               kClassArith,           0x01},  // 75 "or"
    {disasm::kOut,              kClassInOut,           0xE6},  // 76 "out"
    {disasm::kPop,              kClassPushPop,         0x07},  // 77 "pop"
    {disasm::kPopf,             kClassWordOnly,        0x9D},  // 78 "popf"
    {disasm::kPush,             kClassPushPop,         0x06},  // 79 "push"
    {disasm::kPushf,            kClassWordOnly,        0x9C},  // 80 "pushf"
    {disasm::kRcl,              kClassShift,           0x02},  // 81 "rcl"
    {disasm::kRcr,              kClassShift,           0x03},  // 82 "rcr"
    {disasm::kRepe,             kClassIllegal,         0x00},  // 83 "repe"
    {disasm::kRepne,            kClassIllegal,         0x00},  // 84 "repne"
    {disasm::kRetn,             kClassRet,             0xC2},  // 85 "retn"
    {disasm::kRol,              kClassShift,           0x00},  // 86 "rol"
    {disasm::kRor,              kClassShift,           0x01},  // 87 "ror"
    {disasm::kSahf,             kClassOneByte,         0x9E},  // 88 "sahf"
    {disasm::kShl,              kClassShift,           0x04},  // 89 "shl"
    {disasm::kSar,              kClassShift,           0x07},  // 90 "sar"
    {disasm::kSbb,              kClassArith,           0x03},  // 91 "sbb"
    {disasm::kScasb,            kClassString,          0xAE},  // 92 "scasb"
    {disasm::kScasw,            kClassString,          0xAF},  // 93 "scasw"
    {disasm::kShr,              kClassShift,           0x05},  // 94 "shr"
    {disasm::kStc,              kClassOneByte,         0xF9},  // 95 "stc"
    {disasm::kStd,              kClassOneByte,         0xFD},  // 96 "std"
    {disasm::kSti,              kClassOneByte,         0xFB},  // 97 "sti"
    {disasm::kStosb,            kClassString,          0xAA},  // 98 "stosb"
    {disasm::kStosw,            kClassString,          0xAB},  // 99 "stosw"
    {disasm::kSub,              kClassArith,           0x05},  // 100 "sub"
    {disasm::kTest,             kClassTest,            0x00},  // 101 "test"
    {disasm::kWait,             kClassOneByte,         0x9B},  // 102 "wait"
    {disasm::kXchg,             kClassXchg,            0x00},  // 103 "xchg"
    {disasm::kXlat,             kClassOneByte,         0xD7},  // 104 "xlat"
    {disasm::kXor,              kClassArith,           0x06},  // 105 "xor"
    {disasm::kEsPrefix,         kClassOneByte,         0x26},  // 106 "es:"
    {disasm::kDsPrefix,         kClassOneByte,         0x3E},  // 107 "ds:"
    {disasm::kSsPrefix,         kClassOneByte,         0x36},  // 108 "ss:"
    {disasm::kCsPrefix,         kClassOneByte,         0x2E},  // 109 "cs:"
    {disasm::kRetf,             kClassRet,             0xCA},  // 110 "retf"
    {disasm::kIretd,            kClassDwordOnly,       0xCF},  // 111 "iretd"
    {disasm::kCdq,              kClassDwordOnly,       0x99},  // 112 "cdq"
    {disasm::kCwde,             kClassDwordOnly,       0x98},  // 113 "cwde"
    {disasm::kCmpsd,            kClassString,          0xB7},  // 114 "cmpsd"
    {disasm::kJecxz,            kClassRelativeJump,    0x00},  // 115 "jecxz"
    {disasm::kLodsd,            kClassString,          0xBD},  // 116 "lodsd"
    {disasm::kMovsd,            kClassString,          0xB5},  // 117 "movsd"
    {disasm::kPopfd,            kClassDwordOnly,       0x9D},  // 118 "popfd"
    {disasm::kPushfd,           kClassDwordOnly,       0x9C},  // 119 "pushfd"
    {disasm::kScasd,            kClassString,          0xBF},  // 120 "scasd"
    {disasm::kStosd,            kClassString,          0xBB},  // 121 "stosd"
    {disasm::kArpl,             kClassArpl,            0x63},  // 122 "arpl"
    {disasm::kBound,            kClassBound,           0x62},  // 123 "bound"
    {disasm::kEnter,            kClassEnter,           0xC8},  // 124 "enter"
    {disasm::kInsb,             kClassString,          0x6C},  // 125 "insb"
    {disasm::kInsw,             kClassString,          0x6D},  // 126 "insw"
    {disasm::kInsd,             kClassString,          0x7D},  // 127 "insd"
    {disasm::kLeave,            kClassOneByte,         0xC9},  // 128 "leave"
    {disasm::kPopa,             kClassWordOnly,        0x61},  // 129 "popa"
    {disasm::kPopad,            kClassDwordOnly,       0x61},  // 130 "popad"
    {disasm::kPusha,            kClassWordOnly,        0x60},  // 131 "pusha"
    {disasm::kPushad,           kClassDwordOnly,       0x60},  // 132 "pushad"
    {disasm::kFsPrefix,         kClassOneByte,         0x64},  // 133 "fs:"
    {disasm::kGsPrefix,         kClassOneByte,         0x65},  // 134 "gs:"
    {disasm::kOutsb,            kClassString,          0x6E},  // 135 "outsb"
    {disasm::kOutsw,            kClassString,          0x6F},  // 136 "outsw"
    {disasm::kOutsd,            kClassString,          0x7F},  // 137 "outsd"
    {disasm::kBsf,              kClassBitScan,         0xBC},  // 138 "bsf"
    {disasm::kBsr,              kClassBitScan,         0xBD},  // 139 "bsr"
    {disasm::kBt,               kClassBitTest,         0x04},  // 140 "bt"
    {disasm::kBtc,              kClassBitTest,         0x07},  // 141 "btc"
    {disasm::kBtr,              kClassBitTest,         0x06},  // 142 "btr"
    {disasm::kBts,              kClassBitTest,         0x05},  // 143 "bts"
    {disasm::kClts,             kClassSystem0F,        0x06},  // 144 "clts"
    {disasm::kLar,              kClassBitScan,         0x02},  // 145 "lar"
    {disasm::kLgdt,             kClassDescriptorTable, 0x02},  // 146 "lgdt"
    {disasm::kLidt,             kClassDescriptorTable, 0x03},  // 147 "lidt"
    {disasm::kLss,              kClassLoadPointer,     0xB2},  // 148 "lss"
    {disasm::kLfs,              kClassLoadPointer,     0xB4},  // 149 "lfs"
    {disasm::kLgs,              kClassLoadPointer,     0xB5},  // 150 "lgs"
    {disasm::kLldt,             kClassSystemRm,        0x02},  // 151 "lldt"
    {disasm::kLmsw,             kClassSystemRm,        0x16},  // 152 "lmsw"
    {disasm::kLsl,              kClassBitScan,         0x03},  // 153 "lsl"
    {disasm::kLtr,              kClassSystemRm,        0x03},  // 154 "ltr"
    {disasm::kMovsx,            kClassMovExtend,       0xBE},  // 155 "movsx"
    {disasm::kMovzx,            kClassMovExtend,       0xB6},  // 156 "movzx"
    {disasm::kSeta,             kClassSetByte,         0x97},  // 157 "seta"
    {disasm::kSetae,            kClassSetByte,         0x93},  // 158 "setae"
    {disasm::kSetb,             kClassSetByte,         0x92},  // 159 "setb"
    {disasm::kSetbe,            kClassSetByte,         0x96},  // 160 "setbe"
    {disasm::kSete,             kClassSetByte,         0x94},  // 161 "sete"
    {disasm::kSetg,             kClassSetByte,         0x9F},  // 162 "setg"
    {disasm::kSetge,            kClassSetByte,         0x9D},  // 163 "setge"
    {disasm::kSetl,             kClassSetByte,         0x9C},  // 164 "setl"
    {disasm::kSetle,            kClassSetByte,         0x9E},  // 165 "setle"
    {disasm::kSetne,            kClassSetByte,         0x95},  // 166 "setne"
    {disasm::kSetno,            kClassSetByte,         0x91},  // 167 "setno"
    {disasm::kSetnp,            kClassSetByte,         0x9B},  // 168 "setnp"
    {disasm::kSetns,            kClassSetByte,         0x99},  // 169 "setns"
    {disasm::kSeto,             kClassSetByte,         0x90},  // 170 "seto"
    {disasm::kSetp,             kClassSetByte,         0x9A},  // 171 "setp"
    {disasm::kSets,             kClassSetByte,         0x98},  // 172 "sets"
    {disasm::kSgdt,             kClassDescriptorTable, 0x00},  // 173 "sgdt"
    {disasm::kSidt,             kClassDescriptorTable, 0x01},  // 174 "sidt"
    {disasm::kShld,             kClassDoubleShift,     0xA4},  // 175 "shld"
    {disasm::kShrd,             kClassDoubleShift,     0xAC},  // 176 "shrd"
    {disasm::kSldt,             kClassSystemRm,        0x00},  // 177 "sldt"
    {disasm::kSmsw,             kClassSystemRm,        0x14},  // 178 "smsw"
    {disasm::kStr,              kClassSystemRm,        0x01},  // 179 "str"
    {disasm::kVerr,             kClassSystemRm,        0x04},  // 180 "verr"
    {disasm::kVerw,             kClassSystemRm,        0x05},  // 181 "verw"
    {disasm::kLoadall286,       kClassSystem0F,        0x05},  // 182 "loadall286"
    {disasm::kInt3,             kClassInt,             0x00},  // 183 "int 3"
    {disasm::kJz,               kClassRelativeJump,    0x74},  // 184 "jz"
    {disasm::kJna,              kClassRelativeJump,    0x76},  // 185 "jna"
    {disasm::kJnae,             kClassRelativeJump,    0x72},  // 186 "jnae"
    {disasm::kJnb,              kClassRelativeJump,    0x73},  // 187 "jnb"
    {disasm::kJnbe,             kClassRelativeJump,    0x77},  // 188 "jnbe"
    {disasm::kJnc,              kClassRelativeJump,    0x73},  // 189 "jnc"
    {disasm::kJng,              kClassRelativeJump,    0x7E},  // 190 "jng"
    {disasm::kJnge,             kClassRelativeJump,    0x7C},  // 191 "jnge"
    {disasm::kJnl,              kClassRelativeJump,    0x7D},  // 192 "jnl"
    {disasm::kJnle,             kClassRelativeJump,    0x7F},  // 193 "jnle"
    {disasm::kJnz,              kClassRelativeJump,    0x75},  // 194 "jnz"
    {disasm::kJpe,              kClassRelativeJump,    0x7A},  // 195 "jpe"
    {disasm::kJpo,              kClassRelativeJump,    0x7B},  // 196 "jpo"
    {disasm::kJzAlternative,    kClassRelativeJump,    0x74},  // 197 "jz"
    {disasm::kJc,               kClassRelativeJump,    0x72},  // 198 "jc"
    {disasm::kSal,              kClassShift,           0x04},  // 199 "sal"
    {disasm::kLoopz,            kClassRelativeJump,    0xE1},  // 200 "loopz"
    {disasm::kLoopnz,           kClassRelativeJump,    0xE0},  // 201 "loopnz"
    {disasm::kRet,              kClassRet,             0xC2},  // 202 "ret"
    {disasm::kSetc,             kClassSetByte,         0x92},  // 203 "setc"
    {disasm::kSetna,            kClassSetByte,         0x96},  // 204 "setna"
    {disasm::kSetnae,           kClassSetByte,         0x92},  // 205 "setnae"
    {disasm::kSetnb,            kClassSetByte,         0x93},  // 206 "setnb"
    {disasm::kSetnbe,           kClassSetByte,         0x97},  // 207 "setnbe"
    {disasm::kSetnc,            kClassSetByte,         0x93},  // 208 "setnc"
    {disasm::kSetng,            kClassSetByte,         0x9E},  // 209 "setng"
    {disasm::kSetnge,           kClassSetByte,         0x9C},  // 210 "setnge"
    {disasm::kSetnl,            kClassSetByte,         0x9D},  // 211 "setnl"
    {disasm::kSetnle,           kClassSetByte,         0x9F},  // 212 "setnle"
    {disasm::kSetnz,            kClassSetByte,         0x95},  // 213 "setnz"
    {disasm::kSetpe,            kClassSetByte,         0x9A},  // 214 "setpe"
    {disasm::kSetpo,            kClassSetByte,         0x9B},  // 215 "setpo"
    {disasm::kSetz,             kClassSetByte,         0x94},  // 216 "setz"
    {disasm::kLoadall386,       kClassSystem0F,        0x07},  // 217 "loadall386"
    {disasm::kSetalc,           kClassOneByte,         0xD6},  // 218 "setalc"
    {disasm::kJmps,             kClassRelativeJump,    0xEB},  // 219 "jmps"
    {disasm::kEndOfTable,       kClassUnknown,         0x00},  // 220 ""
    // clang-format on
}};

consteval bool DescriptorsMatchIndices() {
  for (int i = 0; i < disasm::kMnemonicCount; ++i) {
    if (kDescriptorTable[static_cast<std::size_t>(i)].index != disasm::kFirstMnemonic + i) return false;
  }
  return true;
}
static_assert(DescriptorsMatchIndices());

// The names by first letter, each bucket in table order, so that a lookup
// compares only names that can match and still finds the first equal one.
struct NameBuckets {
  std::array<uint16_t, disasm::kMnemonicCount> order{};  // mnemonic indices
  std::array<uint16_t, 129> start{};                     // bucket c is order[start[c] .. start[c + 1])
};

constexpr NameBuckets BuildNameBuckets() {
  NameBuckets buckets;
  std::size_t next = 0;
  for (int c = 0; c < 128; ++c) {
    buckets.start[static_cast<std::size_t>(c)] = static_cast<uint16_t>(next);
    for (int index = disasm::kFirstMnemonic; index < disasm::kLastMnemonic; ++index) {
      if ((static_cast<unsigned char>(disasm::MnemonicTable[index][0]) & 0x7F) == c) {
        buckets.order[next++] = static_cast<uint16_t>(index);
      }
    }
  }
  buckets.start[128] = static_cast<uint16_t>(next);
  return buckets;
}
inline constexpr NameBuckets kNameBuckets = BuildNameBuckets();

// The descriptor of the first name equal to word; the end name's (class 20)
// when none is.
constexpr const Descriptor& FindDescriptor(std::string_view word) {
  int found = disasm::kLastMnemonic;
  const auto first = word.empty() ? 0u : static_cast<unsigned char>(word[0]);
  if (first != 0 && first < 128) {
    for (std::size_t i = kNameBuckets.start[first]; i < kNameBuckets.start[first + 1]; ++i) {
      if (word == disasm::MnemonicTable[kNameBuckets.order[i]]) {
        found = kNameBuckets.order[i];
        break;
      }
    }
  }
  return kDescriptorTable[static_cast<std::size_t>(found - disasm::kFirstMnemonic)];
}

// The buckets find what a search of the whole table finds (checked by a test:
// at compile time it takes more steps than clang allows).
constexpr bool BucketsAgreeWithTheTable() {
  for (int index = disasm::kFirstMnemonic; index < disasm::kLastMnemonic; ++index) {
    const std::string_view name = disasm::MnemonicTable[index];
    const int first = disasm::FindMnemonic(name);
    if (&FindDescriptor(name) != &kDescriptorTable[static_cast<std::size_t>(first - disasm::kFirstMnemonic)]) {
      return false;
    }
  }
  return &FindDescriptor("") == &kDescriptorTable.back() && &FindDescriptor("mov ") == &kDescriptorTable.back();
}
}  // namespace vorn::assembler

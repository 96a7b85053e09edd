// The assembler's names beyond the decoder's first table: the instructions
// that came after the 80386 and those of 64-bit code, each with its encoder
// class and parameter. A name of the first table is found there first.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "asm/descriptor_table.h"

namespace vorn::assembler {

// Where an instruction exists.
enum CodeSizes : uint8_t {
  kAnyCode = 0,
  kLongOnly = 1,    // only in 64-bit code
  kLegacyOnly = 2,  // only in 16- and 32-bit code
};

// The bytes of an instruction without operands (class 37).
struct FixedBytes {
  std::array<uint8_t, 4> bytes;
  uint8_t length;
  CodeSizes sizes;
};

//                                bytes                   length  where
inline constexpr FixedBytes kFixedBytes[] = {
    // clang-format off
    /*  0 cpuid    */ {{0x0F, 0xA2},             2, kAnyCode},
    /*  1 rdtsc    */ {{0x0F, 0x31},             2, kAnyCode},
    /*  2 rdtscp   */ {{0x0F, 0x01, 0xF9},       3, kAnyCode},
    /*  3 ud2      */ {{0x0F, 0x0B},             2, kAnyCode},
    /*  4 endbr64  */ {{0xF3, 0x0F, 0x1E, 0xFA}, 4, kAnyCode},
    /*  5 endbr32  */ {{0xF3, 0x0F, 0x1E, 0xFB}, 4, kAnyCode},
    /*  6 syscall  */ {{0x0F, 0x05},             2, kLongOnly},
    /*  7 sysretd  */ {{0x0F, 0x07},             2, kLongOnly},
    /*  8 sysretq  */ {{0x48, 0x0F, 0x07},       3, kLongOnly},
    /*  9 swapgs   */ {{0x0F, 0x01, 0xF8},       3, kLongOnly},
    /* 10 rdmsr    */ {{0x0F, 0x32},             2, kAnyCode},
    /* 11 wrmsr    */ {{0x0F, 0x30},             2, kAnyCode},
    /* 12 rdpmc    */ {{0x0F, 0x33},             2, kAnyCode},
    /* 13 pause    */ {{0xF3, 0x90},             2, kAnyCode},
    /* 14 lfence   */ {{0x0F, 0xAE, 0xE8},       3, kAnyCode},
    /* 15 mfence   */ {{0x0F, 0xAE, 0xF0},       3, kAnyCode},
    /* 16 sfence   */ {{0x0F, 0xAE, 0xF8},       3, kAnyCode},
    /* 17 sysenter */ {{0x0F, 0x34},             2, kAnyCode},
    /* 18 sysexit  */ {{0x0F, 0x35},             2, kAnyCode},
    /* 19 invd     */ {{0x0F, 0x08},             2, kAnyCode},
    /* 20 wbinvd   */ {{0x0F, 0x09},             2, kAnyCode},
    /* 21 rsm      */ {{0x0F, 0xAA},             2, kAnyCode},
    /* 22 xgetbv   */ {{0x0F, 0x01, 0xD0},       3, kAnyCode},
    /* 23 xsetbv   */ {{0x0F, 0x01, 0xD1},       3, kAnyCode},
    /* 24 monitor  */ {{0x0F, 0x01, 0xC8},       3, kAnyCode},
    /* 25 mwait    */ {{0x0F, 0x01, 0xC9},       3, kAnyCode},
    /* 26 clac     */ {{0x0F, 0x01, 0xCA},       3, kAnyCode},
    /* 27 stac     */ {{0x0F, 0x01, 0xCB},       3, kAnyCode},
    /* 28 xend     */ {{0x0F, 0x01, 0xD5},       3, kAnyCode},
    /* 29 xtest    */ {{0x0F, 0x01, 0xD6},       3, kAnyCode},
    /* 30 rdpkru   */ {{0x0F, 0x01, 0xEE},       3, kAnyCode},
    /* 31 wrpkru   */ {{0x0F, 0x01, 0xEF},       3, kAnyCode},
    /* 32 vmcall   */ {{0x0F, 0x01, 0xC1},       3, kAnyCode},
    /* 33 vmlaunch */ {{0x0F, 0x01, 0xC2},       3, kAnyCode},
    /* 34 vmresume */ {{0x0F, 0x01, 0xC3},       3, kAnyCode},
    /* 35 vmxoff   */ {{0x0F, 0x01, 0xC4},       3, kAnyCode},
    /* 36 pushfq   */ {{0x9C},                   1, kLongOnly},
    /* 37 popfq    */ {{0x9D},                   1, kLongOnly},
    /* 38 emms     */ {{0x0F, 0x77},             2, kAnyCode},
    // clang-format on
};

// The forms of class 42: one operand in the r/m field of [prefix] 0F opcode
// /digit.
enum GroupOperand : uint8_t {
  kGroupMemory,      // memory of any stated size or none
  kGroupRegister,    // a word, dword or qword register (the operand size follows it)
  kGroupRegister64,  // a dword or qword register, 64-bit code only (F3 0F AE)
};
struct OperandGroupForm {
  uint8_t prefix;  // a mandatory prefix (66, F3) or 0
  uint8_t opcode;  // the byte after 0F
  uint8_t digit;
  GroupOperand operand;
  bool rex_w;  // REX.W always (cmpxchg16b)
};

inline constexpr OperandGroupForm kOperandGroupForms[] = {
    // clang-format off
    /*  0 cmpxchg8b   */ {0,    0xC7, 1, kGroupMemory, false},
    /*  1 cmpxchg16b  */ {0,    0xC7, 1, kGroupMemory, true},
    /*  2 clflush     */ {0,    0xAE, 7, kGroupMemory, false},
    /*  3 clflushopt  */ {0x66, 0xAE, 7, kGroupMemory, false},
    // clang-format off
    /*  4 invlpg      */ {0,    0x01, 7, kGroupMemory, false},
    /*  5 prefetchnta */ {0,    0x18, 0, kGroupMemory, false},
    /*  6 prefetcht0  */ {0,    0x18, 1, kGroupMemory, false},
    /*  7 prefetcht1  */ {0,    0x18, 2, kGroupMemory, false},
    /*  8 prefetcht2  */ {0,    0x18, 3, kGroupMemory, false},
    /*  9 prefetch    */ {0,    0x0D, 0, kGroupMemory, false},
    /* 10 prefetchw   */ {0,    0x0D, 1, kGroupMemory, false},
    /* 11 fxsave      */ {0,    0xAE, 0, kGroupMemory, false},
    /* 12 fxrstor     */ {0,    0xAE, 1, kGroupMemory, false},
    /* 13 ldmxcsr     */ {0,    0xAE, 2, kGroupMemory, false},
    /* 14 stmxcsr     */ {0,    0xAE, 3, kGroupMemory, false},
    /* 15 xsave       */ {0,    0xAE, 4, kGroupMemory, false},
    /* 16 xrstor      */ {0,    0xAE, 5, kGroupMemory, false},
    /* 17 xsaveopt    */ {0,    0xAE, 6, kGroupMemory, false},
    /* 18 rdrand      */ {0,    0xC7, 6, kGroupRegister, false},
    /* 19 rdseed      */ {0,    0xC7, 7, kGroupRegister, false},
    /* 20 rdfsbase    */ {0xF3, 0xAE, 0, kGroupRegister64, false},
    /* 21 rdgsbase    */ {0xF3, 0xAE, 1, kGroupRegister64, false},
    /* 22 wrfsbase    */ {0xF3, 0xAE, 2, kGroupRegister64, false},
    /* 23 wrgsbase    */ {0xF3, 0xAE, 3, kGroupRegister64, false},
    // clang-format on
    // clang-format off
    /* 24 xsavec      */ {0,    0xC7, 4, kGroupMemory, false},
    // clang-format on
    // clang-format on
};

// The forms of class 43, the bit-manipulation instructions of VEX: where
// the operands go (reg, vvvv, r/m), the map, the opcode, the implied prefix
// and the ModRM digit of those without a reg operand.
enum BitManipulationShape : uint8_t {
  kRegVexRm,  // op1 reg, op2 vvvv, op3 r/m: andn pdep pext mulx
  kRegRmVex,  // op1 reg, op2 r/m, op3 vvvv: bzhi bextr sarx shlx shrx
  kVexRm,     // op1 vvvv, op2 r/m, reg the digit: blsr blsmsk blsi
  kRegRmImm,  // op1 reg, op2 r/m, op3 imm8: rorx
};
struct BitManipulationForm {
  BitManipulationShape shape;
  uint8_t map;  // 2 0F38, 3 0F3A
  uint8_t opcode;
  uint8_t pp;  // 0 none, 1 66, 2 F3, 3 F2
  uint8_t digit;
};

inline constexpr BitManipulationForm kBitManipulationForms[] = {
    /*  0 andn   */ {kRegVexRm, 2, 0xF2, 0, 0},
    /*  1 bzhi   */ {kRegRmVex, 2, 0xF5, 0, 0},
    /*  2 bextr  */ {kRegRmVex, 2, 0xF7, 0, 0},
    // clang-format off
    /*  3 sarx   */ {kRegRmVex, 2, 0xF7, 2, 0},
    /*  4 shlx   */ {kRegRmVex, 2, 0xF7, 1, 0},
    /*  5 shrx   */ {kRegRmVex, 2, 0xF7, 3, 0},
    /*  6 pdep   */ {kRegVexRm, 2, 0xF5, 3, 0},
    /*  7 pext   */ {kRegVexRm, 2, 0xF5, 2, 0},
    /*  8 mulx   */ {kRegVexRm, 2, 0xF6, 3, 0},
    /*  9 rorx   */ {kRegRmImm, 3, 0xF0, 3, 0},
    /* 10 blsr   */ {kVexRm,    2, 0xF3, 0, 1},
    /* 11 blsmsk */ {kVexRm,    2, 0xF3, 0, 2},
    /* 12 blsi   */ {kVexRm,    2, 0xF3, 0, 3},
    // clang-format on
};

struct LaterDescriptor {
  std::string_view name;
  EncoderClass encoder;
  uint8_t parameter;
};

// Parameter 01 of class 5 is jrcxz (E3 under 64-bit addressing).
inline constexpr uint8_t kJrcxzParameter = 0x01;

inline constexpr LaterDescriptor kLaterDescriptors[] = {
    // clang-format off
    {"cdqe", kClassQwordOnly, 0x98},     {"cqo", kClassQwordOnly, 0x99},       {"iretq", kClassQwordOnly, 0xCF},
    {"movsq", kClassStringQword, 0xA5},  {"cmpsq", kClassStringQword, 0xA7},   {"stosq", kClassStringQword, 0xAB},
    {"lodsq", kClassStringQword, 0xAD},  {"scasq", kClassStringQword, 0xAF},
    {"movsxd", kClassMovsxd, 0x63},      {"movabs", kClassMovabs, 0x00},
    {"jrcxz", kClassRelativeJump, kJrcxzParameter},
    {"cpuid", kClassFixed, 0},    {"rdtsc", kClassFixed, 1},    {"rdtscp", kClassFixed, 2},
    {"ud2", kClassFixed, 3},      {"endbr64", kClassFixed, 4},  {"endbr32", kClassFixed, 5},
    {"syscall", kClassFixed, 6},  {"sysretd", kClassFixed, 7},  {"sysret", kClassFixed, 7},
    {"sysretq", kClassFixed, 8},  {"swapgs", kClassFixed, 9},   {"rdmsr", kClassFixed, 10},
    {"wrmsr", kClassFixed, 11},   {"rdpmc", kClassFixed, 12},   {"pause", kClassFixed, 13},
    {"lfence", kClassFixed, 14},  {"mfence", kClassFixed, 15},  {"sfence", kClassFixed, 16},
    {"sysenter", kClassFixed, 17}, {"sysexit", kClassFixed, 18}, {"invd", kClassFixed, 19},
    {"wbinvd", kClassFixed, 20},  {"rsm", kClassFixed, 21},     {"xgetbv", kClassFixed, 22},
    {"xsetbv", kClassFixed, 23},  {"monitor", kClassFixed, 24}, {"mwait", kClassFixed, 25},
    {"clac", kClassFixed, 26},    {"stac", kClassFixed, 27},    {"xend", kClassFixed, 28},
    {"xtest", kClassFixed, 29},   {"rdpkru", kClassFixed, 30},  {"wrpkru", kClassFixed, 31},
    {"vmcall", kClassFixed, 32},  {"vmlaunch", kClassFixed, 33}, {"vmresume", kClassFixed, 34},
    {"vmxoff", kClassFixed, 35},  {"pushfq", kClassFixed, 36},  {"popfq", kClassFixed, 37},
    {"emms", kClassFixed, 38},
    {"cmovo", kClassBitScan, 0x40},  {"cmovno", kClassBitScan, 0x41},  {"cmovb", kClassBitScan, 0x42},
    {"cmovc", kClassBitScan, 0x42},  {"cmovnae", kClassBitScan, 0x42}, {"cmovae", kClassBitScan, 0x43},
    {"cmovnb", kClassBitScan, 0x43}, {"cmovnc", kClassBitScan, 0x43},  {"cmove", kClassBitScan, 0x44},
    {"cmovz", kClassBitScan, 0x44},  {"cmovne", kClassBitScan, 0x45},  {"cmovnz", kClassBitScan, 0x45},
    {"cmovbe", kClassBitScan, 0x46}, {"cmovna", kClassBitScan, 0x46},  {"cmova", kClassBitScan, 0x47},
    {"cmovnbe", kClassBitScan, 0x47}, {"cmovs", kClassBitScan, 0x48},  {"cmovns", kClassBitScan, 0x49},
    {"cmovp", kClassBitScan, 0x4A},  {"cmovpe", kClassBitScan, 0x4A},  {"cmovnp", kClassBitScan, 0x4B},
    {"cmovpo", kClassBitScan, 0x4B}, {"cmovl", kClassBitScan, 0x4C},   {"cmovnge", kClassBitScan, 0x4C},
    {"cmovge", kClassBitScan, 0x4D}, {"cmovnl", kClassBitScan, 0x4D},  {"cmovle", kClassBitScan, 0x4E},
    {"cmovng", kClassBitScan, 0x4E}, {"cmovg", kClassBitScan, 0x4F},   {"cmovnle", kClassBitScan, 0x4F},
    {"ud1", kClassBitScan, 0xB9},    {"ud0", kClassBitScan, 0xFF},
    {"popcnt", kClassF3RegRm, 0xB8}, {"lzcnt", kClassF3RegRm, 0xBD},   {"tzcnt", kClassF3RegRm, 0xBC},
    {"movbe", kClassMovbe, 0xF0},
    {"cmpxchg", kClassExchangeAdd, 0xB0}, {"xadd", kClassExchangeAdd, 0xC0},
    {"bswap", kClassBswap, 0xC8},
    {"cmpxchg8b", kClassOperandGroup, 0},  {"cmpxchg16b", kClassOperandGroup, 1},
    {"clflush", kClassOperandGroup, 2},    {"clflushopt", kClassOperandGroup, 3},
    {"invlpg", kClassOperandGroup, 4},     {"prefetchnta", kClassOperandGroup, 5},
    {"prefetcht0", kClassOperandGroup, 6}, {"prefetcht1", kClassOperandGroup, 7},
    {"prefetcht2", kClassOperandGroup, 8}, {"prefetch", kClassOperandGroup, 9},
    {"prefetchw", kClassOperandGroup, 10}, {"fxsave", kClassOperandGroup, 11},
    {"fxrstor", kClassOperandGroup, 12},   {"ldmxcsr", kClassOperandGroup, 13},
    {"stmxcsr", kClassOperandGroup, 14},   {"xsave", kClassOperandGroup, 15},
    {"xrstor", kClassOperandGroup, 16},    {"xsaveopt", kClassOperandGroup, 17},
    {"rdrand", kClassOperandGroup, 18},    {"rdseed", kClassOperandGroup, 19},
    {"rdfsbase", kClassOperandGroup, 20},  {"rdgsbase", kClassOperandGroup, 21},
    {"wrfsbase", kClassOperandGroup, 22},  {"wrgsbase", kClassOperandGroup, 23},
    {"xsavec", kClassOperandGroup, 24},
    {"andn", kClassBitManipulation, 0},    {"bzhi", kClassBitManipulation, 1},
    {"bextr", kClassBitManipulation, 2},   {"sarx", kClassBitManipulation, 3},
    {"shlx", kClassBitManipulation, 4},    {"shrx", kClassBitManipulation, 5},
    {"pdep", kClassBitManipulation, 6},    {"pext", kClassBitManipulation, 7},
    {"mulx", kClassBitManipulation, 8},    {"rorx", kClassBitManipulation, 9},
    {"blsr", kClassBitManipulation, 10},   {"blsmsk", kClassBitManipulation, 11},
    // clang-format on
    {"blsi", kClassBitManipulation, 12},
};

// The descriptor of word: the first table's, else this one's, else the end
// name's (class 20).
constexpr Descriptor FindAnyDescriptor(std::string_view word) {
  const Descriptor& first = FindDescriptor(word);
  if (first.encoder != kClassUnknown || word.empty()) return first;
  for (const LaterDescriptor& later : kLaterDescriptors) {
    if (later.name == word) return Descriptor{first.index, later.encoder, later.parameter};
  }
  return first;
}

}  // namespace vorn::assembler

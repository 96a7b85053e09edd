// The mnemonic names of the decoder, shared with the assembler.
//
// Index values 9..220 name a mnemonic; the opcode maps store these indices
// (300..314 select an operand-size pair, 400..409 a group and 500 the
// jcxz/jecxz pair, see opcode_map.h). The assembler searches the same table by
// name from index 9 up to the empty last entry, so the alternative condition
// names (jz .. setz, sal, loopz, loopnz, ret), which the decoder never
// produces, exist only for it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vorn::disasm {

// Mnemonic indices, in table order. Two entries spell "jz"; the second one is
// kJzAlternative.
enum Mnemonic : uint16_t {
  // Only the first enumerator has a written value and the rest count up from it, so a name
  // inserted in the middle moves every index after it. The start at 9 keeps plain indices clear of
  // the group selectors below it: ResolveMnemonic returns a value in 9..220 unchanged and looks
  // the others up in its group and pair tables.
  kUnknown = 9, kAaa, kAad, kAam, kAas, kAdc, kAdd, kAnd,                           // 9..16
  kCall, kCbw, kClc, kCld, kCli, kCmc, kCmp, kCmpsb,                                // 17..24
  // The word and doubleword forms of one operation are not neighbours: kCmpsw is 25 but kCmpsd is
  // 114, and kCwd is 26 but kCdq 112. Neither can be reached from the other by adding a constant,
  // which is why ResolveMnemonic takes such pairs from SizePairTable according to operand_size.
  kCmpsw, kCwd, kDaa, kDas, kDec, kDiv, kEsc, kHlt,                                 // 25..32
  kIdiv, kImul, kIn, kInc, kInt, kInto, kIret, kJa,                                 // 33..40
  // kJcxz has its partner kJecxz at 115. ResolveMnemonic chooses between these two by
  // address_size, not operand_size, because the address size decides whether the instruction tests
  // CX or ECX.
  kJae, kJb, kJbe, kJcxz, kJe, kJg, kJge, kJl,                                      // 41..48
  kJle, kJmp, kJne, kJno, kJnp, kJns, kJo, kJp,                                     // 49..56
  // kLock, like kRepe and kRepne further down, is a prefix but still has a name here, since a
  // prefix can stand alone on its line and then needs a mnemonic of its own.
  kJs, kLahf, kLds, kLea, kLes, kLock, kLodsb, kLodsw,                              // 57..64
  kLoop, kLoope, kLoopne, kMov, kMovsb, kMovsw, kMul, kNeg,                         // 65..72
  kNop, kNot, kOr, kOut, kPop, kPopf, kPush, kPushf,                                // 73..80
  kRcl, kRcr, kRepe, kRepne, kRetn, kRol, kRor, kSahf,                              // 81..88
  kShl, kSar, kSbb, kScasb, kScasw, kShr, kStc, kStd,                               // 89..96
  kSti, kStosb, kStosw, kSub, kTest, kWait, kXchg, kXlat,                           // 97..104
  // The segment names run es, ds, ss, cs, while the processor numbers the registers es, cs, ss,
  // ds, and fs and gs follow only at 133 and 134. Adding a register number to kEsPrefix therefore
  // gives wrong names: register 1 is cs, but 106 + 1 is kDsPrefix.
  kXor, kEsPrefix, kDsPrefix, kSsPrefix, kCsPrefix, kRetf, kIretd, kCdq,            // 105..112
  kCwde, kCmpsd, kJecxz, kLodsd, kMovsd, kPopfd, kPushfd, kScasd,                   // 113..120
  kStosd, kArpl, kBound, kEnter, kInsb, kInsw, kInsd, kLeave,                       // 121..128
  kPopa, kPopad, kPusha, kPushad, kFsPrefix, kGsPrefix, kOutsb, kOutsw,             // 129..136
  kOutsd, kBsf, kBsr, kBt, kBtc, kBtr, kBts, kClts,                                 // 137..144
  kLar, kLgdt, kLidt, kLss, kLfs, kLgs, kLldt, kLmsw,                               // 145..152
  // The sixteen names kSeta to kSets (157..172) stand in alphabetical order, not in the order of
  // the processor's condition codes. Condition 0 is overflow, for example, yet kSeto is 170 and
  // the run begins with kSeta, so the low four bits of an opcode cannot serve as an offset here.
  kLsl, kLtr, kMovsx, kMovzx, kSeta, kSetae, kSetb, kSetbe,                         // 153..160
  kSete, kSetg, kSetge, kSetl, kSetle, kSetne, kSetno, kSetnp,                      // 161..168
  kSetns, kSeto, kSetp, kSets, kSgdt, kSidt, kShld, kShrd,                          // 169..176
  // kInt3 is separate from kInt (37) because its shown text carries the operand. A search for
  // "int" gives 37, and only the full "int 3" with its single blank gives 183.
  kSldt, kSmsw, kStr, kVerr, kVerw, kLoadall286, kInt3, kJz,                        // 177..184
  // The other spellings have indices of their own and are not folded into the first ones:
  // FindMnemonic returns 186 for "jnae", not the 42 of kJb. A caller that wants both treated alike
  // has to map them itself.
  kJna, kJnae, kJnb, kJnbe, kJnc, kJng, kJnge, kJnl,                                // 185..192
  // FindMnemonic cannot return kJzAlternative, because the equal name at 184 is met first. Its
  // place still counts: without it kJc would drop from 198 to 197, and every index behind it would
  // move as well.
  kJnle, kJnz, kJpe, kJpo, kJzAlternative, kJc, kSal, kLoopz,                       // 193..200
  kLoopnz, kRet, kSetc, kSetna, kSetnae, kSetnb, kSetnbe, kSetnc,                   // 201..208
  kSetng, kSetnge, kSetnl, kSetnle, kSetnz, kSetpe, kSetpo, kSetz,                  // 209..216
  // kEndOfTable has to stay last, as kLastMnemonic and the row count follow from it. A name added
  // just before it leaves the existing names' indices alone and moves only the end, from 220 to
  // 221; the asserted count of 212 and the table then have to grow with it. The selectors from 300
  // upwards limit how far the indices may run.
  kLoadall386, kSetalc, kJmps, kEndOfTable,                                         // 217..220
};

// An int rather than a Mnemonic, so that loops can count from it and a row position is found by
// plain subtraction.
inline constexpr int kFirstMnemonic = kUnknown;      // 9
// This is the index of the empty last row, not of the last real name (kJmps, 219). Loops over the
// whole table, such as the one that fills kMnemonicFields, include it with <=, while a search for
// names has to stop before it with <.
inline constexpr int kLastMnemonic = kEndOfTable;    // 220
// Both ends belong to the range, hence the + 1: 220 - 9 + 1 = 212 rows.
inline constexpr int kMnemonicCount = kLastMnemonic - kFirstMnemonic + 1;
// Stops the build when an enumerator is added or removed without the number here being changed on
// purpose. Two enumerators that trade places leave the count at 212; that case is caught by
// RowsMatchIndices.
static_assert(kMnemonicCount == 212);

// One table row: the index the row must have, and its zero-terminated name.
struct MnemonicRow {
  // Lookups go by position and do not read this member. It is there for the compile-time
  // comparison in RowsMatchIndices.
  Mnemonic index;
  // Must not be null: WriteMnemonic reads it up to its zero, and kMnemonicFields makes a
  // string_view of it. Names of more than 7 characters are allowed but take the slower way through
  // WriteMnemonic; "loadall286", with 10, fills columns 41 to 50.
  const char* name;
};

// Indexable by mnemonic index (9..220), not by position.
struct MnemonicNames {
  // Row 0 belongs to kUnknown, so a position is always the index less 9. The member is public and
  // the struct has no constructor, which lets the table be written as one braced list and checked
  // by position.
  std::array<MnemonicRow, kMnemonicCount> rows;

  // The index must lie in 9..220 and is not checked. Selectors of groups and size pairs have to go
  // through ResolveMnemonic first, and a -1 from FindMnemonic has to be sorted out before it gets
  // here.
  constexpr const char* operator[](int index) const {
    // For kCall, 17 - 9 = 8 selects the ninth row, "call". An index below 9 would make the
    // difference negative, and the cast would turn it into a huge position far outside the array.
    return rows[static_cast<std::size_t>(index - kFirstMnemonic)].name;
  }
};

// "???  " has two trailing blanks and "int 3" an inner blank: both are shown
// exactly so.
inline constexpr MnemonicNames MnemonicTable{{{
    {kUnknown,           "???  "     },  // 9
    {kAaa,               "aaa"       },  // 10
    {kAad,               "aad"       },  // 11
    {kAam,               "aam"       },  // 12
    {kAas,               "aas"       },  // 13
    {kAdc,               "adc"       },  // 14
    {kAdd,               "add"       },  // 15
    {kAnd,               "and"       },  // 16
    {kCall,              "call"      },  // 17
    {kCbw,               "cbw"       },  // 18
    {kClc,               "clc"       },  // 19
    {kCld,               "cld"       },  // 20
    {kCli,               "cli"       },  // 21
    {kCmc,               "cmc"       },  // 22
    {kCmp,               "cmp"       },  // 23
    {kCmpsb,             "cmpsb"     },  // 24
    {kCmpsw,             "cmpsw"     },  // 25
    {kCwd,               "cwd"       },  // 26
    {kDaa,               "daa"       },  // 27
    {kDas,               "das"       },  // 28
    {kDec,               "dec"       },  // 29
    {kDiv,               "div"       },  // 30
    {kEsc,               "esc"       },  // 31
    {kHlt,               "hlt"       },  // 32
    {kIdiv,              "idiv"      },  // 33
    {kImul,              "imul"      },  // 34
    {kIn,                "in"        },  // 35
    {kInc,               "inc"       },  // 36
    {kInt,               "int"       },  // 37
    {kInto,              "into"      },  // 38
    {kIret,              "iret"      },  // 39
    {kJa,                "ja"        },  // 40
    {kJae,               "jae"       },  // 41
    {kJb,                "jb"        },  // 42
    {kJbe,               "jbe"       },  // 43
    {kJcxz,              "jcxz"      },  // 44
    {kJe,                "je"        },  // 45
    {kJg,                "jg"        },  // 46
    {kJge,               "jge"       },  // 47
    {kJl,                "jl"        },  // 48
    {kJle,               "jle"       },  // 49
    {kJmp,               "jmp"       },  // 50
    {kJne,               "jne"       },  // 51
    {kJno,               "jno"       },  // 52
    {kJnp,               "jnp"       },  // 53
    {kJns,               "jns"       },  // 54
    {kJo,                "jo"        },  // 55
    {kJp,                "jp"        },  // 56
    {kJs,                "js"        },  // 57
    {kLahf,              "lahf"      },  // 58
    {kLds,               "lds"       },  // 59
    {kLea,               "lea"       },  // 60
    {kLes,               "les"       },  // 61
    {kLock,              "lock"      },  // 62
    {kLodsb,             "lodsb"     },  // 63
    {kLodsw,             "lodsw"     },  // 64
    {kLoop,              "loop"      },  // 65
    {kLoope,             "loope"     },  // 66
    {kLoopne,            "loopne"    },  // 67
    {kMov,               "mov"       },  // 68
    {kMovsb,             "movsb"     },  // 69
    {kMovsw,             "movsw"     },  // 70
    {kMul,               "mul"       },  // 71
    {kNeg,               "neg"       },  // 72
    {kNop,               "nop"       },  // 73
    {kNot,               "not"       },  // 74
    {kOr,                "or"        },  // 75
    {kOut,               "out"       },  // 76
    {kPop,               "pop"       },  // 77
    {kPopf,              "popf"      },  // 78
    {kPush,              "push"      },  // 79
    {kPushf,             "pushf"     },  // 80
    {kRcl,               "rcl"       },  // 81
    {kRcr,               "rcr"       },  // 82
    {kRepe,              "repe"      },  // 83
    {kRepne,             "repne"     },  // 84
    {kRetn,              "retn"      },  // 85
    {kRol,               "rol"       },  // 86
    {kRor,               "ror"       },  // 87
    {kSahf,              "sahf"      },  // 88
    {kShl,               "shl"       },  // 89
    {kSar,               "sar"       },  // 90
    {kSbb,               "sbb"       },  // 91
    {kScasb,             "scasb"     },  // 92
    {kScasw,             "scasw"     },  // 93
    {kShr,               "shr"       },  // 94
    {kStc,               "stc"       },  // 95
    {kStd,               "std"       },  // 96
    {kSti,               "sti"       },  // 97
    {kStosb,             "stosb"     },  // 98
    {kStosw,             "stosw"     },  // 99
    {kSub,               "sub"       },  // 100
    {kTest,              "test"      },  // 101
    {kWait,              "wait"      },  // 102
    {kXchg,              "xchg"      },  // 103
    {kXlat,              "xlat"      },  // 104
    {kXor,               "xor"       },  // 105
    {kEsPrefix,          "es:"       },  // 106
    {kDsPrefix,          "ds:"       },  // 107
    {kSsPrefix,          "ss:"       },  // 108
    {kCsPrefix,          "cs:"       },  // 109
    {kRetf,              "retf"      },  // 110
    {kIretd,             "iretd"     },  // 111
    {kCdq,               "cdq"       },  // 112
    {kCwde,              "cwde"      },  // 113
    {kCmpsd,             "cmpsd"     },  // 114
    {kJecxz,             "jecxz"     },  // 115
    {kLodsd,             "lodsd"     },  // 116
    {kMovsd,             "movsd"     },  // 117
    {kPopfd,             "popfd"     },  // 118
    {kPushfd,            "pushfd"    },  // 119
    {kScasd,             "scasd"     },  // 120
    {kStosd,             "stosd"     },  // 121
    {kArpl,              "arpl"      },  // 122
    {kBound,             "bound"     },  // 123
    {kEnter,             "enter"     },  // 124
    {kInsb,              "insb"      },  // 125
    {kInsw,              "insw"      },  // 126
    {kInsd,              "insd"      },  // 127
    {kLeave,             "leave"     },  // 128
    {kPopa,              "popa"      },  // 129
    {kPopad,             "popad"     },  // 130
    {kPusha,             "pusha"     },  // 131
    {kPushad,            "pushad"    },  // 132
    {kFsPrefix,          "fs:"       },  // 133
    {kGsPrefix,          "gs:"       },  // 134
    {kOutsb,             "outsb"     },  // 135
    {kOutsw,             "outsw"     },  // 136
    {kOutsd,             "outsd"     },  // 137
    {kBsf,               "bsf"       },  // 138
    {kBsr,               "bsr"       },  // 139
    {kBt,                "bt"        },  // 140
    {kBtc,               "btc"       },  // 141
    {kBtr,               "btr"       },  // 142
    {kBts,               "bts"       },  // 143
    {kClts,              "clts"      },  // 144
    {kLar,               "lar"       },  // 145
    {kLgdt,              "lgdt"      },  // 146
    {kLidt,              "lidt"      },  // 147
    {kLss,               "lss"       },  // 148
    {kLfs,               "lfs"       },  // 149
    {kLgs,               "lgs"       },  // 150
    {kLldt,              "lldt"      },  // 151
    {kLmsw,              "lmsw"      },  // 152
    {kLsl,               "lsl"       },  // 153
    {kLtr,               "ltr"       },  // 154
    {kMovsx,             "movsx"     },  // 155
    {kMovzx,             "movzx"     },  // 156
    {kSeta,              "seta"      },  // 157
    {kSetae,             "setae"     },  // 158
    {kSetb,              "setb"      },  // 159
    {kSetbe,             "setbe"     },  // 160
    {kSete,              "sete"      },  // 161
    {kSetg,              "setg"      },  // 162
    {kSetge,             "setge"     },  // 163
    {kSetl,              "setl"      },  // 164
    {kSetle,             "setle"     },  // 165
    {kSetne,             "setne"     },  // 166
    {kSetno,             "setno"     },  // 167
    {kSetnp,             "setnp"     },  // 168
    {kSetns,             "setns"     },  // 169
    {kSeto,              "seto"      },  // 170
    {kSetp,              "setp"      },  // 171
    {kSets,              "sets"      },  // 172
    {kSgdt,              "sgdt"      },  // 173
    {kSidt,              "sidt"      },  // 174
    {kShld,              "shld"      },  // 175
    {kShrd,              "shrd"      },  // 176
    {kSldt,              "sldt"      },  // 177
    {kSmsw,              "smsw"      },  // 178
    {kStr,               "str"       },  // 179
    {kVerr,              "verr"      },  // 180
    {kVerw,              "verw"      },  // 181
    {kLoadall286,        "loadall286"},  // 182
    {kInt3,              "int 3"     },  // 183
    {kJz,                "jz"        },  // 184
    {kJna,               "jna"       },  // 185
    {kJnae,              "jnae"      },  // 186
    {kJnb,               "jnb"       },  // 187
    {kJnbe,              "jnbe"      },  // 188
    {kJnc,               "jnc"       },  // 189
    {kJng,               "jng"       },  // 190
    {kJnge,              "jnge"      },  // 191
    {kJnl,               "jnl"       },  // 192
    {kJnle,              "jnle"      },  // 193
    {kJnz,               "jnz"       },  // 194
    {kJpe,               "jpe"       },  // 195
    {kJpo,               "jpo"       },  // 196
    {kJzAlternative,     "jz"        },  // 197
    {kJc,                "jc"        },  // 198
    {kSal,               "sal"       },  // 199
    {kLoopz,             "loopz"     },  // 200
    {kLoopnz,            "loopnz"    },  // 201
    {kRet,               "ret"       },  // 202
    {kSetc,              "setc"      },  // 203
    {kSetna,             "setna"     },  // 204
    {kSetnae,            "setnae"    },  // 205
    {kSetnb,             "setnb"     },  // 206
    {kSetnbe,            "setnbe"    },  // 207
    {kSetnc,             "setnc"     },  // 208
    {kSetng,             "setng"     },  // 209
    {kSetnge,            "setnge"    },  // 210
    {kSetnl,             "setnl"     },  // 211
    {kSetnle,            "setnle"    },  // 212
    {kSetnz,             "setnz"     },  // 213
    {kSetpe,             "setpe"     },  // 214
    {kSetpo,             "setpo"     },  // 215
    {kSetz,              "setz"      },  // 216
    {kLoadall386,        "loadall386"},  // 217
    {kSetalc,            "setalc"    },  // 218
    {kJmps,              "jmps"      },  // 219
    {kEndOfTable,        ""          },  // 220
}}};

// Every row sits at the position its index says, so the enum and the names
// cannot drift apart.
consteval bool RowsMatchIndices() {
  // Counts positions 0..211, the empty last row included. Rows left out at the end of the list are
  // caught too: they would be filled with index 0 and a null name, and 0 matches no position.
  for (int i = 0; i < kMnemonicCount; ++i) {
    // At position 175, for instance, the row must carry 175 + 9 = 184, kJz. The comparison tells
    // the two "jz" rows apart although their texts are equal. It covers the index only, so a
    // misspelt name beside the right enumerator passes and has to be checked by eye.
    if (MnemonicTable.rows[static_cast<std::size_t>(i)].index != kFirstMnemonic + i) return false;
  }
  return true;
}
// The function is consteval, so the check runs entirely while compiling and costs nothing at run
// time. A row out of place stops the build of every source that includes this header.
static_assert(RowsMatchIndices());

// The lowest index whose name equals name exactly, searching from 9 up to the
// empty last entry (exclusive); -1 when no name matches.
constexpr int FindMnemonic(std::string_view name) {
  // Going upwards settles duplicates: "jz" gives 184, not 197. Stopping before 220 keeps an empty
  // name from matching the empty last row, so it gives -1 like an unknown one.
  for (int index = kFirstMnemonic; index < kLastMnemonic; ++index) {
    // The whole text has to agree, in length and in case: "jmp" does not match "jmps", and neither
    // "MOV" nor "mov" with a trailing blank finds kMov. Callers have to trim and lower the case of
    // what they pass.
    if (name == MnemonicTable[index]) return index;
  }
  // No index is negative, so -1 cannot be confused with a match. The kUnknown entry is no
  // substitute for it, since that is itself found at 9 under its exact text.
  return -1;
}

}  // namespace vorn::disasm

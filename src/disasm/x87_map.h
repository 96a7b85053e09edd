// The coprocessor instructions of D8-DF, as the manual's opcode maps for the
// x87 escapes give them: with a memory operand by the opcode and ModRM reg,
// with a register operand by the opcode and reg and, where the manual names
// single bytes, by the whole ModRM byte.
#pragma once

#include <array>
#include <cstdint>

namespace vorn::disasm {

// How the operands of a register form read: st(i) is ModRM rm.
enum X87Operands : uint8_t { kX87None, kX87StStI, kX87StIst, kX87StI };

struct X87Name {
  const char* name = nullptr;  // null: undefined
  X87Operands operands = kX87None;
  // The size letter of a memory operand ("d" 4 bytes, "q" 8, "t" 10, "w" 2),
  // 0 for memory of other sizes (an environment, a state).
  char size = 0;
  // Defined after the 80387 (fcmov, fcomi, fisttp ...): shown in 16- and
  // 32-bit code too, where the other escapes stay "esc".
  bool later = false;
};

struct X87Row {
  std::array<X87Name, 8> memory;     // by reg
  std::array<X87Name, 8> registers;  // by reg; a null name with a table below
};

constexpr X87Name M(const char* name, char size, bool later = false) { return {name, kX87None, size, later}; }
constexpr X87Name R(const char* name, X87Operands operands, bool later = false) { return {name, operands, 0, later}; }
inline constexpr X87Name kNoX87{};

inline constexpr std::array<X87Row, 8> kX87Rows{{
    /* D8 */ {{M("fadd", 'd'), M("fmul", 'd'), M("fcom", 'd'), M("fcomp", 'd'),
               M("fsub", 'd'), M("fsubr", 'd'), M("fdiv", 'd'), M("fdivr", 'd')},
              {R("fadd", kX87StStI), R("fmul", kX87StStI), R("fcom", kX87StI), R("fcomp", kX87StI),
               R("fsub", kX87StStI), R("fsubr", kX87StStI), R("fdiv", kX87StStI), R("fdivr", kX87StStI)}},
    /* D9 */ {{M("fld", 'd'), kNoX87, M("fst", 'd'), M("fstp", 'd'),
               M("fldenv", 0), M("fldcw", 'w'), M("fnstenv", 0), M("fnstcw", 'w')},
              {R("fld", kX87StI), R("fxch", kX87StI), kNoX87, kNoX87, kNoX87, kNoX87, kNoX87, kNoX87}},
    /* DA */ {{M("fiadd", 'd'), M("fimul", 'd'), M("ficom", 'd'), M("ficomp", 'd'),
               M("fisub", 'd'), M("fisubr", 'd'), M("fidiv", 'd'), M("fidivr", 'd')},
              {R("fcmovb", kX87StStI, true), R("fcmove", kX87StStI, true), R("fcmovbe", kX87StStI, true),
               R("fcmovu", kX87StStI, true), kNoX87, kNoX87, kNoX87, kNoX87}},
    /* DB */ {{M("fild", 'd'), M("fisttp", 'd', true), M("fist", 'd'), M("fistp", 'd'),
               kNoX87, M("fld", 't'), kNoX87, M("fstp", 't')},
              {R("fcmovnb", kX87StStI, true), R("fcmovne", kX87StStI, true), R("fcmovnbe", kX87StStI, true),
               R("fcmovnu", kX87StStI, true), kNoX87, R("fucomi", kX87StStI, true), R("fcomi", kX87StStI, true),
               kNoX87}},
    /* DC */ {{M("fadd", 'q'), M("fmul", 'q'), M("fcom", 'q'), M("fcomp", 'q'),
               M("fsub", 'q'), M("fsubr", 'q'), M("fdiv", 'q'), M("fdivr", 'q')},
              {R("fadd", kX87StIst), R("fmul", kX87StIst), kNoX87, kNoX87,
               R("fsubr", kX87StIst), R("fsub", kX87StIst), R("fdivr", kX87StIst), R("fdiv", kX87StIst)}},
    /* DD */ {{M("fld", 'q'), M("fisttp", 'q', true), M("fst", 'q'), M("fstp", 'q'),
               M("frstor", 0), kNoX87, M("fnsave", 0), M("fnstsw", 'w')},
              {R("ffree", kX87StI), kNoX87, R("fst", kX87StI), R("fstp", kX87StI),
               R("fucom", kX87StI), R("fucomp", kX87StI), kNoX87, kNoX87}},
    /* DE */ {{M("fiadd", 'w'), M("fimul", 'w'), M("ficom", 'w'), M("ficomp", 'w'),
               M("fisub", 'w'), M("fisubr", 'w'), M("fidiv", 'w'), M("fidivr", 'w')},
              {R("faddp", kX87StIst), R("fmulp", kX87StIst), kNoX87, kNoX87,
               R("fsubrp", kX87StIst), R("fsubp", kX87StIst), R("fdivrp", kX87StIst), R("fdivp", kX87StIst)}},
    /* DF */ {{M("fild", 'w'), M("fisttp", 'w', true), M("fist", 'w'), M("fistp", 'w'),
               M("fbld", 't'), M("fild", 'q'), M("fbstp", 't'), M("fistp", 'q')},
              {R("ffreep", kX87StI), kNoX87, kNoX87, kNoX87, kNoX87,
               R("fucomip", kX87StStI, true), R("fcomip", kX87StStI, true), kNoX87}},
}};

// D9 D0 and D9 E0-FF, named by the whole ModRM byte.
inline constexpr std::array<const char*, 32> kX87D9E0{
    "fchs",  "fabs",   "",      "",       "ftst",    "fxam",   "",        "",
    "fld1",  "fldl2t", "fldl2e", "fldpi", "fldlg2",  "fldln2", "fldz",    "",
    "f2xm1", "fyl2x",  "fptan", "fpatan", "fxtract", "fprem1", "fdecstp", "fincstp",
    "fprem", "fyl2xp1", "fsqrt", "fsincos", "frndint", "fscale", "fsin",  "fcos",
};

// The other single bytes: opcode, ModRM byte, name.
struct X87Single {
  uint8_t opcode;
  uint8_t modrm;
  const char* name;
};
inline constexpr X87Single kX87Singles[] = {
    {0xD9, 0xD0, "fnop"}, {0xDA, 0xE9, "fucompp"}, {0xDB, 0xE2, "fnclex"},
    {0xDB, 0xE3, "fninit"}, {0xDE, 0xD9, "fcompp"}, {0xDF, 0xE0, "fnstsw"},
};

}  // namespace vorn::disasm

/*
 * Builds the instruction table for 16- and 32-bit code as pairs of texts, ours and nasm's, each
 * with the name of its form; 64-bit code is passed on to GenerateLongModeCases. Generator's
 * constructor first builds the memory operands, then Run calls one method per instruction group,
 * and these append to the shared cases_ list that Run moves out. Operands carry both spellings
 * side by side, so one call yields both lines. Jump targets depend on the address of the slot, so
 * a case keeps a distance from its own start, and WithTarget puts the number in place of {T} once
 * the address is known.
 */
#include "oracle/oracle_cases.h"

#include "oracle/case_text.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace vorn::assembler::oracle {
namespace {

// The index is the register's number in the encoding, so al is 0 and ah is 4. The cases pick
// registers by index, and one index names a different register at each size: 6 is dh, si or esi.
constexpr std::array<const char*, 8> kReg8 = {"al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"};
constexpr std::array<const char*, 8> kReg16 = {"ax", "cx", "dx", "bx", "sp", "bp", "si", "di"};
constexpr std::array<const char*, 8> kReg32 = {"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi"};
constexpr std::array<const char*, 6> kSegments = {"es", "cs", "ss", "ds", "fs", "gs"};

// Every 16-bit addressing form: the eight r/m combinations with no
// displacement, the boundaries of disp8 and disp16, and the bare address.
std::vector<Operand> Memory16All() {
  static constexpr std::array<const char*, 8> kBases = {"bx+si", "bx+di", "bp+si", "bp+di", "si", "di", "bp", "bx"};
  std::vector<Operand> forms;
  // The first entry spells out std::pair so that the type of the list can be deduced. 0x7F and
  // -0x80 still fit disp8 and 0x80 does not, while 0xFFFF is -1 in 16 bits and fits again. That
  // makes 7 forms per base but 6 for bp, whose code without a displacement means a bare address.
  for (const char* base : kBases) {
    // clang-format off
    for (const auto& [present, value] : {std::pair{false, 0LL}, {true, 0x7FLL}, {true, -0x7FLL}, {true, 0x80LL},
                                         {true, -0x80LL}, {true, 0x1234LL}, {true, 0xFFFFLL}}) {
      // clang-format on
      if (!present && std::string_view(base) == "bp") continue;  // [bp] needs a displacement
      const Operand d = Displacement(present, value);
      forms.push_back(Memory(base + d.ours, base + d.nasm));
    }
  }
  forms.push_back(Memory(Number(0x1234).ours, Number(0x1234).nasm));
  forms.push_back(Memory(Number(0x12).ours, Number(0x12).nasm));
  return forms;
}

// 32-bit addressing: each base alone (esp and ebp included), base + index
// at every scale, an index alone, the displacement boundaries and the bare
// address.
std::vector<Operand> Memory32All() {
  std::vector<Operand> forms;
  // esp as a base needs a SIB byte, and ebp has no form without displacement, so [ebp] is encoded
  // with a disp8 of 0.
  for (const char* base : kReg32) {
    // clang-format off
    for (const auto& [present, value] : {std::pair{false, 0LL}, {true, 0x7FLL}, {true, -0x80LL}, {true, 0x80LL},
                                         {true, 0x12345678LL}}) {
      // clang-format on
      const Operand d = Displacement(present, value);
      forms.push_back(Memory(base + d.ours, base + d.nasm));
    }
  }
  static constexpr std::array<const char*, 4> kScales = {"", "*2", "*4", "*8"};
  for (const char* base : {"eax", "esp", "ebp", "edi"}) {
    // esp is not among the indexes, because its number in that field means "no index".
    for (const char* index : {"ecx", "ebp", "esi"}) {
      for (const char* scale : kScales) {
        for (const auto& [present, value] : {std::pair{false, 0LL}, {true, 0x10LL}, {true, 0x1000LL}}) {
          const Operand d = Displacement(present, value);
          const std::string inside = std::string(base) + "+" + index + scale;
          forms.push_back(Memory(inside + d.ours, inside + d.nasm));
        }
      }
    }
  }
  for (const char* scale : {"*2", "*4", "*8"}) {
    // nasm would write [ecx*2] as [ecx+ecx] without "nosplit".
    const std::string inside = std::string("ecx") + scale;
    forms.push_back(
        {"[" + inside + "+" + Number(0x40).ours + "]", "[nosplit " + inside + "+" + Number(0x40).nasm + "]"});
  }
  // Our text names the scaled index first and nasm's the base first; both mean eax + ebx * 4.
  forms.push_back({"[" + std::string("ebx*4+eax") + "]", "[eax+ebx*4]"});
  forms.push_back(Memory(Number(0x12345678).ours, Number(0x12345678).nasm));
  forms.push_back(Memory(Number(0xFFFFFFF0).ours, Number(0xFFFFFFF0).nasm));
  return forms;
}

// The overrides on a few forms of either addressing size.
std::vector<Operand> MemoryOverrides() {
  std::vector<Operand> forms;
  // ds is included although these forms use it anyway, so a prefix that changes nothing is tested
  // as well.
  for (const char* segment : kSegments) {
    forms.push_back(Memory("bx+si+" + Number(4).ours, "bx+si+" + Number(4).nasm, segment));
    forms.push_back(Memory("ebx+ecx*4", "ebx+ecx*4", segment));
    forms.push_back(Memory(Number(0x1234).ours, Number(0x1234).nasm, segment));
  }
  return forms;
}

// Collects the cases of one code size in the inherited cases_. The constructor has to fill both
// memory lists first, since the group methods index memory_few_ without a check. Any code_size
// other than 32 is treated as 16.
class Generator : public CaseWriter {
 public:
  explicit Generator(uint16_t code_size) : code32_(code_size == 32) {
    const std::vector<Operand> own = code32_ ? Memory32All() : Memory16All();
    const std::vector<Operand> other = code32_ ? Memory16All() : Memory32All();
    memory_all_ = own;
    // Takes every seventh form of the other address size: 9 of the 57 16-bit forms in 32-bit code,
    // 28 of the 190 32-bit forms in 16-bit code.
    for (std::size_t i = 0; i < other.size(); i += 7) memory_all_.push_back(other[i]);
    for (const Operand& m : MemoryOverrides()) memory_all_.push_back(m);
    // A short list for the many instructions that only need to see memory at all.
    if (code32_) {
      // The positions have a role in both lists: 0 is a plain base register, 3 uses the other
      // address size and 4 carries a segment override. The groups pick entries by index up to 4,
      // so a changed list must keep five entries in these roles.
      memory_few_ = {Memory("ebx", "ebx"), Memory("esp+" + Number(8).ours, "esp+" + Number(8).nasm),
                     Memory("eax+ecx*4+" + Number(0x100).ours, "eax+ecx*4+" + Number(0x100).nasm),
                     Memory("bx+si", "bx+si"), Memory("ebx", "ebx", "fs")};
    } else {
      memory_few_ = {Memory("bx", "bx"), Memory("bp+" + Number(4).ours, "bp+" + Number(4).nasm),
                     Memory(Number(0x1234).ours, Number(0x1234).nasm), Memory("eax+ebx*2", "eax+ebx*2"),
                     Memory("bx+di", "bx+di", "es")};
    }
  }

  // The order of the calls fixes the slot of each case and therefore its address. The last line
  // moves cases_ out, so a Generator gives its result once.
  std::vector<OracleCase> Run() {
    Unary();
    Arith();
    Strings();
    Shifts();
    RelativeJumps();
    OneByte();
    CallJmp();
    IncDec();
    InOut();
    Test();
    Int();
    SizeBound();
    LoadPointer();
    Mov();
    PushPop();
    Xchg();
    Ret();
    System();
    BitOps();
    MovExtendSetImul();
    return std::move(cases_);
  }

 private:
  const std::array<const char*, 8>& RegsOf(int size) const { return size == 1 ? kReg8 : size == 2 ? kReg16 : kReg32; }
  // The values lie on both sides of the sign-extended byte: 0x7F and -0x80 fit it, 0x80 and -0x81
  // do not, while 0xFFFF at size 2 and 0xFFFFFFFF at size 4 are -1 and fit again. The LL in
  // -0x80000000LL matters: without it the literal is an unsigned int and its negation would stay
  // positive.
  std::vector<int64_t> Boundaries(int size) const {
    if (size == 1) return {0, 1, 0x7F, 0x80, 0xFF, -1, -0x7F, -0x80};
    if (size == 2) return {0, 0x7F, 0x80, -0x7F, -0x80, -0x81, 0x7FFF, 0x8000, 0xFFFF, -0x8000};
    return {0x7F, 0x80, -0x7F, -0x80, -0x81, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, -0x80000000LL};
  }

  void Unary() {
    for (const char* name : {"div", "idiv", "mul", "neg", "not", "imul"}) {
      for (int size : {1, 2, 4}) {
        Add("1 r/m", name, {Reg(RegsOf(size)[3])});
        // With five entries, size % 5 picks entry 1, 2 or 4, so each size meets a different memory
        // form. Sized is needed because no register tells the operand size.
        Add("1 r/m", name, {Sized(memory_few_[static_cast<std::size_t>(size) % memory_few_.size()], size)});
      }
    }
  }

  void Arith() {
    static constexpr std::array<const char*, 8> kNames = {"add", "or", "adc", "sbb", "and", "sub", "xor", "cmp"};
    for (const char* name : kNames) {
      for (int size : {1, 2, 4}) {
        const auto& regs = RegsOf(size);
        Add("2 reg,reg", name, {Reg(regs[1]), Reg(regs[6])});
        Add("2 reg,mem", name, {Reg(regs[2]), memory_few_[1]});
        Add("2 mem,reg", name, {memory_few_[2], Reg(regs[7])});
        for (int64_t value : Boundaries(size)) {
          Add("2 acc,imm", name, {Reg(regs[0]), Number(value)});
          Add("2 reg,imm", name, {Reg(regs[3]), Number(value)});
          Add("2 mem,imm", name, {Sized(memory_few_[0], size), Number(value)});
        }
      }
    }
    // Every addressing form through one instruction in each direction.
    for (const Operand& m : memory_all_) {
      // One case has memory as the source and one as the destination with an immediate, so the
      // displacement is tested both at the end of the instruction and before another field.
      Add("2 memory forms", "add", {Reg(code32_ ? "ecx" : "cx"), m});
      Add("2 memory forms", "sub", {Sized(m, 1), Number(5)});
    }
  }

  void Strings() {
    for (const char* name :
         {"movsb", "movsw", "movsd", "cmpsb", "cmpsw", "cmpsd", "stosb", "stosw", "stosd", "lodsb", "lodsw",
          "lodsd", "scasb", "scasw", "scasd", "insb",  "insw",  "insd",  "outsb", "outsw", "outsd"}) {
      Add("3 string", name, {});
      cases_.push_back({"3 rep string", std::string("rep ") + name, std::string("rep ") + name});
    }
    cases_.push_back({"3 rep string", "repne scasb", "repne scasb"});
    cases_.push_back({"3 rep string", "repe cmpsd", "repe cmpsd"});
  }

  void Shifts() {
    for (const char* name : {"rol", "ror", "rcl", "rcr", "shl", "sal", "shr", "sar"}) {
      for (int size : {1, 2, 4}) {
        const Operand reg = Reg(RegsOf(size)[2]);
        const Operand mem = Sized(memory_few_[1], size);
        // Shifts by 1, by cl and by an immediate have opcodes of their own. 0xFF exceeds the 31
        // that the processor uses of a count, but it has to stay as typed.
        for (const Operand& target : {reg, mem}) {
          Add("4 shift", name, {target, Number(1)});
          Add("4 shift", name, {target, Reg("cl")});
          Add("4 shift", name, {target, Number(4)});
          Add("4 shift", name, {target, Number(0xFF)});
        }
      }
    }
  }

  void RelativeJumps() {
    static constexpr std::array<const char*, 30> kConditions = {
        "jo",   "jno", "jb",  "jc", "jnae", "jae", "jnb", "jnc", "je",   "jz",  "jne", "jnz", "jbe", "jna", "ja",
        "jnbe", "js",  "jns", "jp", "jpe",  "jnp", "jpo", "jl",  "jnge", "jge", "jnl", "jle", "jng", "jg",  "jnle"};
    for (const char* name : kConditions) {
      // A delta counts from the start of the instruction, and a short jump has 2 bytes, so 2 +
      // 0x7F is displacement 127 and 2 - 0x80 is -128, the two ends of the short form. 2 + 0x80 is
      // one too far and needs the near form.
      for (int64_t delta : {2, 2 + 0x7F, 2 - 0x7F, 2 + 0x80, 2 - 0x80, 0x1000, -0x1000}) {
        AddJump("5 jcc", name, name, delta);
      }
    }
    for (const char* name : {"loop", "loope", "loopz", "loopne", "loopnz"}) {
      for (int64_t delta : {2, 2 + 0x7F, 2 - 0x7F}) AddJump("5 loop", name, name, delta);
    }
    const char* own_jcxz = code32_ ? "jecxz" : "jcxz";
    const char* other_jcxz = code32_ ? "jcxz" : "jecxz";
    for (int64_t delta : {2, 2 + 0x7F, 2 - 0x7F}) {
      AddJump("5 jcxz", own_jcxz, own_jcxz, delta);
      // With the prefix the instruction has 3 bytes: 2 + 0x7F + 1 = 0x82, less 3, is again
      // displacement 0x7F.
      AddJump("5 jcxz", other_jcxz, other_jcxz, delta + 1);  // the 67 counts
      AddJump("5 jmps", "jmps", "jmp short", delta);
      AddJump("8 jmp short", "jmp short", "jmp short", delta);
    }
    // These targets lie outside the first 64 KB, so they are left out of 16-bit code.
    if (code32_) {
      for (int64_t delta : {0x12345678LL, -0x1000000LL}) AddJump("5 jcc", "je", "je", delta);
    }
  }

  void OneByte() {
    for (const char* name : {"aaa",  "aas", "clc",  "cld", "cli", "cmc", "daa",  "das",  "hlt",   "into",
                             "lahf", "nop", "sahf", "stc", "std", "sti", "wait", "xlat", "leave", "clts"}) {
      Add("6 one byte", name, {});
    }
    Add("6 one byte", "setalc", {}, "salc");
    Add("25 0F", "loadall286", {});
    Add("25 0F", "loadall386", {}, "loadall");
    Add("7 aam aad", "aam", {});
    Add("7 aam aad", "aad", {});
    Add("7 aam aad", "aam", {Number(0x10)});
    Add("7 aam aad", "aad", {Number(0xFF)});
  }

  void CallJmp() {
    for (const char* name : {"call", "jmp"}) {
      // Delta 0 jumps to itself; 3 and 5 are the lengths of the near form in 16- and 32-bit code,
      // so each gives displacement 0 in one of them. A delta of 0x8000 would push the last slots
      // of a full 16-bit chunk past 64 KB.
      for (int64_t delta : {0, 3, 5, 0x100, -0x100, 0x7000, -0x50}) AddJump("8 near", name, name, delta);
      Add("8 far direct", name, {}, "");
      // Add makes the entry with its form, then both texts are written by hand as segment:offset.
      // back() is the right entry only directly after that Add.
      cases_.back().ours = std::string(name) + " " + Number(0x1234).ours + ":" + Number(0x5678).ours;
      cases_.back().nasm = std::string(name) + " " + Number(0x1234).nasm + ":" + Number(0x5678).nasm;
      Add("8 register", name, {Reg(code32_ ? "ebx" : "bx")});
      Add("8 register", name, {Reg(code32_ ? "di" : "edi")});
      for (const Operand& m : memory_few_) {
        // The size letter follows the width of the pointer: a near one has 2 bytes in 16-bit code
        // (w) and 4 in 32-bit code (d), a far one 4 (d) or 6 (f). So "d," means near in one mode
        // and far in the other.
        const std::string near_size = code32_ ? "d," : "w,";
        const std::string near_nasm = code32_ ? "dword " : "word ";
        cases_.push_back({"8 near memory", std::string(name) + " " + near_size + m.ours,
                          std::string(name) + " " + near_nasm + m.nasm});
        const std::string far_size = code32_ ? "f," : "d,";
        cases_.push_back(
            {"8 far memory", std::string(name) + " " + far_size + m.ours, std::string(name) + " far " + m.nasm});
      }
      if (code32_) {
        cases_.push_back({"8 near memory", std::string(name) + " w,[ebx]", std::string(name) + " word [ebx]"});
      }
    }
  }

  void IncDec() {
    for (const char* name : {"inc", "dec"}) {
      for (int size : {1, 2, 4}) {
        for (int r : {0, 5, 7}) Add("9 inc dec", name, {Reg(RegsOf(size)[static_cast<std::size_t>(r)])});
        Add("9 inc dec", name, {Sized(memory_few_[3], size)});
      }
    }
  }

  void InOut() {
    for (const char* acc : {"al", "ax", "eax"}) {
      Add("10 in out", "in", {Reg(acc), Number(0x60)});
      Add("10 in out", "in", {Reg(acc), Reg("dx")});
      Add("10 in out", "out", {Number(0xFF), Reg(acc)});
      Add("10 in out", "out", {Reg("dx"), Reg(acc)});
    }
  }

  void Test() {
    for (int size : {1, 2, 4}) {
      const auto& regs = RegsOf(size);
      Add("11 test", "test", {Reg(regs[1]), Reg(regs[2])});
      Add("11 test", "test", {Reg(regs[3]), memory_few_[0]});
      Add("11 test", "test", {memory_few_[1], Reg(regs[3])});
      // test has no sign-extended immediate, so 0x7F takes the full operand size here, where add
      // could use one byte.
      for (int64_t value : Boundaries(size)) {
        Add("11 test", "test", {Reg(regs[0]), Number(value)});
        Add("11 test", "test", {Reg(regs[5]), Number(value)});
        Add("11 test", "test", {Sized(memory_few_[2], size), Number(value)});
      }
    }
  }

  void Int() {
    Add("12 int", "int", {Number(3)}, "int3");
    // Replaces the whole text, so that no operand follows the name; our int 3 has to decode as the
    // one-byte form.
    cases_.back().nasm = "int3";
    Add("12 int", "int", {Number(0x21)});
    Add("12 int", "int", {Number(0xFF)});
    Add("12 int", "into", {});
  }

  // Our names without a size letter are the word forms, which nasm spells
  // with a "w" in 32-bit code.
  void SizeBound() {
    for (const char* name : {"cbw", "cwd", "cwde", "cdq", "iretd", "popfd", "pushfd", "popad", "pushad"}) {
      Add("13 16 size bound", name, {});
    }
    for (const char* name : {"iret", "popf", "pushf", "popa", "pusha"}) {
      Add("13 16 size bound", name, {}, std::string(name) + "w");
    }
  }

  void LoadPointer() {
    for (const char* name : {"lea", "lds", "les", "lss", "lfs", "lgs"}) {
      for (int size : {2, 4}) {
        for (const Operand& m : memory_few_) Add("14 pointer", name, {Reg(RegsOf(size)[6]), m});
      }
    }
    for (int size : {2, 4}) {
      Add("22 bound", "bound", {Reg(RegsOf(size)[1]), memory_few_[0]});
    }
  }

  void Mov() {
    for (int size : {1, 2, 4}) {
      const auto& regs = RegsOf(size);
      Add("15 mov reg,reg", "mov", {Reg(regs[1]), Reg(regs[7])});
      for (const Operand& m : memory_all_) {
        Add("15 mov reg,mem", "mov", {Reg(regs[size == 1 ? 0 : 3]), m});
      }
      Add("15 mov mem,reg", "mov", {memory_few_[1], Reg(regs[2])});
      Add("15 mov acc direct", "mov", {Reg(regs[0]), memory_few_[code32_ ? 0 : 2]});
      // In 32-bit code 0x1234 takes 16-bit addressing, and in 16-bit code 0x12345678 takes 32-bit
      // addressing; kIntendedDifferences in nasm_oracle_test.cpp has an entry for both.
      Add("15 mov acc direct", "mov", {Memory(Number(0x1234).ours, Number(0x1234).nasm), Reg(regs[0])});
      Add("15 mov acc direct", "mov", {Memory(Number(0x12345678).ours, Number(0x12345678).nasm), Reg(regs[0])});
      Add("15 mov acc direct", "mov", {Reg(regs[0]), Memory(Number(0x10).ours, Number(0x10).nasm, "es")});
      for (int64_t value : Boundaries(size)) {
        Add("15 mov reg,imm", "mov", {Reg(regs[6]), Number(value)});
        Add("15 mov mem,imm", "mov", {Sized(memory_few_[4], size), Number(value)});
      }
    }
    for (const char* segment : kSegments) {
      Add("15 mov sreg", "mov", {Reg("ax"), Reg(segment)});
      Add("15 mov sreg", "mov", {Reg("esi"), Reg(segment)});
      Add("15 mov sreg", "mov", {memory_few_[0], Reg(segment)});
      // mov can read cs but not load it.
      if (std::string_view(segment) == "cs") continue;
      Add("15 mov sreg", "mov", {Reg(segment), Reg("dx")});
      Add("15 mov sreg", "mov", {Reg(segment), Reg("ebp")});
      Add("15 mov sreg", "mov", {Reg(segment), memory_few_[1]});
    }
    // Outside 64-bit code these moves take 32-bit general registers, so ecx and edi appear in
    // 16-bit code too and need no 66.
    for (const char* special : {"cr0", "cr2", "cr3", "dr0", "dr1", "dr2", "dr3", "dr6", "dr7", "tr6", "tr7"}) {
      Add("15 mov special", "mov", {Reg("ecx"), Reg(special)});
      Add("15 mov special", "mov", {Reg(special), Reg("edi")});
    }
  }

  void PushPop() {
    for (const char* name : {"push", "pop"}) {
      for (int size : {2, 4}) {
        for (int r : {0, 4, 7}) Add("17 push pop", name, {Reg(RegsOf(size)[static_cast<std::size_t>(r)])});
        for (const Operand& m : memory_few_) Add("17 push pop", name, {Sized(m, size)});
      }
      for (const char* segment : kSegments) {
        // pop cs has no encoding from the 286 on, while push cs has.
        if (std::string_view(name) == "pop" && std::string_view(segment) == "cs") continue;
        Add("17 push pop", name, {Reg(segment)});
      }
      Add("17 push pop", name, {memory_few_[0]}, "");
      // With no size typed we take that of the code; nasm's text spells it out as dword or word.
      cases_.back().nasm = std::string(name) + (code32_ ? " dword " : " word ") + memory_few_[0].nasm;
    }
    for (int64_t value : {0LL, 0x7FLL, 0x80LL, -0x80LL, -0x81LL, 0x7FFFLL, 0xFFFFLL}) {
      Add("17 push imm", "push", {Number(value)}, code32_ ? "push dword" : "push word");
    }
    if (code32_) {
      for (int64_t value : {0x12345678LL, 0xFFFFFFFFLL}) Add("17 push imm", "push", {Number(value)}, "push dword");
    }
  }

  void Xchg() {
    for (int size : {1, 2, 4}) {
      const auto& regs = RegsOf(size);
      // Swaps with ax or eax have a one-byte form, whichever operand comes first; byte registers
      // have none.
      Add("18 xchg", "xchg", {Reg(regs[0]), Reg(regs[3])});
      Add("18 xchg", "xchg", {Reg(regs[6]), Reg(regs[0])});
      Add("18 xchg", "xchg", {Reg(regs[1]), Reg(regs[2])});
      Add("18 xchg", "xchg", {Reg(regs[1]), memory_few_[0]});
      Add("18 xchg", "xchg", {memory_few_[1], Reg(regs[2])});
    }
  }

  void Ret() {
    for (const char* name : {"ret", "retn", "retf"}) {
      Add("19 ret", name, {});
      Add("19 ret", name, {Number(8)});
      Add("19 ret", name, {Number(0xFFFF)});
    }
    Add("26 enter", "enter", {Number(0x10), Number(0)});
    Add("26 enter", "enter", {Number(0xFFFF), Number(0xFF)});
  }

  void System() {
    Add("21 arpl", "arpl", {Reg("bx"), Reg("ax")});
    Add("21 arpl", "arpl", {memory_few_[0], Reg("dx")});
    for (const char* name : {"sgdt", "sidt", "lgdt", "lidt"}) {
      for (const Operand& m : memory_few_) Add("27 descriptor table", name, {m});
    }
    for (const char* name : {"sldt", "str", "lldt", "ltr", "verr", "verw", "smsw", "lmsw"}) {
      // The name of this form is compared as a string in kIntendedDifferences, so renaming it here
      // would turn sldt, str and smsw of cx in 32-bit code into failures.
      Add("28 system r/m", name, {Reg("cx")});
      Add("28 system r/m", name, {memory_few_[1]});
    }
  }

  void BitOps() {
    for (const char* name : {"bsf", "bsr", "lar", "lsl"}) {
      for (int size : {2, 4}) {
        Add("23 bit scan", name, {Reg(RegsOf(size)[1]), Reg(RegsOf(size)[2])});
        Add("23 bit scan", name, {Reg(RegsOf(size)[3]), memory_few_[2]});
      }
    }
    for (const char* name : {"bt", "bts", "btr", "btc"}) {
      for (int size : {2, 4}) {
        Add("24 bit test", name, {Reg(RegsOf(size)[1]), Reg(RegsOf(size)[2])});
        Add("24 bit test", name, {memory_few_[0], Reg(RegsOf(size)[3])});
        Add("24 bit test", name, {Reg(RegsOf(size)[5]), Number(0x1F)});
        // With an immediate nothing else gives the operand size, so the memory is Sized. Bit
        // number 0xFF is past the width of the operand but has to stay as typed.
        Add("24 bit test", name, {Sized(memory_few_[1], size), Number(0xFF)});
      }
    }
  }

  void MovExtendSetImul() {
    for (const char* name : {"movsx", "movzx"}) {
      for (int size : {2, 4}) {
        Add("29 movsx movzx", name, {Reg(RegsOf(size)[1]), Reg("bl")});
        Add("29 movsx movzx", name, {Reg(RegsOf(size)[2]), Sized(memory_few_[0], 1)});
        if (size == 2) continue;  // a word source needs a dword destination
        Add("29 movsx movzx", name, {Reg(RegsOf(size)[1]), Reg("si")});
        Add("29 movsx movzx", name, {Reg(RegsOf(size)[2]), Sized(memory_few_[2], 2)});
      }
    }
    for (const char* name :
         {"seto",  "setno", "setb",  "setc",   "setnae", "setae",  "setnb", "setnc", "sete", "setz",
          "setne", "setnz", "setbe", "setna",  "seta",   "setnbe", "sets",  "setns", "setp", "setpe",
          "setnp", "setpo", "setl",  "setnge", "setge",  "setnl",  "setle", "setng", "setg", "setnle"}) {
      Add("30 setcc", name, {Reg("dh")});
      Add("30 setcc", name, {memory_few_[1]});
    }
    for (int size : {2, 4}) {
      const auto& regs = RegsOf(size);
      Add("31 imul", "imul", {Reg(regs[1]), Reg(regs[2])});
      Add("31 imul", "imul", {Reg(regs[1]), memory_few_[0]});
      for (int64_t value : {0x7FLL, 0x80LL, -0x80LL, -0x81LL, 0x1234LL}) {
        // With an immediate, two operands are short for three with the register repeated: imul
        // bx,7Fh means imul bx,bx,7Fh.
        Add("31 imul", "imul", {Reg(regs[3]), Number(value)});
        Add("31 imul", "imul", {Reg(regs[3]), Reg(regs[6]), Number(value)});
        Add("31 imul", "imul", {Reg(regs[7]), memory_few_[1], Number(value)});
      }
      Add("32 shld shrd", "shld", {Reg(regs[1]), Reg(regs[2]), Number(4)});
      Add("32 shld shrd", "shrd", {memory_few_[0], Reg(regs[3]), Number(0x1F)});
      Add("32 shld shrd", "shld", {memory_few_[1], Reg(regs[3]), Reg("cl")});
      Add("32 shld shrd", "shrd", {Reg(regs[6]), Reg(regs[7]), Reg("cl")});
    }
  }

  bool code32_;
  std::vector<Operand> memory_all_;
  std::vector<Operand> memory_few_;
};

}  // namespace

// 64-bit code has its own source of cases, since Generator tells apart just two modes. A size
// other than 64 or 32 would give the 16-bit table.
std::vector<OracleCase> GenerateCases(uint16_t code_size) {
  if (code_size == 64) return GenerateLongModeCases();
  return Generator(code_size).Run();
}

// A text without {T} comes back unchanged, so callers can pass every case through here. The first
// {T} is replaced, and the 3 skips its length. The number gets 0x for nasm and a leading 0 for us,
// so that it starts with a digit even when its first hex digit is a letter.
std::string WithTarget(const std::string& text, uint32_t target, bool nasm_syntax) {
  const std::size_t at = text.find("{T}");
  if (at == std::string::npos) return text;
  const std::string number = nasm_syntax ? "0x" + Hex(target) : "0" + Hex(target);
  return text.substr(0, at) + number + text.substr(at + 3);
}

}  // namespace vorn::assembler::oracle

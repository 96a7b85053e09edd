// The generated table of 64-bit code: every encoder class with the REX
// registers, the 64-bit memory forms (base, index, scale, displacement,
// relative to the next instruction), immediate boundaries and branches, and
// the general-purpose instructions after the 80386.
#include <array>
#include <string>
#include <string_view>

#include "oracle/case_text.h"
#include "oracle/oracle_cases.h"

namespace vorn::assembler::oracle {
namespace {

// Builds pairs of texts for 64-bit instructions, one in our syntax and one in nasm's, and
// assembles nothing itself. The tables hold register names by hardware number, so one number picks
// the same register at each operand size. Generator64 first fills two lists of memory operands, a
// long one and a short one, then runs its groups in turn, and each group appends to the inherited
// cases_. Add joins a name with operands that carry both spellings; where the syntaxes differ in
// more than that, or the text holds a jump target, the case is pushed directly with both texts
// written out.
constexpr std::array<const char*, 16> kReg8 = {"al",  "cl",  "dl",   "bl",   "spl",  "bpl",  "sil",  "dil",
                                               "r8b", "r9b", "r10b", "r11b", "r12b", "r13b", "r14b", "r15b"};
constexpr std::array<const char*, 16> kReg16 = {"ax",  "cx",  "dx",   "bx",   "sp",   "bp",   "si",   "di",
                                                "r8w", "r9w", "r10w", "r11w", "r12w", "r13w", "r14w", "r15w"};
constexpr std::array<const char*, 16> kReg32 = {"eax", "ecx", "edx",  "ebx",  "esp",  "ebp",  "esi",  "edi",
                                                "r8d", "r9d", "r10d", "r11d", "r12d", "r13d", "r14d", "r15d"};
constexpr std::array<const char*, 16> kReg64 = {"rax", "rcx", "rdx", "rbx", "rsp", "rbp", "rsi", "rdi",
                                                "r8",  "r9",  "r10", "r11", "r12", "r13", "r14", "r15"};

// The size is in bytes, and whatever is not 1, 2 or 4 gets the 64-bit names. The result refers to
// a table of static lifetime, so callers may keep the reference.
const std::array<const char*, 16>& RegsOf(int size) {
  return size == 1 ? kReg8 : size == 2 ? kReg16 : size == 4 ? kReg32 : kReg64;
}

// Every 64-bit base alone with the displacement boundaries; bases with
// indexes at every scale (rsp/r12 and rbp/r13 are the special low bits);
// an index alone; 32-bit addressing; bare addresses; overrides.
std::vector<Operand> Memory64All() {
  std::vector<Operand> forms;
  // 0x7F is the last displacement that fits a signed byte and 0x80 the first that needs four
  // bytes. -0x80 is absent: the round-trip table records that the assembler writes it at full
  // width although it would fit a byte.
  for (const char* base : kReg64) {
    // clang-format off
    for (const auto& [present, value] : {std::pair{false, 0LL}, {true, 0x7FLL}, {true, -0x7FLL}, {true, 0x80LL},
                                         {true, 0x12345678LL}}) {
      // clang-format on
      const Operand d = Displacement(present, value);
      forms.push_back(Memory(base + d.ours, base + d.nasm));
    }
  }
  static constexpr std::array<const char*, 4> kScales = {"", "*2", "*4", "*8"};
  // rsp and r12 share the low bits 100, which in ModRM announce a SIB byte. rbp and r13 share 101,
  // which without a displacement means no base, so a plain [r13] has to carry a zero displacement
  // byte.
  for (const char* base : {"rax", "rsp", "rbp", "r12", "r13", "r15"}) {
    // rsp cannot be an index, since index 100 without REX.X means none. r12 has the same low bits
    // but is a real index through REX.X, so it belongs here.
    for (const char* index : {"rcx", "rbp", "r9", "r12", "r14"}) {
      for (const char* scale : kScales) {
        for (const auto& [present, value] : {std::pair{false, 0LL}, {true, 0x10LL}, {true, 0x1000LL}}) {
          const Operand d = Displacement(present, value);
          const std::string inside = std::string(base) + "+" + index + scale;
          forms.push_back(Memory(inside + d.ours, inside + d.nasm));
        }
      }
    }
  }
  // Without a base the SIB form carries a four-byte displacement even for 0x40. nosplit keeps nasm
  // from turning rcx*2 into rcx+rcx, which would have a base and a one-byte displacement.
  for (const char* inside : {"rcx*2", "r9*4", "r13*8", "rbp*8"}) {
    forms.push_back({"[" + std::string(inside) + "+" + Number(0x40).ours + "]",
                     "[nosplit " + std::string(inside) + "+" + Number(0x40).nasm + "]"});
  }
  forms.push_back({"[rbx][r12]*8", "[rbx+r12*8]"});  // as the Code view writes it
  // The scaled register stands first in our text, so the scale and not the position must decide
  // which register is the index.
  forms.push_back({"[rcx*4+rax]", "[rax+rcx*4]"});
  // clang-format off
  for (const char* inside : {"eax", "r8d", "esp", "r13d", "eax+ecx*2", "r9d+r10d*8+" "0100"}) {
    // clang-format on
    std::string nasm = inside;
    // Our numbers are hexadecimal without a mark, nasm's need 0x. The last form becomes
    // r9d+r10d*8+0x100; the others hold no number and serve both syntaxes unchanged.
    if (nasm.ends_with("0100")) nasm = nasm.substr(0, nasm.size() - 4) + "0x100";
    forms.push_back(Memory(inside, nasm));
  }
  // In 64-bit code the old encoding of a bare address means relative to the next instruction, so
  // an absolute one goes through a SIB byte with neither base nor index.
  forms.push_back(Memory(Number(0x1234).ours, Number(0x1234).nasm));
  forms.push_back(Memory(Number(0x12345678).ours, Number(0x12345678).nasm));
  // fs and gs are the segments whose base still counts in 64-bit addressing.
  for (const char* segment : {"fs", "gs"}) {
    forms.push_back(Memory("rbx+rcx*4+" + Number(8).ours, "rbx+rcx*4+" + Number(8).nasm, segment));
    forms.push_back(Memory(Number(0x28).ours, Number(0x28).nasm, segment));
  }
  return forms;
}

// Good for one run: Run moves the finished list out of the object.
class Generator64 : public CaseWriter {
 public:
  Generator64() {
    memory_all_ = Memory64All();
    // The order matters, because the groups pick these by index: 0 is the plain base, 1 needs a
    // SIB byte for rsp, 2 uses REX for base and index, 3 has 32-bit addressing and 4 a segment
    // override. Inserting a form in the middle silently changes what many cases exercise.
    memory_few_ = {Memory("rbx", "rbx"), Memory("rsp+" + Number(8).ours, "rsp+" + Number(8).nasm),
                   Memory("r12+r13*4+" + Number(0x100).ours, "r12+r13*4+" + Number(0x100).nasm),
                   Memory("eax+ecx", "eax+ecx"), Memory("r9", "r9", "fs")};
  }

  // The groups do not read each other's cases, so their order only sets the order of the list.
  std::vector<OracleCase> Run() {
    General();
    MemoryForms();
    Relative();
    Branches();
    Stack();
    Moves();
    Later();
    return std::move(cases_);
  }

 private:
  // Values on both sides of each change in immediate encoding. For words 0x7F and -0x80 still fit
  // a sign-extended byte, while 0x80 and -0x81 do not; for bytes 0xFF and -1 are two spellings of
  // the same bits.
  static std::vector<int64_t> Boundaries(int size) {
    if (size == 1) return {0, 1, 0x7F, 0x80, 0xFF, -1, -0x7F, -0x80};
    if (size == 2) return {0, 0x7F, 0x80, -0x7F, -0x80, -0x81, 0x7FFF, 0x8000, 0xFFFF, -0x8000};
    // Sizes 4 and 8 share this list. A 64-bit instruction sign-extends a 32-bit immediate, so the
    // values stay within -0x80000000 to 0x7FFFFFFF, which is valid for both.
    return {0x7F, 0x80, -0x7F, -0x80, -0x81, 0x7FFFFFFF, -0x80000000LL};
  }

  // The r/m classes (1, 2, 4, 9, 11, 18, 23, 24, 29-32) at every size with
  // low and high registers.
  void General() {
    for (int size : {1, 2, 4, 8}) {
      const auto& regs = RegsOf(size);
      // The second register is (r + 5) % 16, which gives the pairs 0-5, 3-8, 6-11, 9-14, 12-1 and
      // 15-4. Together they cover low and high registers in both positions, hence each combination
      // of the two REX extension bits. At byte size 6 and 4 are sil and spl, which need a REX
      // prefix of their own.
      for (int r : {0, 3, 6, 9, 12, 15}) {
        const Operand reg = Reg(regs[static_cast<std::size_t>(r)]);
        const Operand other = Reg(regs[static_cast<std::size_t>((r + 5) % 16)]);
        for (const char* name : {"div", "idiv", "mul", "neg", "not", "imul", "inc", "dec"}) Add("1 9 r/m", name, {reg});
        for (const char* name : {"add", "or", "adc", "sbb", "and", "sub", "xor", "cmp", "test", "xchg", "mov"}) {
          Add("2 11 18 15 reg,reg", name, {reg, other});
          // r % 5 runs through 0, 3, 1, 4, 2, 0, so each of the five short memory forms is met.
          Add("2 11 18 15 reg,mem", name, {reg, memory_few_[static_cast<std::size_t>(r) % memory_few_.size()]});
        }
        // The three counts select three encodings: a count of 1 has its own opcode, cl another,
        // and 7 needs an immediate byte.
        for (const char* name : {"rol", "ror", "rcl", "rcr", "shl", "shr", "sar"}) {
          Add("4 shift", name, {reg, Number(1)});
          Add("4 shift", name, {reg, Reg("cl")});
          Add("4 shift", name, {reg, Number(7)});
        }
      }
      for (const char* name : {"add", "and", "cmp", "test", "mov"}) {
        // nasm takes mov r64 with a positive number for mov r32.
        const std::string strict = size == 8 && std::string_view(name) == "mov" ? "strict dword " : "";
        for (int64_t value : Boundaries(size)) {
          const Operand number = Number(value);
          // Only nasm's text gets the strict prefix. It holds nasm to the sign-extended 32-bit
          // form of mov, which our text is expected to produce.
          const Operand wide = {number.ours, strict + number.nasm};
          // Register 0 is the accumulator, which has short immediate forms of its own; register 10
          // has to take the general form.
          Add("2 11 15 imm", name, {Reg(regs[0]), wide});
          Add("2 11 15 imm", name, {Reg(regs[10]), wide});
          // Neither the memory operand nor the number implies a width, so Sized states it. With
          // the width given, mov needs no strict prefix here.
          Add("2 11 15 imm", name, {Sized(memory_few_[2], size), Number(value)});
        }
      }
      for (const char* name : {"inc", "neg", "not"}) Add("1 9 r/m", name, {Sized(memory_few_[1], size)});
      // The instructions below have no form with a byte destination.
      if (size == 1) continue;
      for (const char* name : {"bsf", "bsr", "imul"}) {
        Add("23 31 reg,r/m", name, {Reg(regs[9]), Reg(regs[2])});
        Add("23 31 reg,r/m", name, {Reg(regs[1]), memory_few_[2]});
      }
      for (const char* name : {"bt", "bts"}) {
        Add("24 bit test", name, {Reg(regs[9]), Reg(regs[2])});
        Add("24 bit test", name, {memory_few_[2], Reg(regs[1])});
      }
      Add("24 bit test", "btc", {Reg(regs[13]), Number(0x1F)});
      // 0x10 fits a signed byte and can use the short form 6B, 0x1234 needs the full-width form
      // 69.
      Add("31 imul", "imul", {Reg(regs[8]), Reg(regs[3]), Number(0x10)});
      Add("31 imul", "imul", {Reg(regs[3]), memory_few_[4], Number(0x1234)});
      Add("32 shld shrd", "shld", {Reg(regs[1]), Reg(regs[14]), Number(4)});
      Add("32 shld shrd", "shrd", {memory_few_[0], Reg(regs[11]), Reg("cl")});
      Add("29 movsx movzx", "movzx", {Reg(regs[9]), Reg("sil")});
      Add("29 movsx movzx", "movsx", {Reg(regs[2]), Sized(memory_few_[1], 1)});
      // A 16-bit source can only be extended into a wider register, which rules out size 2.
      if (size >= 4) Add("29 movsx movzx", "movzx", {Reg(regs[12]), Reg("r10w")});
    }
    for (const char* name : {"sete", "setne", "setg"}) {
      // ah and spl have the same register number, 4. The presence of a REX prefix tells them
      // apart: ah must be encoded without one, spl with one.
      for (const char* reg : {"al", "spl", "dil", "r9b", "r15b", "ah"}) Add("30 setcc", name, {Reg(reg)});
      Add("30 setcc", name, {memory_few_[2]});
    }
    for (const char* name : {"lea", "lfs", "lss"}) {
      for (int size : {2, 4, 8}) Add("14 pointer", name, {Reg(RegsOf(size)[11]), memory_few_[2]});
    }
  }

  // Every addressing form through one instruction each way.
  void MemoryForms() {
    // The first case puts the form beside a high register, so REX extends both operands. The
    // second adds an immediate that follows the displacement. Each form in the long list therefore
    // yields two cases.
    for (const Operand& m : memory_all_) {
      Add("64-bit memory forms", "add", {Reg("r9"), m});
      Add("64-bit memory forms", "mov", {Sized(m, 4), Number(5)});
    }
  }

  // Memory relative to the next instruction, written as the target.
  void Relative() {
    // The stored displacement is the delta less the instruction's length. For the 7-byte lea a
    // delta of 0x10 is stored as 9, and a delta of 0 points back at the instruction itself.
    for (int64_t delta : {0LL, 0x10LL, -0x10LL, 0x12345LL, -0x800LL}) {
      // nasm makes only an address from the section start relative.
      const std::string ours = "[rip={T}]", nasm = "[rel $$-0x1000+{T}]";
      cases_.push_back({"rip-relative", "mov eax," + ours, "mov eax," + nasm, true, delta});
      cases_.push_back({"rip-relative", "lea r13," + ours, "lea r13," + nasm, true, delta});
      // An immediate follows the displacement here and still counts towards the next instruction:
      // 7 bytes in all, so 0x10 is stored as 9. The mov and imul below end in four immediate
      // bytes, which makes them 11 bytes long and the stored value 5.
      cases_.push_back({"rip-relative", "cmp b," + ours + ",05", "cmp byte " + nasm + ",0x5", true, delta});
      cases_.push_back({"rip-relative", "mov q," + ours + ",-01", "mov qword " + nasm + ",-0x1", true, delta});
      cases_.push_back({"rip-relative", "imul rax," + ours + ",01000", "imul rax," + nasm + ",0x1000", true, delta});
      cases_.push_back({"rip-relative", "jmp q," + ours, "jmp qword " + nasm, true, delta});
    }
  }

  void Branches() {
    for (const char* name : {"jo", "jb", "je", "jne", "jbe", "ja", "js", "jl", "jge", "jle", "jg"}) {
      // Deltas count from the start of the jump, and a short one is 2 bytes long. 2 + 0x7F and 2 -
      // 0x80 are thus the farthest short targets. 2 + 0x80 needs the 6-byte near form, which then
      // stores 0x82 - 6 = 0x7C.
      for (int64_t delta : {2, 2 + 0x7F, 2 - 0x80, 2 + 0x80, 0x1000, -0x1000, 0x12345678}) {
        AddJump("5 jcc", name, name, delta);
      }
    }
    for (const char* name : {"loop", "loope", "loopne", "jrcxz"}) {
      // These exist only with a one-byte displacement, so no farther target can be asked for.
      for (int64_t delta : {2, 2 + 0x7F, 2 - 0x7F}) AddJump("5 loop", name, name, delta);
    }
    // The 32-bit counter takes an address-size prefix in 64-bit code. The instruction is 3 bytes
    // long, and its farthest forward target lies at 3 + 0x7F.
    for (int64_t delta : {3, 3 + 0x7F}) AddJump("5 loop", "jecxz", "jecxz", delta);
    for (const char* name : {"call", "jmp"}) {
      // 5 is the length of a call, so that delta stores a displacement of 0. A jmp to the same
      // target fits the 2-byte form and stores 3.
      for (int64_t delta : {0, 5, 0x100, -0x100, 0x7000000}) AddJump("8 near", name, name, delta);
      for (const char* reg : {"rax", "r11", "rsp", "r13"}) Add("8 register", name, {Reg(reg)});
      for (const Operand& m : memory_few_) {
        Add("8 near memory", name, {Sized(m, 8)});
        // nasm's size word names the offset alone. Our f goes with a 32-bit offset plus selector,
        // 6 bytes, and the t below with a 64-bit offset plus selector, 10 bytes.
        cases_.push_back(
            {"8 far memory", std::string(name) + " f," + m.ours, std::string(name) + " dword far " + m.nasm});
        cases_.push_back(
            {"8 far memory", std::string(name) + " t," + m.ours, std::string(name) + " qword far " + m.nasm});
      }
    }
    AddJump("8 jmp short", "jmp short", "jmp short", 0x20);
    for (const char* name : {"ret", "retf"}) {
      Add("19 ret", name, {});
      Add("19 ret", name, {Number(0x10)});
    }
  }

  void Stack() {
    for (const char* name : {"push", "pop"}) {
      // Registers are pushed at 8 and 2 bytes, since 64-bit code has no 4-byte push or pop.
      for (int r : {0, 4, 5, 8, 12, 15}) {
        Add("17 push pop", name, {Reg(kReg64[static_cast<std::size_t>(r)])});
        Add("17 push pop", name, {Reg(kReg16[static_cast<std::size_t>(r)])});
      }
      for (const Operand& m : memory_few_) {
        Add("17 push pop", name, {Sized(m, 8)});
        Add("17 push pop", name, {Sized(m, 2)});
      }
      Add("17 push pop", name, {Reg("fs")});
      Add("17 push pop", name, {Reg("gs")});
    }
    // -0x80 to 0x7F fit the one-byte form. 0x80 and -0x81 are the first that do not, and the last
    // two are the limits of the sign-extended 32-bit form.
    for (int64_t value : {0LL, 0x7FLL, 0x80LL, -0x80LL, -0x81LL, 0x7FFFFFFFLL, -0x80000000LL}) {
      Add("17 push imm", "push", {Number(value)}, "push qword");
    }
    for (const char* name : {"pushf", "popf", "leave"})
      Add("16 flags", name, {}, std::string(name) == "leave" ? "" : std::string(name) + "q");
    Add("26 enter", "enter", {Number(0x20), Number(0)});
  }

  void Moves() {
    for (int r : {0, 9, 15}) {
      const char* reg = kReg64[static_cast<std::size_t>(r)];
      // None of these survives sign extension from 32 bits, so each needs the full eight-byte
      // immediate. The last is -0x100000000 when read as signed.
      for (uint64_t value : {0x100000000ULL, 0x123456789ABCDEF0ULL, 0xFFFFFFFF00000000ULL}) {
        // Our number gets a leading 0 because it must start with a decimal digit:
        // 0FFFFFFFF00000000.
        cases_.push_back({"15 mov imm64", std::string("mov ") + reg + ",0" + Hex(value),
                          std::string("mov ") + reg + ",0x" + Hex(value)});
      }
      // movabs keeps the eight-byte immediate even for 5; nasm shortens it unless told strict
      // qword.
      cases_.push_back(
          {"36 movabs", std::string("movabs ") + reg + ",05", std::string("mov ") + reg + ",strict qword 0x5"});
    }
    // Only the accumulator can be moved to or from a full 64-bit address. The store uses an
    // address that would fit 32 bits, to show that movabs still writes all eight bytes.
    for (const char* acc : {"al", "ax", "eax", "rax"}) {
      cases_.push_back({"36 movabs", std::string("movabs ") + acc + ",[01122334455667788]",
                        std::string("mov ") + acc + ",[qword 0x1122334455667788]"});
      cases_.push_back(
          {"36 movabs", std::string("movabs [012345678],") + acc, std::string("mov [qword 0x12345678],") + acc});
    }
    for (const char* reg : {"rax", "r9", "r12"}) {
      Add("35 movsxd", "movsxd", {Reg(reg), Reg("ecx")});
      Add("35 movsxd", "movsxd", {Reg(reg), Reg("r14d")});
      Add("35 movsxd", "movsxd", {Reg(reg), Sized(memory_few_[2], 4)});
    }
    // cr8 can only be named through a REX bit, as can r10 on the other side.
    for (const char* special : {"cr0", "cr2", "cr3", "cr4", "cr8", "dr0", "dr7"}) {
      Add("15 mov special", "mov", {Reg("rcx"), Reg(special)});
      Add("15 mov special", "mov", {Reg(special), Reg("r10")});
    }
    for (const char* segment : {"es", "ds", "fs", "gs"}) {
      Add("15 mov sreg", "mov", {Reg("eax"), Reg(segment)});
      Add("15 mov sreg", "mov", {Reg("r9"), Reg(segment)});
      Add("15 mov sreg", "mov", {Reg(segment), Reg("r9d")});
      Add("15 mov sreg", "mov", {memory_few_[2], Reg(segment)});
    }
    // cbw, cwde and cdqe share one opcode, as do cwd, cdq and cqo, and the two iret forms; only
    // the operand-size prefix or REX.W differs.
    for (const char* name : {"cdqe", "cqo", "cdq", "cwde", "cbw", "cwd", "iretq", "iretd"}) {
      Add("13 16 33 size bound", name, {});
    }
    for (const char* name : {"movsq", "cmpsq", "stosq", "lodsq", "scasq", "movsd", "stosw", "lodsb"}) {
      Add("3 34 string", name, {});
      cases_.push_back({"3 34 string", std::string("rep ") + name, std::string("rep ") + name});
    }
    for (const char* name : {"in", "out"}) {
      for (const char* acc : {"al", "ax", "eax"}) {
        if (std::string_view(name) == "in") {
          Add("10 in out", name, {Reg(acc), Reg("dx")});
          Add("10 in out", name, {Reg(acc), Number(0x60)});
        } else {
          Add("10 in out", name, {Reg("dx"), Reg(acc)});
        }
      }
    }
    for (const char* name : {"clc", "hlt", "lahf", "nop", "cld"}) Add("6 one byte", name, {});
    // int 3 takes the one-byte breakpoint in our assembler. nasm does that only for the name int3
    // and would give int 3 two bytes.
    cases_.push_back({"12 int", "int 03", "int3"});
    Add("12 int", "int", {Number(0x80)});
    for (const char* name : {"sgdt", "lidt"}) Add("27 descriptor table", name, {memory_few_[2]});
    for (const char* name : {"sldt", "ltr", "verr"}) Add("28 system r/m", name, {memory_few_[1]});
  }

  // The general-purpose instructions after the 80386.
  void Later() {
    for (const char* name :
         {"cpuid", "rdtsc",  "rdtscp", "ud2",    "endbr64",  "endbr32", "syscall", "swapgs", "rdmsr", "wrmsr", "rdpmc",
          "pause", "lfence", "mfence", "sfence", "sysenter", "invd",    "wbinvd",  "xgetbv", "clac",  "stac",  "rsm"}) {
      Add("37 no operands", name, {});
    }
    Add("37 no operands", "sysretq", {}, "o64 sysret");
    // cmovg and cmovnle are two names of the same condition and must give the same opcode.
    for (const char* name : {"cmovo", "cmovb", "cmove", "cmovne", "cmova", "cmovs", "cmovl", "cmovg", "cmovnle"}) {
      for (int size : {2, 4, 8}) {
        Add("23 cmovcc", name, {Reg(RegsOf(size)[9]), Reg(RegsOf(size)[3])});
        Add("23 cmovcc", name, {Reg(RegsOf(size)[1]), memory_few_[2]});
      }
    }
    for (int size : {1, 2, 4, 8}) {
      const auto& regs = RegsOf(size);
      for (const char* name : {"cmpxchg", "xadd"}) {
        Add("40 cmpxchg xadd", name, {Reg(regs[1]), Reg(regs[10])});
        Add("40 cmpxchg xadd", name, {memory_few_[2], Reg(regs[6])});
      }
      if (size == 1) continue;
      for (const char* name : {"popcnt", "lzcnt", "tzcnt"}) {
        Add("38 F3 0F", name, {Reg(regs[12]), Reg(regs[2])});
        Add("38 F3 0F", name, {Reg(regs[3]), memory_few_[1]});
      }
      // movbe has no form between two registers, so it is covered once as a load and once as a
      // store.
      Add("39 movbe", "movbe", {Reg(regs[9]), memory_few_[0]});
      Add("39 movbe", "movbe", {memory_few_[2], Reg(regs[4])});
      Add("42 group", "rdrand", {Reg(regs[11])});
      Add("42 group", "rdseed", {Reg(regs[2])});
      Add("6 long nop", "nop", {Sized(memory_few_[2], size)});
    }
    for (const char* reg : {"eax", "r9d", "rax", "r15"}) Add("41 bswap", "bswap", {Reg(reg)});
    for (const char* name : {"cmpxchg8b", "cmpxchg16b", "clflush", "invlpg", "prefetchnta", "prefetcht0", "prefetchw",
                             "fxsave", "xsave"}) {
      Add("42 group", name, {memory_few_[2]});
    }
    for (int size : {4, 8}) {
      const auto& regs = RegsOf(size);
      // In these the last operand is the one that may be memory. In the next group it is the
      // middle one, and the last register goes into the VEX prefix.
      for (const char* name : {"andn", "pdep", "pext", "mulx"}) {
        Add("43 bit manipulation", name, {Reg(regs[9]), Reg(regs[2]), Reg(regs[14])});
        Add("43 bit manipulation", name, {Reg(regs[1]), Reg(regs[12]), Sized(memory_few_[2], size)});
      }
      for (const char* name : {"bzhi", "bextr", "sarx", "shlx", "shrx"}) {
        Add("43 bit manipulation", name, {Reg(regs[10]), Reg(regs[3]), Reg(regs[13])});
        Add("43 bit manipulation", name, {Reg(regs[0]), Sized(memory_few_[4], size), Reg(regs[8])});
      }
      for (const char* name : {"blsr", "blsmsk", "blsi"}) {
        Add("43 bit manipulation", name, {Reg(regs[11]), Reg(regs[6])});
        Add("43 bit manipulation", name, {Reg(regs[2]), Sized(memory_few_[1], size)});
      }
      Add("43 bit manipulation", "rorx", {Reg(regs[15]), Reg(regs[4]), Number(0x1F)});
      Add("43 bit manipulation", "rorx", {Reg(regs[5]), Sized(memory_few_[3], size), Number(3)});
    }
    for (const char* name : {"rdfsbase", "wrgsbase"}) {
      Add("42 group", name, {Reg("rax")});
      Add("42 group", name, {Reg("r10d")});
    }
  }

  std::vector<Operand> memory_all_;
  std::vector<Operand> memory_few_;
};

}  // namespace

// Each call builds a new generator, so the returned lists are independent and equal.
std::vector<OracleCase> GenerateLongModeCases() { return Generator64().Run(); }

}  // namespace vorn::assembler::oracle

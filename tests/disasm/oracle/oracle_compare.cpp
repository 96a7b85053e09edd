#include "disasm/oracle/oracle_compare.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>

#include "disasm/decode_helpers.h"
#include "disasm/decoder.h"

namespace vorn::disasm::oracle {
namespace {

bool IsPrefixByte(uint8_t b) {
  switch (b) {
    case 0x26: case 0x2E: case 0x36: case 0x3E: case 0x64: case 0x65:
    case 0x66: case 0x67: case 0xF0: case 0xF2: case 0xF3:
      return true;
    default:
      return false;
  }
}

// In 64-bit code REX (40-4F) is a prefix too.
uint32_t SkipPrefixes(const std::vector<uint8_t>& data, uint32_t start, uint32_t end, uint16_t size) {
  while (start < end && (IsPrefixByte(data[start]) || (size == 64 && (data[start] & 0xF0) == 0x40))) ++start;
  return start;
}

// The first word of one of our lines.
std::string OurMnemonicWord(const std::string& text) { return text.substr(0, text.find(' ')); }

// The mnemonic a line of ours shows: a repeat prefix with a string
// instruction names the string instruction.
std::string OurMnemonic(const InstructionLine& line) {
  const std::string text = testing::InstructionText(line);
  if (text.rfind("int 3", 0) == 0) return "int 3";
  if (text.rfind("???", 0) == 0) return "???";
  std::string mnemonic = text.substr(0, text.find(' '));
  if (mnemonic == "repe" || mnemonic == "repne") {
    const std::string operand = testing::LineColumns(line, kOperandColumn);
    if (!operand.empty()) return operand;
  }
  return mnemonic;
}

bool IsReferencePrefix(const std::string& word) {
  static const std::set<std::string> kWords = {
      "rep",    "repz",   "repe",   "repnz", "repne", "lock", "data16", "data32", "addr16",   "addr32",
      "es",     "cs",     "ss",     "ds",    "fs",    "gs",   "bnd",    "notrack", "xacquire", "xrelease"};
  return kWords.count(word) != 0 || word.rfind("rex", 0) == 0;  // rex, rex.W, rex.WRB ...
}

// The reference names string instructions by their operands' size.
std::string StringSuffix(const std::string& mnemonic, const std::string& rest) {
  static const std::set<std::string> kStrings = {"movs", "cmps", "stos", "lods", "scas", "ins", "outs"};
  if (kStrings.count(mnemonic) == 0) return mnemonic;
  if (rest.find("QWORD PTR") != std::string::npos) return mnemonic + "q";
  if (rest.find("DWORD PTR") != std::string::npos) return mnemonic + "d";
  if (rest.find("WORD PTR") != std::string::npos) return mnemonic + "w";
  if (rest.find("BYTE PTR") != std::string::npos) return mnemonic + "b";
  return mnemonic;
}

std::string ReferenceMnemonic(const std::string& text) {
  std::istringstream words(text);
  std::string word;
  std::string last_prefix;
  while (words >> word) {
    if (!IsReferencePrefix(word)) {
      std::string rest;
      std::getline(words, rest);
      return StringSuffix(word, rest);
    }
    last_prefix = word;
  }
  return last_prefix;
}

// --- The intended differences ----------------------------------------------

struct Pair {
  const Instruction& ours;
  const Instruction& theirs;
  const std::vector<uint8_t>& data;
  uint16_t size;

  uint8_t Op(int i) const {
    const std::size_t at = ours.opcode + static_cast<std::size_t>(i);
    return at < data.size() ? data[at] : 0;
  }
  int Reg() const { return (Op(Op(0) == 0x0F ? 2 : 1) >> 3) & 7; }
  int Mod() const { return Op(Op(0) == 0x0F ? 2 : 1) >> 6; }
  bool OursIs(const char* m) const { return ours.mnemonic == m; }
  bool TheirsIs(const char* m) const { return theirs.mnemonic == m; }
  bool TheirsStartsWith(char c) const { return !theirs.mnemonic.empty() && theirs.mnemonic[0] == c; }
};

enum class Scope { kMnemonic, kAny };  // kAny: boundaries may part as well

// kAlias: the same instruction under another name (ours or the
// reference's spelling); kOther: a difference of decoding.
enum class Kind { kAlias, kOther };

struct Rule {
  const char* name;
  const char* reason;
  Scope scope;
  bool (*applies)(const Pair&);
  Kind kind = Kind::kOther;
};

// The group members the 80386 maps leave undefined, which we show as "???  "
// with the group's operands and length, where the reference knows a later
// instruction or gives up after a byte count of its own.
bool UndefinedGroupMember(const Pair& p) {
  if (!p.OursIs("???")) return false;
  const uint8_t op = p.Op(0);
  const int reg = p.Reg();
  if (op == 0xC0 || op == 0xC1 || (op >= 0xD0 && op <= 0xD3)) return reg == 6;
  if (op == 0xFE) return reg >= 2;
  if (op == 0xFF) return reg == 7 || ((reg == 3 || reg == 5) && p.Mod() == 3);
  if (op == 0xC6 || op == 0xC7 || op == 0x8F) return reg != 0;
  if (op != 0x0F) return false;
  if (p.Op(1) == 0x00) return reg >= 6;
  if (p.Op(1) == 0x01) return reg == 5 || reg == 7;
  if (p.Op(1) == 0xBA) return reg <= 3;
  return false;
}

// Second bytes of 0F that we leave undefined although some processor gave
// them an instruction: the 3DNow! prefix 0F 0F and femms (0F 0E), getsec
// (0F 37), jmpe (0F B8 without F3) and VIA's cipher instructions (0F A6, A7),
// 2 bytes of "???  " where the reference names them or reads on and gives
// up. Every other 0F instruction the reference names, we name too.
bool PostThreeEightySixTwoByte(const Pair& p) {
  if (!p.OursIs("???") || p.Op(0) != 0x0F || p.ours.end - p.ours.opcode != 2) return false;
  const uint8_t b = p.Op(1);
  return b == 0x0E || b == 0x0F || b == 0x37 || b == 0xA6 || b == 0xA7 || b == 0xB8;
}

// The bytes that are les, lds and bound before a register ModRM for us but
// VEX or EVEX prefixes for the reference: C4 and C5 in 16-bit code (in 32-bit
// code we read VEX there too), 62 in 16- and 32-bit code.
bool LegacyVectorByte(const Pair& p) {
  const uint8_t op = p.Op(0);
  return (p.size == 16 && (op == 0xC4 || op == 0xC5)) || (p.size != 64 && op == 0x62);
}

bool Listed(const std::string& mnemonic, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (mnemonic == name) return true;
  }
  return false;
}

// The reference writes the operand size into these mnemonics (pushw, calld,
// retfw, lgdtd ...) where the size differs from the code size or is implied.
bool SizeSuffix(const Pair& p) {
  const std::string& ours = p.ours.mnemonic;
  const std::string& theirs = p.theirs.mnemonic;
  if (theirs != ours + "w" && theirs != ours + "d" && theirs != ours + "q") return false;
  return Listed(ours, {"call", "jmp", "push", "pop", "enter", "leave", "iret", "pusha", "popa", "pushf", "popf",
                       "retf", "lgdt", "lidt", "sgdt", "sidt", "sysexit"});
}

// In 32-bit code the names of pusha, popa, pushf, popf and iret carry their
// d; the reference leaves it out.
bool ThirtyTwoBitName(const Pair& p) {
  return p.size != 16 && Listed(p.ours.mnemonic, {"pushad", "popad", "pushfd", "popfd", "iretd"}) &&
         p.ours.mnemonic == p.theirs.mnemonic + "d";
}

// A run of prefixes: the reference prints one that is longer than an
// instruction on its own line, or cuts the run at the processor's limit of
// 15 bytes and gives up; we show each surplus segment prefix as a line.
bool PrefixRun(const Pair& p) {
  if (IsReferencePrefix(p.theirs.mnemonic)) return true;
  return p.TheirsIs("(bad)") && p.theirs.end - p.theirs.start >= 15 && !p.ours.prefix_lines.empty();
}

// Every difference our decoder is meant to have from the reference, in one
// table. The first rule that fits a difference explains it. A rule of scope
// kMnemonic explains only pairs whose boundaries agree; one of scope kAny
// also explains parting boundaries, and lists the bytes it applies to.
//
// Two differences are taken care of before comparing and need no rule: lone
// prefix lines (our decoder shows a prefix that the next instruction does not
// use on a line of its own: "es:", "lock", "repe", "repne") are merged into
// the instruction after them, and our wait joins a coprocessor instruction
// after it where the reference prints the two as one (DecodeOurs,
// MergeWaits). Prefix words are not compared, so "repe" against the
// reference's "rep"/"repz" needs no rule either.
const Rule kIntendedDifferences[] = {
    {"jmps", "EB is named jmps, so the short jump reads apart from E9", Scope::kMnemonic,
     [](const Pair& p) { return p.OursIs("jmps") && p.TheirsIs("jmp"); }, Kind::kAlias},
    {"retn", "C3 and C2 are named retn, the near return beside retf", Scope::kMnemonic,
     [](const Pair& p) { return p.OursIs("retn") && (p.TheirsIs("ret") || p.TheirsIs("retw") || p.TheirsIs("retd")); }, Kind::kAlias},
    {"int 3", "CC is shown as \"int 3\"", Scope::kMnemonic,
     [](const Pair& p) { return p.OursIs("int 3") && p.TheirsIs("int3"); }, Kind::kAlias},
    {"esc", "coprocessor opcodes D8-DF are all esc, measured but not named", Scope::kMnemonic,
     [](const Pair& p) { return p.OursIs("esc") && (p.TheirsStartsWith('f') || p.TheirsIs("(bad)")); }},
    {"wait", "9B is wait (the reference says fwait)", Scope::kMnemonic,
     [](const Pair& p) { return p.OursIs("wait") && p.TheirsIs("fwait"); }, Kind::kAlias},
    {"setalc", "D6 is the undocumented setalc", Scope::kMnemonic,
     [](const Pair& p) { return p.OursIs("setalc") && p.Op(0) == 0xD6; }},
    {"loadall", "0F 05 and 0F 07 are the 80286/80386 loadall opcodes (later reused)", Scope::kMnemonic,
     [](const Pair& p) { return p.OursIs("loadall286") || p.OursIs("loadall386"); }},
    {"nop", "90 is nop also behind F3 (pause) and 66 (xchg ax,ax); a lone repe is its own line",
     Scope::kMnemonic,
     [](const Pair& p) { return p.OursIs("nop") && (p.TheirsIs("pause") || p.TheirsIs("xchg")); }, Kind::kAlias},
    {"32-bit names", "in 32-bit code pusha, popa, pushf, popf and iret carry their d", Scope::kMnemonic,
     ThirtyTwoBitName, Kind::kAlias},
    {"size suffix", "the reference writes the operand size into some mnemonics (pushw, retfw, calld)",
     Scope::kMnemonic, SizeSuffix, Kind::kAlias},
    {"undefined group members", "members the 80386 maps leave undefined are \"???  \" with the group's operands "
                                "and length (C0-D3 /6, FE /2-/7, FF /7, FF /3 /5 with a register, 8F and C6/C7 "
                                "/1-/7, 0F 00 /6 /7, 0F 01 /5 /7, 0F BA /0-/3)",
     Scope::kAny, UndefinedGroupMember},
    {"unnamed two-byte opcodes", "0F 0E, 0F 0F (3DNow!), 0F 37 (getsec), 0F B8 without F3 (jmpe) and 0F A6, "
                                 "0F A7 (VIA) are 2 bytes of \"???  \"",
     Scope::kAny, PostThreeEightySixTwoByte},
    {"segment register moves", "8C/8E with reg 6 or 7, and 8E into cs, are one byte of \"???  \"", Scope::kAny,
     [](const Pair& p) { return (p.Op(0) == 0x8C || p.Op(0) == 0x8E) && p.OursIs("???"); }},
    {"vector prefixes", "in 16-bit code C4, C5 and 62 with a register operand are les, lds and bound, not the "
                        "later VEX and EVEX prefixes; in 32-bit code so is 62 (EVEX)",
     Scope::kAny,
     [](const Pair& p) { return LegacyVectorByte(p) && p.Mod() == 3; }},
    {"invalid register operands", "lea, les, lds, lss, lfs, lgs and bound with a register operand decode; "
                                  "the reference rejects them",
     Scope::kAny,
     [](const Pair& p) {
       const uint8_t op = p.Op(0);
       const bool two_byte_load = op == 0x0F && (p.Op(1) == 0xB2 || p.Op(1) == 0xB4 || p.Op(1) == 0xB5);
       return (op == 0x8D || LegacyVectorByte(p) || two_byte_load) && p.Mod() == 3;
     }},
    {"prefix runs", "the reference prints a run of prefixes longer than an instruction alone, or cuts it at "
                    "15 bytes; each surplus segment prefix is a line of ours",
     Scope::kAny, PrefixRun},
    {"invalid later forms", "invalid forms of the later 0F instructions (a register where they need memory, a "
                            "prefix they do not take, an undefined member) are decoded with the length of their "
                            "operands, or shown as \"???  \"; the reference stops early with (bad)",
     Scope::kAny,
     [](const Pair& p) { return p.Op(0) == 0x0F && p.theirs.text.find("(bad)") != std::string::npos; }},
    {"invalid vector prefixes", "VEX and EVEX prefixes with fields the instruction does not allow (a map, a "
                                "prefix or a vvvv it has none for) are decoded by their length as \"???  \" or as "
                                "the instruction; the reference stops early with (bad)",
     Scope::kAny,
     [](const Pair& p) {
       const uint8_t op = p.Op(0);
       return (op == 0xC4 || op == 0xC5 || op == 0x62) && p.theirs.text.find("(bad)") != std::string::npos;
     }},
    {"16-bit near branches", "in 64-bit code a 66 prefix leaves near calls, jumps and conditional jumps 64-bit "
                             "with a 32-bit displacement, as Intel's processors run them; the reference reads the "
                             "16-bit displacement of AMD's",
     Scope::kAny,
     [](const Pair& p) {
       const uint8_t op = p.Op(0);
       const bool near = op == 0xE8 || op == 0xE9 || (op == 0x0F && (p.Op(1) & 0xF0) == 0x80);
       return p.size == 64 && near && !p.theirs.mnemonic.empty() && p.theirs.mnemonic.back() == 'w';
     }},
    {"bounds registers", "0F 1A and 0F 1B are shown as the hint nops they are on processors without the "
                         "withdrawn bounds-register instructions",
     Scope::kMnemonic,
     [](const Pair& p) { return p.OursIs("nop") && p.theirs.mnemonic.rfind("bnd", 0) == 0; }},
    {"AVX-512", "AVX-512 instructions (the EVEX prefix 62 of 64-bit code, and the mask register instructions "
                "of VEX) are \"???  \" with their length",
     Scope::kMnemonic,
     [](const Pair& p) {
       return p.OursIs("???") && ((p.size == 64 && p.Op(0) == 0x62) || p.theirs.text.find(" k") != std::string::npos ||
                                  p.TheirsStartsWith('k'));
     }},
    {"fwait joined", "our wait before a coprocessor instruction stands on its own line; the reference joins the "
                     "two as the waiting form (fstsw for wait fnstsw)",
     Scope::kMnemonic,
     [](const Pair& p) {
       const std::string& ours = p.ours.mnemonic;
       return p.ours.prefix_lines.find("wait|") != std::string::npos && ours.rfind("fn", 0) == 0 &&
              p.theirs.mnemonic == "f" + ours.substr(2);
     },
     Kind::kAlias},
    {"(bad)", "where the reference finds no instruction and ours is as long, it says (bad)", Scope::kMnemonic,
     [](const Pair& p) { return p.TheirsIs("(bad)"); }},
};

// Our wait before a coprocessor instruction that the reference joins with it.
void MergeWaits(std::vector<Instruction>& ours, const std::set<uint32_t>& their_starts) {
  std::vector<Instruction> merged;
  for (std::size_t i = 0; i < ours.size(); ++i) {
    const std::string& next = i + 1 < ours.size() ? ours[i + 1].mnemonic : "";
    if (ours[i].mnemonic == "wait" && (next == "esc" || (!next.empty() && next[0] == 'f')) &&
        their_starts.count(ours[i + 1].start) == 0) {
      Instruction joined = ours[i + 1];
      joined.start = ours[i].start;
      joined.prefix_lines = ours[i].prefix_lines + "wait|" + joined.prefix_lines;
      merged.push_back(joined);
      ++i;
      continue;
    }
    merged.push_back(ours[i]);
  }
  ours.swap(merged);
}

std::string BytesAt(const std::vector<uint8_t>& data, uint32_t start, uint32_t end) {
  end = std::min<uint32_t>({end, start + 16, static_cast<uint32_t>(data.size())});
  return testing::HexBytes(data.data() + start, end - start, " ");
}

void Classify(Comparison& result, const char* kind, const Instruction& ours, const Instruction& theirs,
              const std::vector<uint8_t>& data, uint16_t size) {
  const Pair pair{ours, theirs, data, size};
  const bool boundary = std::string(kind) == "boundary";
  for (const Rule& rule : kIntendedDifferences) {
    if (boundary && rule.scope != Scope::kAny) continue;
    if (rule.applies(pair)) {
      ++result.explained[rule.name];
      if (!boundary && rule.kind == Kind::kAlias) ++result.alias_agreed;
      auto& examples = result.examples[rule.name];
      if (examples.size() < 4) {
        examples.push_back({kind, ours.start, ours.prefix_lines + ours.text, theirs.text,
                            BytesAt(data, ours.start, std::max(ours.end, theirs.end))});
      }
      return;
    }
  }
  if (result.unexplained.size() < 200) {
    result.unexplained.push_back({kind, ours.start, ours.prefix_lines + ours.text, theirs.text,
                                  BytesAt(data, ours.start, std::max(ours.end, theirs.end))});
  }
}

bool Contains(std::initializer_list<const char*> names, const std::string& word) {
  for (const char* name : names) {
    if (word == name) return true;
  }
  return false;
}

int RegisterWidth(const std::string& word) {
  if (Contains({"al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"}, word)) return 8;
  if (Contains({"ax", "cx", "dx", "bx", "sp", "bp", "si", "di"}, word)) return 16;
  if (Contains({"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi"}, word)) return 32;
  if (Contains({"rax", "rcx", "rdx", "rbx", "rsp", "rbp", "rsi", "rdi"}, word)) return 64;
  return 0;
}

// The words of text: runs of letters and digits.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text + " ") {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// text without its bracketed parts: the registers of the operands, not those
// of the addresses.
std::string OutsideBrackets(const std::string& text) {
  std::string out;
  int depth = 0;
  for (char c : text) {
    if (c == '[') ++depth;
    if (depth == 0) out += c;
    if (c == ']') --depth;
  }
  return out;
}

// The address size shown inside the first brackets, 0 when none.
int AddressWidth(const std::string& text) {
  const std::size_t open = text.find('[');
  if (open == std::string::npos) return 0;
  const std::size_t close = text.find(']', open);
  for (const std::string& word : Words(text.substr(open, close - open))) {
    if (const int width = RegisterWidth(word); width != 0) return width;
  }
  return 0;
}

// The segment written right before the first bracket ("fs:[..."), "" when none.
std::string SegmentBefore(const std::string& text) {
  const std::size_t open = text.find('[');
  if (open == std::string::npos || open < 3 || text[open - 1] != ':') return "";
  return text.substr(open - 3, 2);
}

// A size letter, a string instruction's last letter, or the first register
// operand.
int OurOperandWidth(const std::string& mnemonic, const std::string& operands) {
  if (operands.rfind("b,", 0) == 0) return 8;
  if (operands.rfind("w,", 0) == 0) return 16;
  if (operands.rfind("d,", 0) == 0) return 32;
  if (operands.rfind("q,", 0) == 0) return 64;
  static const std::set<std::string> kStrings = {"movs", "cmps", "stos", "lods", "scas", "ins", "outs"};
  if (kStrings.count(mnemonic.substr(0, mnemonic.size() - 1)) != 0) {
    const char last = mnemonic.back();
    return last == 'b' ? 8 : last == 'w' ? 16 : last == 'd' ? 32 : last == 'q' ? 64 : 0;
  }
  for (const std::string& word : Words(OutsideBrackets(operands))) {
    if (const int width = RegisterWidth(word); width != 0) return width;
  }
  return 0;
}

}  // namespace

Shape OurShape(const Instruction& ours) {
  Shape shape;
  const std::string operands = ours.text.size() > kMnemonicWidth ? ours.text.substr(kMnemonicWidth) : "";
  // A repeat prefix line names its string instruction as the operand.
  shape.operand_size = OurOperandWidth(ours.mnemonic, ours.mnemonic == OurMnemonicWord(ours.text) ? operands : "");
  if (operands.find('[') != std::string::npos) {
    shape.address_size = AddressWidth(operands);
    shape.segment = SegmentBefore(operands);
    shape.shows_memory = true;
  }
  return shape;
}

Shape ReferenceShape(const Instruction& theirs) {
  Shape shape;
  const std::string& text = theirs.text;
  if (text.find("QWORD PTR") != std::string::npos) {
    shape.operand_size = 64;
  } else if (text.find("DWORD PTR") != std::string::npos) {
    shape.operand_size = 32;
  } else if (text.find("WORD PTR") != std::string::npos) {
    shape.operand_size = 16;
  } else if (text.find("BYTE PTR") != std::string::npos) {
    shape.operand_size = 8;
  } else {
    for (const std::string& word : Words(OutsideBrackets(text.substr(std::min(text.size(), text.find(' ')))))) {
      if (const int width = RegisterWidth(word); width != 0) {
        shape.operand_size = width;
        break;
      }
    }
  }
  shape.address_size = AddressWidth(text);
  shape.segment = SegmentBefore(text);
  shape.shows_memory = text.find('[') != std::string::npos;
  return shape;
}

bool SameShape(const Shape& ours, const Shape& theirs) {
  if (ours.operand_size != 0 && ours.operand_size != theirs.operand_size) return false;
  if (!ours.shows_memory) return true;  // string instructions show no memory operand
  return ours.address_size == theirs.address_size && ours.segment == theirs.segment;
}

void Comparison::Add(const Comparison& other) {
  compared += other.compared;
  boundary_agreed += other.boundary_agreed;
  mnemonic_agreed += other.mnemonic_agreed;
  alias_agreed += other.alias_agreed;
  boundary_regions += other.boundary_regions;
  for (const auto& [name, count] : other.explained) explained[name] += count;
  for (const auto& [name, list] : other.examples) {
    auto& mine = examples[name];
    for (const Difference& d : list) {
      if (mine.size() < 4) mine.push_back(d);
    }
  }
  unexplained.insert(unexplained.end(), other.unexplained.begin(), other.unexplained.end());
}

std::vector<Instruction> DecodeOurs(const std::vector<uint8_t>& data, uint16_t size) {
  const uint32_t length = static_cast<uint32_t>(data.size() - 16);
  DecoderState state = testing::StateFor(size);
  std::vector<Instruction> merged;
  Instruction pending;  // prefix lines waiting for their instruction
  bool has_pending = false;
  for (uint32_t at = 0; at < length;) {
    SyncOperandSizes(state);
    InstructionLine line;
    const DecodeSource source{data.data() + at, at, length, 0};
    const uint16_t n = DecodeInstruction(state, line, source, nullptr, TopLevel::kNo);
    const uint32_t end = at + n;
    const std::string mnemonic = OurMnemonic(line);
    if (SkipPrefixes(data, at, end, size) == end) {  // nothing but prefixes: joins the next line
      if (!has_pending) pending = Instruction{at, end, at, at, "", "", ""};
      pending.prefix_lines += mnemonic + "|";
      has_pending = true;
      at = end;
      continue;
    }
    Instruction instruction{at, end, SkipPrefixes(data, at, end, size), at, mnemonic, testing::InstructionText(line), ""};
    if (has_pending) {
      instruction.start = pending.start;
      instruction.prefix_lines = pending.prefix_lines;
      has_pending = false;
    }
    merged.push_back(instruction);
    at = end;
  }
  return merged;
}

std::vector<Instruction> ParseReference(const std::string& listing, const std::vector<uint8_t>& data, uint16_t size) {
  std::vector<Instruction> instructions;
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    unsigned offset = 0;
    int consumed = 0;
    if (std::sscanf(line.c_str(), " %x:%n", &offset, &consumed) != 1 || consumed == 0) continue;
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    Instruction instruction;
    instruction.start = offset;
    instruction.text = line.substr(tab + 1);
    instruction.mnemonic = ReferenceMnemonic(instruction.text);
    instructions.push_back(instruction);
  }
  for (std::size_t i = 0; i < instructions.size(); ++i) {
    const uint32_t end = i + 1 < instructions.size() ? instructions[i + 1].start : instructions[i].start + 1;
    instructions[i].end = end;
    instructions[i].opcode = SkipPrefixes(data, instructions[i].start, end, size);
  }
  return instructions;
}

Comparison Compare(const std::vector<Instruction>& ours_listing, const std::vector<Instruction>& theirs,
                   const std::vector<uint8_t>& data, uint32_t limit, uint16_t size, bool compare_shapes) {
  std::set<uint32_t> their_starts;
  for (const Instruction& t : theirs) their_starts.insert(t.start);
  std::vector<Instruction> ours = ours_listing;
  MergeWaits(ours, their_starts);

  Comparison result;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < ours.size() && j < theirs.size() && ours[i].start < limit && theirs[j].start < limit) {
    const Instruction& a = ours[i];
    const Instruction& b = theirs[j];
    if (a.start != b.start) {  // inside a stretch where the boundaries part
      if (a.start < b.start) {
        ++i;
      } else {
        ++j;
        ++result.compared;
      }
      continue;
    }
    ++result.compared;
    if (a.end == b.end) {
      ++result.boundary_agreed;
      Shape ours_shape = OurShape(a);
      // 64-bit code ignores the es, cs, ss and ds overrides: the reference
      // writes them as prefixes in front, we on the operand as in other code.
      const std::string& segment = ours_shape.segment;
      if (size == 64 && (segment == "es" || segment == "cs" || segment == "ss" || segment == "ds")) {
        ours_shape.segment.clear();
      }
      if (compare_shapes && !SameShape(ours_shape, ReferenceShape(b))) {
        result.unexplained.push_back({"shape", a.start, a.prefix_lines + a.text, b.text, BytesAt(data, a.start, a.end)});
      }
      if (a.mnemonic == b.mnemonic) {
        ++result.mnemonic_agreed;
      } else {
        Classify(result, "mnemonic", a, b, data, size);
      }
    } else {
      ++result.boundary_regions;
      Classify(result, "boundary", a, b, data, size);
    }
    ++i;
    ++j;
  }
  return result;
}

std::vector<std::pair<std::string, std::string>> IntendedDifferences() {
  std::vector<std::pair<std::string, std::string>> rules;
  for (const Rule& rule : kIntendedDifferences) rules.emplace_back(rule.name, rule.reason);
  return rules;
}

}  // namespace vorn::disasm::oracle

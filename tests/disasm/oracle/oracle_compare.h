// Differential comparison of our decoder with a reference disassembler's
// listing: instruction boundaries and mnemonics, with every intended
// difference named in one table (oracle_compare.cpp, kIntendedDifferences).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vorn::disasm::oracle {

// One instruction of either listing. Ours are merged: a line that is only
// prefixes (our decoder shows a prefix that does not belong to the next
// instruction on a line of its own) joins the instruction after it, as the
// reference prints prefixes together with the instruction they precede.
struct Instruction {
  uint32_t start = 0;
  uint32_t end = 0;          // one past the last byte
  uint32_t opcode = 0;       // offset of the first byte that is no prefix
  uint32_t line_start = 0;   // ours: start of the last merged line
  std::string mnemonic;      // normalised for comparison
  std::string text;          // as printed, for messages
  std::string prefix_lines;  // ours: mnemonics of merged prefix lines, "|"-separated
};

// Decodes data (which the caller has padded with 16 guard bytes of 0xFF) in
// the given code size, one instruction after the other.
std::vector<Instruction> DecodeOurs(const std::vector<uint8_t>& data, uint16_t size);

// Parses `objdump -D -b binary -M intel -z --no-show-raw-insn` output.
std::vector<Instruction> ParseReference(const std::string& listing, const std::vector<uint8_t>& data, uint16_t size);

struct Difference {
  std::string kind;  // "boundary" or "mnemonic"
  uint32_t offset = 0;
  std::string ours;
  std::string theirs;
  std::string bytes;
};

struct Comparison {
  uint64_t compared = 0;           // reference instructions in the compared range
  uint64_t boundary_agreed = 0;    // same start and end in both listings
  uint64_t mnemonic_agreed = 0;    // of those, the same mnemonic
  uint64_t alias_agreed = 0;       // of those, the same instruction under an alias name of the table
  uint64_t boundary_regions = 0;   // stretches where the boundaries part
  std::map<std::string, uint64_t> explained;  // rule name -> differences it covers
  std::map<std::string, std::vector<Difference>> examples;  // a few per rule
  std::vector<Difference> unexplained;

  static double Percent(uint64_t part, uint64_t whole) {
    return whole == 0 ? 0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
  }
  double BoundaryPercent() const { return Percent(boundary_agreed, compared); }
  double MnemonicPercent() const { return Percent(mnemonic_agreed, boundary_agreed); }
  // The same instruction, named alike or by one of the table's aliases (jmps for jmp, retn for ret ...).
  double InstructionPercent() const { return Percent(mnemonic_agreed + alias_agreed, boundary_agreed); }
  void Add(const Comparison& other);
};

// Compares the listings over [0, limit) of data. With compare_shapes, the
// operand size, address size and segment override of every instruction whose
// boundaries agree must agree too (a "shape" difference; no rule explains
// one).
Comparison Compare(const std::vector<Instruction>& ours, const std::vector<Instruction>& theirs,
                   const std::vector<uint8_t>& data, uint32_t limit, uint16_t size, bool compare_shapes = false);

// What an instruction's text says about the sizes the processor uses: the
// operand size (8, 16, 32; 0 when not shown), the address size of its memory
// operand and the segment override written on it.
struct Shape {
  int operand_size = 0;
  int address_size = 0;
  std::string segment;  // "fs", or "" when none is written
  bool shows_memory = false;
};
Shape OurShape(const Instruction& ours);
Shape ReferenceShape(const Instruction& theirs);  // objdump's Intel syntax
bool SameShape(const Shape& ours, const Shape& theirs);

// The rules of the table, for the report: name and reason.
std::vector<std::pair<std::string, std::string>> IntendedDifferences();

}  // namespace vorn::disasm::oracle

// The text of the differential test's cases: numbers, displacements and
// memory operands written in our syntax and in nasm's.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "oracle/oracle_cases.h"

namespace vorn::assembler::oracle {

struct Operand {
  std::string ours;
  std::string nasm;
};

inline std::string Hex(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
  return text;
}

// A number in both syntaxes: ours is hexadecimal starting with a digit.
inline Operand Number(int64_t value) {
  const uint64_t magnitude = static_cast<uint64_t>(value < 0 ? -value : value);
  const std::string sign = value < 0 ? "-" : "";
  return {sign + "0" + Hex(magnitude), sign + "0x" + Hex(magnitude)};
}

// "+disp" or "-disp" inside brackets; nothing for no displacement.
inline Operand Displacement(bool present, int64_t value) {
  if (!present) return {"", ""};
  const Operand n = Number(value);
  return {(value < 0 ? "" : "+") + n.ours, (value < 0 ? "" : "+") + n.nasm};
}

inline Operand Reg(const char* name) { return {name, name}; }

// A memory operand without size: ours [..] (with an override es:[..]),
// nasm [es:..].
inline Operand Memory(const std::string& inside_ours, const std::string& inside_nasm, const char* segment = nullptr) {
  if (segment == nullptr) return {"[" + inside_ours + "]", "[" + inside_nasm + "]"};
  return {std::string(segment) + ":[" + inside_ours + "]", "[" + std::string(segment) + ":" + inside_nasm + "]"};
}

inline Operand Sized(const Operand& memory, int size) {
  switch (size) {
    case 1: return {"b," + memory.ours, "byte " + memory.nasm};
    case 2: return {"w," + memory.ours, "word " + memory.nasm};
    case 4: return {"d," + memory.ours, "dword " + memory.nasm};
    case 8: return {"q," + memory.ours, "qword " + memory.nasm};
    default: return memory;
  }
}

// The table being written: an instruction from its mnemonics and operands in
// both syntaxes, or a jump to a target at a distance from the case.
class CaseWriter {
 protected:
  void Add(const std::string& form, const std::string& mnemonic, const std::vector<Operand>& operands,
           const std::string& nasm_mnemonic = "") {
    std::string ours = mnemonic, nasm = nasm_mnemonic.empty() ? mnemonic : nasm_mnemonic;
    for (std::size_t i = 0; i < operands.size(); ++i) {
      ours += (i == 0 ? " " : ",") + operands[i].ours;
      nasm += (i == 0 ? " " : ",") + operands[i].nasm;
    }
    cases_.push_back({form, ours, nasm});
  }
  void AddJump(const std::string& form, const std::string& ours_mnemonic, const std::string& nasm_mnemonic,
               int64_t delta) {
    cases_.push_back({form, ours_mnemonic + " {T}", nasm_mnemonic + " {T}", true, delta});
  }

  std::vector<OracleCase> cases_;
};

}  // namespace vorn::assembler::oracle

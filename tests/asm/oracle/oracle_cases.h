// The generated table of the differential test: every encoder class with
// register, memory, immediate, relative-jump and far-pointer operands, each
// instruction written in our syntax and in nasm's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn::assembler::oracle {

struct OracleCase {
  std::string form;  // what the case exercises, for the counts
  std::string ours;  // our text; "{T}" stands for the jump target
  std::string nasm;  // nasm's text, "{T}" likewise
  bool relative = false;
  int64_t target_delta = 0;  // target = the case's address + target_delta
};

// The cases for 16-, 32- or 64-bit code.
std::vector<OracleCase> GenerateCases(uint16_t code_size);

// Those of 64-bit code (oracle_cases64.cpp).
std::vector<OracleCase> GenerateLongModeCases();

// ours and nasm with "{T}" replaced by the target of a case at address.
std::string WithTarget(const std::string& text, uint32_t target, bool nasm_syntax);

}  // namespace vorn::assembler::oracle

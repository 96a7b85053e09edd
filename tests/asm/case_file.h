// Reading the assembler's case tables: one case per line,
//     mode address [base offset] | line | expected
// with the numbers in hexadecimal and the expectation either the bytes as
// hexadecimal pairs or "error: " and the message. "#" starts a comment line.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "asm/assemble_text.h"

namespace vorn::assembler::testing {

struct AsmCase {
  std::string where;  // file:line
  AsmTarget target;
  std::string line;
  std::string expected;
};

inline std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Reads every case of a table; a malformed line becomes a case whose
// expectation says so, so that it fails with its place.
inline std::vector<AsmCase> ReadCases(const std::string& path, const std::string& name) {
  std::vector<AsmCase> cases;
  std::ifstream in(path);
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (Trim(text).empty() || Trim(text)[0] == '#') continue;
    AsmCase c;
    c.where = name + ":" + std::to_string(number);
    const std::size_t bar1 = text.find('|');
    const std::size_t bar2 = bar1 == std::string::npos ? bar1 : text.find('|', bar1 + 1);
    if (bar2 == std::string::npos) {
      c.expected = "malformed case line";
      cases.push_back(c);
      continue;
    }
    std::istringstream head(text.substr(0, bar1));
    std::string mode, address, base = "0";
    head >> mode >> address >> base;
    c.target.code_size = static_cast<uint16_t>(std::stoi(mode));
    c.target.address = static_cast<uint32_t>(std::stoul(address, nullptr, 16));
    c.target.base_offset = static_cast<int32_t>(std::stol(base, nullptr, 16));
    c.line = Trim(text.substr(bar1 + 1, bar2 - bar1 - 1));
    c.expected = Trim(text.substr(bar2 + 1));
    cases.push_back(c);
  }
  return cases;
}

// What AssembleText gives, written as the tables write expectations.
inline std::string ResultText(const AsmResult& result) {
  if (!result.ok()) return "error: " + std::string(result.message());
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (uint8_t byte : result.code()) {
    if (!text.empty()) text += ' ';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

}  // namespace vorn::assembler::testing

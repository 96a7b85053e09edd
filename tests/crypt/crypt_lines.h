// Crypt lines for the tests. ReadTestLine stands in for the assembler's
// parser, knowing only what crypt lines use: a mnemonic, then operands
// separated by commas, each an 8-, 16- or 32-bit register, a hexadecimal
// number (optional sign, optional "h"), or anything else (memory, segment
// registers), which the compiler refuses as kOther.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "crypt/crypt_compile.h"
#include "crypt/crypt_edit.h"
#include "crypt/crypt_program.h"

namespace vorn::crypt {

inline void PrintTo(CryptLineResult result, std::ostream* out) { *out << static_cast<int>(result); }

}  // namespace vorn::crypt

namespace vorn::crypt::testing {

inline CryptOperand ReadTestOperand(std::string_view text) {
  static constexpr std::array<std::string_view, 8> kBytes{"al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"};
  static constexpr std::array<std::string_view, 8> kWords{"ax", "cx", "dx", "bx", "sp", "bp", "si", "di"};
  static constexpr std::array<std::string_view, 8> kDwords{"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi"};
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  CryptOperand operand;
  if (text.empty()) return operand;
  for (std::uint8_t r = 0; r < 8; ++r) {
    if (text == kBytes[r]) return {CryptOperandKind::kRegister, 1, r, 0};
    if (text == kWords[r]) return {CryptOperandKind::kRegister, 2, r, 0};
    if (text == kDwords[r]) return {CryptOperandKind::kOther, 4, r, 0};
  }
  const bool negative = text.front() == '-';
  if (negative || text.front() == '+') text.remove_prefix(1);
  if (!text.empty() && text.back() == 'h') text.remove_suffix(1);
  if (text.empty() || text.front() < '0' || text.front() > '9') return {CryptOperandKind::kOther, 0, 0, 0};
  std::uint32_t value = 0;
  for (const char c : text) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return {CryptOperandKind::kOther, 0, 0, 0};
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return {CryptOperandKind::kNumber, 0, 0, negative ? 0u - value : value};
}

inline ParsedCryptLine ReadTestLine(std::string_view text) {
  ParsedCryptLine parsed;
  parsed.mnemonic = FindCryptMnemonic(text);
  const std::size_t start = text.find_first_not_of(' ');
  const std::size_t blank = start == std::string_view::npos ? start : text.find(' ', start);
  if (blank == std::string_view::npos) return parsed;
  std::string_view rest = text.substr(blank + 1);
  for (int i = 0; !rest.empty(); ++i) {
    const std::size_t comma = rest.find(',');
    const std::string_view operand = rest.substr(0, comma);
    if (i < 2)
      parsed.operands[static_cast<std::size_t>(i)] = ReadTestOperand(operand);
    else
      parsed.third_operand = true;
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  return parsed;
}

// A program of the given lines, entered as the crypt window does and closed
// with its closing loop; a line that does not compile fails the test.
inline CryptProgram MakeProgram(const std::vector<std::string>& lines) {
  CryptProgram program;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int line = static_cast<int>(i);
    EXPECT_EQ(TakeCryptLine(program, line, lines[i], ReadTestLine(lines[i])), CryptLineResult::kDone) << lines[i];
    AcceptEnteredLine(program, line);
  }
  WriteClosingLoop(program);
  return program;
}

}  // namespace vorn::crypt::testing

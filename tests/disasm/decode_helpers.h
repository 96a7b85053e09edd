// Small helpers shared by the decoder tests: decode a byte vector the way the
// Code view does and read the columns of the resulting line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "disasm/code_line.h"
#include "disasm/decoder.h"

namespace vorn::disasm::testing {

inline constexpr uint32_t kLargeFile = 0x10000000;

// The bytes followed by 16 guard bytes of 0xFF, as the file window keeps them.
inline std::vector<uint8_t> WithGuard(std::vector<uint8_t> bytes) {
  bytes.insert(bytes.end(), 16, 0xFF);
  return bytes;
}

// Columns first..end-1 of the line, zeros as blanks, trailing blanks removed.
inline std::string LineColumns(const InstructionLine& line, int first, int end = kLineLength) {
  std::string text;
  for (int column = first; column < end; ++column) {
    const char c = line.chars[static_cast<std::size_t>(column)];
    text += c == 0 ? ' ' : c;
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The mnemonic and operands, from column 41.
inline std::string InstructionText(const InstructionLine& line) {
  return LineColumns(line, kMnemonicColumn);
}

inline std::string HexBytes(const uint8_t* bytes, std::size_t count, const char* separator = "") {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (i != 0) text += separator;
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

struct Decoded {
  uint16_t length = 0;
  InstructionLine line;
  std::string text;  // from column 41
};

// Decodes at file offset `at` of a file that holds `bytes` there (the file
// being `file_length` long), with the sizes synchronised first.
inline Decoded DecodeAt(DecoderState& state, const std::vector<uint8_t>& bytes, uint32_t at = 0,
                        uint32_t file_length = kLargeFile, ReferenceList* references = nullptr,
                        int32_t base_offset = 0) {
  const std::vector<uint8_t> window = WithGuard(bytes);
  Decoded result;
  const DecodeSource source{window.data(), at, file_length, base_offset};
  SyncOperandSizes(state);
  result.length = DecodeInstruction(state, result.line, source, references, TopLevel::kYes);
  result.text = InstructionText(result.line);
  return result;
}

inline DecoderState StateFor(uint16_t size) {
  DecoderState state;
  SelectDefaultSize(state, size);
  return state;
}

}  // namespace vorn::disasm::testing

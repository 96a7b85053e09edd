// One line of the Code view, as the view draws it and as the code dump
// prints it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "disasm/decoder.h"

namespace vorn::disasm {

// Clears line, writes the offset plus the base offset (8 digits) at columns
// 2..9 and ":" at column 10 and, when source.file_offset lies inside the file,
// synchronises the operand sizes and decodes the instruction there at top
// level. Returns the instruction's length; a line at or past the end of the
// file shows only its offset and counts 1.
uint16_t BuildCodeLine(DecoderState& state, InstructionLine& line, const DecodeSource& source,
                       ReferenceList* references);

// The text of a line from column 2: zero characters as blanks, trailing
// blanks removed. Characters of immediates' comments are passed through as
// they are (code page 437 bytes).
//
// CopyDumpText writes it to out and returns its length, and whether every
// character is below 7Fh (plain ASCII, as all but the characters of comments
// are). It copies 16 bytes at a time, at least 64, so out must have
// kDumpTextRoom bytes of room, of which those behind the length are left
// undefined.
inline constexpr std::size_t kDumpTextRoom = kLineLength - kOffsetColumn + 16;
struct DumpTextSize {
  std::size_t length;
  bool below_7f;
};
DumpTextSize CopyDumpText(const InstructionLine& line, char* out);

// The dump's way to the same text, in steps that build no line of offset
// and bytes only to read it back:
//   DecodeForDump clears line and decodes the instruction at source (which
//   lies inside the file) into it without its bytes, returning its length;
//   WriteDumpStart writes the offset, ":" and the bytes (the text of columns
//   2-40) to out;
//   WriteDumpEnd writes the rest behind them, the mnemonic and operands of a
//   line from DecodeForDump, and returns the length and plainness of the
//   whole text.
// Together they give what CopyDumpText gives for the line BuildCodeLine
// makes. out needs kDumpTextRoom bytes of room, as for CopyDumpText;
// WriteDumpStart leaves those from column 41 on undefined.
inline constexpr std::size_t kDumpStartLength = kMnemonicColumn - kOffsetColumn;
uint16_t DecodeForDump(DecoderState& state, InstructionLine& line, const DecodeSource& source);
void WriteDumpStart(const DecodeSource& source, uint16_t length, char* out);
DumpTextSize WriteDumpEnd(const InstructionLine& line, char* out);

struct CodeLineText {
  std::array<char, kLineLength - kOffsetColumn> chars{};
  std::size_t length = 0;

  std::string_view View() const { return {chars.data(), length}; }
};
CodeLineText DumpText(const InstructionLine& line);

}  // namespace vorn::disasm

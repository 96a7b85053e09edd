#include "disasm/code_line.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/hex_text.h"

namespace vorn::disasm {

uint16_t BuildCodeLine(DecoderState& state, InstructionLine& line, const DecodeSource& source,
                       ReferenceList* references) {
  line.Clear();
  const uint32_t shown_offset = source.file_offset + static_cast<uint32_t>(source.base_offset);
  HexValueToText(shown_offset, line.chars.data() + kOffsetColumn, 4);
  line.chars[kColonColumn] = ':';
  if (source.file_offset >= source.file_length) return 1;
  SyncOperandSizes(state);
  return DecodeInstruction(state, line, source, references, TopLevel::kYes);
}

namespace {

// Every column behind the end of the text is zero or blank. The operands are
// zero-terminated from column 48 and a branch's marker stands at column 58
// behind a gap; without operands the text ends with the mnemonic, whose
// field is padded with blanks.
#if defined(__SSE2__)

int ZeroMask(const char* at) {
  return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), _mm_setzero_si128()));
}

// The length of the zero-terminated text at text, which ends before limit.
// Nearly all operands are shorter than 32 characters: two chunks, no loop.
int TextLength(const char* text, const char* limit) {
  const unsigned zeros = static_cast<unsigned>(ZeroMask(text)) | static_cast<unsigned>(ZeroMask(text + 16)) << 16;
  if (zeros != 0) return std::countr_zero(zeros);
  const char* at = text + 32;
  while (at < limit && *at != 0) ++at;
  return static_cast<int>(at - text);
}

// The last column before column 48 that is neither zero nor blank, plus one;
// kOffsetColumn when there is none.
int EndBeforeOperands(const char* chars) {
  for (int first = kOperandColumn - 16; first >= 0; first -= 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + first));
    const __m128i empty = _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_setzero_si128()), _mm_cmpeq_epi8(chunk, _mm_set1_epi8(' ')));
    const unsigned filled = ~static_cast<unsigned>(_mm_movemask_epi8(empty)) & 0xFFFF;
    if (filled != 0) return std::max(first + 32 - std::countl_zero(filled), kOffsetColumn);
  }
  return kOffsetColumn;
}

#else

int TextLength(const char* text, const char* limit) {
  const char* at = text;
  while (at < limit && *at != 0) ++at;
  return static_cast<int>(at - text);
}

int EndBeforeOperands(const char* chars) {
  int end = kOperandColumn;
  while (end > kOffsetColumn && (chars[end - 1] == 0 || chars[end - 1] == ' ')) --end;
  return end;
}

#endif

int TextEnd(const InstructionLine& line) {
  const char* chars = line.chars.data();
  const char* limit = chars + kLineLength;
  int end = kOperandColumn + TextLength(chars + kOperandColumn, limit);
  if (end < kMarkerColumn && chars[kMarkerColumn] != 0) end = kMarkerColumn + TextLength(chars + kMarkerColumn, limit);
  if (end == kOperandColumn) return EndBeforeOperands(chars);
  while (end > kOffsetColumn && (chars[end - 1] == 0 || chars[end - 1] == ' ')) --end;
  return end;
}

}  // namespace

DumpTextSize CopyDumpText(const InstructionLine& line, char* out) {
  const int end = TextEnd(line);
  const char* chars = line.chars.data();
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i tilde = _mm_set1_epi8(0x7E);
  __m128i high = zero;
  // 16 columns from column: zeros become blanks.
  const auto copy_chunk = [&](int column) {
    __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + column));
    chunk = _mm_or_si128(chunk, _mm_and_si128(_mm_cmpeq_epi8(chunk, zero), blank));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (column - kOffsetColumn)), chunk);
    return chunk;
  };
  // From the operands on: characters of 7Fh and above (taken as signed
  // bytes: above 7Eh, or below 0) are noted. Only comments hold them.
  const auto copy_operand_chunk = [&](int column) {
    const __m128i chunk = copy_chunk(column);
    high = _mm_or_si128(high, _mm_or_si128(_mm_cmpgt_epi8(chunk, tilde), _mm_cmplt_epi8(chunk, zero)));
  };
  // Columns 2..65 always: the offset, the bytes, the mnemonic and the start
  // of the operands, with no loop to mispredict; longer lines go on.
  copy_chunk(kOffsetColumn);
  copy_chunk(kOffsetColumn + 16);
  copy_operand_chunk(kOffsetColumn + 32);
  copy_operand_chunk(kOffsetColumn + 48);
  int column = kOffsetColumn + 64;
  for (; column < end && column + 16 <= kLineLength; column += 16) copy_operand_chunk(column);
  bool below_7f = _mm_movemask_epi8(high) == 0;
#else
  int column = kOffsetColumn;
  bool below_7f = true;
#endif
  for (; column < end; ++column) {
    const char c = chars[column] == 0 ? ' ' : chars[column];
    below_7f = below_7f && static_cast<std::uint8_t>(c) < 0x7F;
    out[column - kOffsetColumn] = c;
  }
  return {static_cast<std::size_t>(end - kOffsetColumn), below_7f};
}

CodeLineText DumpText(const InstructionLine& line) {
  CodeLineText text;
  char room[kDumpTextRoom];
  text.length = CopyDumpText(line, room).length;
  std::memcpy(text.chars.data(), room, text.length);
  return text;
}

}  // namespace vorn::disasm

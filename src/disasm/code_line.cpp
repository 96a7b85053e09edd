#include "disasm/code_line.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/hex_text.h"
#include "disasm/byte_digits.h"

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
  if (end < kMarkerColumn && chars[kMarkerColumn] != 0) {
    end = kMarkerColumn + TextLength(chars + kMarkerColumn, limit);
  } else if (end + 2 < kLineLength && chars[end + 2] == '-') {  // the marker behind a longer memory operand
    end = end + 2 + TextLength(chars + end + 2, limit);
  }
  if (end == kOperandColumn) return EndBeforeOperands(chars);
  while (end > kOffsetColumn && (chars[end - 1] == 0 || chars[end - 1] == ' ')) --end;
  return end;
}

// The same for a line of DecodeForDump, which records no reference and so
// has no marker: the text ends with the operands, or the mnemonic. Without
// the tests for a marker, whose outcome the operands' length decides, the
// dump's lines go without a branch the processor would often mispredict.
int DumpTextEnd(const InstructionLine& line) {
  const char* chars = line.chars.data();
  int end = kOperandColumn + TextLength(chars + kOperandColumn, chars + kLineLength);
  if (end == kOperandColumn) return EndBeforeOperands(chars);
  while (end > kOffsetColumn && (chars[end - 1] == 0 || chars[end - 1] == ' ')) --end;
  return end;
}

// Copies columns [from, end) of chars to out, zeros as blanks, 16 at a time;
// the first kFixed chunks go whatever end is, with no loop to mispredict, and
// the text is longer than that only now and then. Returns whether every
// character copied is below 7Fh (only the characters of comments are not).
template <int kFixed>
bool CopyColumns(const char* chars, int from, int end, char* out) {
  int column = from;
#if defined(__SSE2__)
  static_assert(kFixed >= 1);
  const __m128i zero = _mm_setzero_si128();
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i tilde = _mm_set1_epi8(0x7E);
  __m128i high = zero;
  // Taken as signed bytes, the characters of 7Fh and above are those above
  // 7Eh or below 0.
  const auto copy_chunk = [&](int at) {
    __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + at));
    chunk = _mm_or_si128(chunk, _mm_and_si128(_mm_cmpeq_epi8(chunk, zero), blank));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (at - from)), chunk);
    high = _mm_or_si128(high, _mm_or_si128(_mm_cmpgt_epi8(chunk, tilde), _mm_cmplt_epi8(chunk, zero)));
  };
  for (int i = 0; i < kFixed; ++i) copy_chunk(from + 16 * i);
  column += 16 * kFixed;
  for (; column < end && column + 16 <= kLineLength; column += 16) copy_chunk(column);
  bool below_7f = _mm_movemask_epi8(high) == 0;
#else
  bool below_7f = true;
#endif
  for (; column < end; ++column) {
    const char c = chars[column] == 0 ? ' ' : chars[column];
    below_7f = below_7f && static_cast<std::uint8_t>(c) < 0x7F;
    out[column - from] = c;
  }
  return below_7f;
}

}  // namespace

DumpTextSize CopyDumpText(const InstructionLine& line, char* out) {
  const int end = TextEnd(line);
  // Columns 2..65: the offset, the bytes, the mnemonic and the start of the
  // operands.
  const bool below_7f = CopyColumns<4>(line.chars.data(), kOffsetColumn, end, out);
  return {static_cast<std::size_t>(end - kOffsetColumn), below_7f};
}

uint16_t DecodeForDump(DecoderState& state, InstructionLine& line, const DecodeSource& source) {
  line.Clear();
  SyncOperandSizes(state);
  return DecodeInstruction(state, line, source, nullptr, TopLevel::kNo);
}

void WriteDumpStart(const DecodeSource& source, uint16_t length, char* out) {
  const uint32_t shown_offset = source.file_offset + static_cast<uint32_t>(source.base_offset);
  const uint32_t shown = ShownByteCount(source, length);
#if defined(__SSE2__)
  // One conversion for the offset (its bytes most significant first) and the
  // first 12 bytes of the instruction, three stores of the text of columns
  // 2-49 (the offset, ": ", digits), then blanks over the digits of bytes
  // that are not shown. The text from column 41 on is written over by the
  // caller.
  const __m128i offset = _mm_cvtsi32_si128(static_cast<int>(__builtin_bswap32(shown_offset)));
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source.bytes));
  const DigitPairs pairs = DigitPairsOf(_mm_or_si128(offset, _mm_slli_si128(bytes, 4)));
  // Columns 2-17: the offset's 8 digits, ": ", the digits of bytes 0-2.
  const __m128i low_eight = _mm_set_epi64x(0, -1);
  __m128i first = _mm_or_si128(_mm_and_si128(pairs.front, low_eight), _mm_andnot_si128(low_eight, _mm_slli_si128(pairs.front, 2)));
  first = _mm_insert_epi16(first, ':' | ' ' << 8, 4);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), first);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_or_si128(_mm_srli_si128(pairs.front, 14), _mm_slli_si128(pairs.back, 2)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32), _mm_srli_si128(pairs.back, 14));
  char* digits_end = out + (kBytesColumn - kOffsetColumn) + 2 * shown;
  const __m128i blanks = _mm_set1_epi8(' ');
  _mm_storeu_si128(reinterpret_cast<__m128i*>(digits_end), blanks);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(digits_end + 16), blanks);
  // Bytes 12 and 13, of the rare instructions that long.
  for (uint32_t i = 12; i < shown; ++i) HexToText(source.bytes + i, out + (kBytesColumn - kOffsetColumn) + 2 * i, 1);
#else
  HexValueToText(shown_offset, out, 4);
  out[kColonColumn - kOffsetColumn] = ':';
  out[kColonColumn + 1 - kOffsetColumn] = ' ';
  WriteByteDigits(source.bytes, shown, ' ', out + (kBytesColumn - kOffsetColumn));
  out[kMnemonicColumn - 1 - kOffsetColumn] = ' ';
#endif
}

DumpTextSize WriteDumpEnd(const InstructionLine& line, char* out) {
  // The mnemonic is never blank, so the text ends inside its field or behind.
  const int end = DumpTextEnd(line);
  // Columns 41..72: the mnemonic and the start of the operands.
  const bool below_7f = CopyColumns<2>(line.chars.data(), kMnemonicColumn, end, out + kDumpStartLength);
  return {kDumpStartLength + static_cast<std::size_t>(end - kMnemonicColumn), below_7f};
}

CodeLineText DumpText(const InstructionLine& line) {
  CodeLineText text;
  char room[kDumpTextRoom];
  text.length = CopyDumpText(line, room).length;
  std::memcpy(text.chars.data(), room, text.length);
  return text;
}

}  // namespace vorn::disasm

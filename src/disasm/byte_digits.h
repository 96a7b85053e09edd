// The instruction's bytes as the bytes field of a line shows them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/hex_text.h"
#include "disasm/decoder_state.h"

namespace vorn::disasm {

// No instruction the maps describe is longer: three prefixes, 81 with ModRM,
// SIB, disp32 and imm32. Its bytes end at column 39, before the mnemonic.
inline constexpr int kMaxShownBytes = (kMnemonicColumn - kBytesColumn) / 2;
inline constexpr int kByteDigitsWidth = 2 * kMaxShownBytes;

// How many of the instruction's bytes the field shows: those inside the
// file, at most kMaxShownBytes.
inline uint32_t ShownByteCount(const DecodeSource& source, uint16_t length) {
  const uint32_t in_file = source.file_offset < source.file_length ? source.file_length - source.file_offset : 0;
  return std::min<uint32_t>({length, in_file, static_cast<uint32_t>(kMaxShownBytes)});
}

#if defined(__SSE2__)
// The digit pairs of 16 bytes: those of bytes 0-7 in front, of bytes 8-15 in
// back. All at once, without a loop whose length changes from line to line:
// the digit of a nibble n is n + '0', and 7 more above 9.
struct DigitPairs {
  __m128i front;
  __m128i back;
};
inline DigitPairs DigitPairsOf(__m128i bytes) {
  const __m128i low_nibble = _mm_set1_epi8(0x0F);
  const auto digits = [](__m128i n) {
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(n, _mm_set1_epi8(9)), _mm_set1_epi8(7));
    return _mm_add_epi8(_mm_add_epi8(n, _mm_set1_epi8('0')), letter);
  };
  const __m128i high = digits(_mm_and_si128(_mm_srli_epi16(bytes, 4), low_nibble));
  const __m128i low = digits(_mm_and_si128(bytes, low_nibble));
  return {_mm_unpacklo_epi8(high, low), _mm_unpackhi_epi8(high, low)};
}

// text where mask is set, fill elsewhere.
inline __m128i Select(__m128i mask, __m128i text, __m128i fill) {
  return _mm_or_si128(_mm_and_si128(mask, text), _mm_andnot_si128(mask, fill));
}

// The positions 0..15 plus first, as bytes.
inline __m128i Positions(char first) {
  return _mm_add_epi8(_mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15), _mm_set1_epi8(first));
}
#endif

// Writes the field's kByteDigitsWidth characters to out: two digits for each
// of the first shown bytes, then fill.
inline void WriteByteDigits(const uint8_t* bytes, uint32_t shown, char fill, char* out) {
#if defined(__SSE2__)
  const DigitPairs pairs = DigitPairsOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
  const __m128i count = _mm_set1_epi8(static_cast<char>(2 * shown));
  const __m128i fills = _mm_set1_epi8(fill);
  const __m128i front = Select(_mm_cmplt_epi8(Positions(0), count), pairs.front, fills);
  const __m128i back = Select(_mm_cmplt_epi8(Positions(16), count), pairs.back, fills);
  // The 28 characters are stored as 0-15 and 12-27 straight from the
  // registers; going through a 32-byte buffer would make the load of its
  // last 16 bytes wait for both stores.
  static_assert(kByteDigitsWidth == 28);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), front);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm_or_si128(_mm_srli_si128(front, 12), _mm_slli_si128(back, 4)));
#else
  std::memset(out, fill, kByteDigitsWidth);
  for (uint32_t i = 0; i < shown; ++i) HexToText(bytes + i, out + 2 * i, 1);
#endif
}

}  // namespace vorn::disasm

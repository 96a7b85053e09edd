#include "disasm/decoder.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/hex_text.h"
#include "disasm/decode_context.h"
#include "disasm/opcode_map.h"
#include "disasm/operand_forms.h"

namespace vorn::disasm {
namespace {

// No instruction the maps describe is longer: three prefixes, 81 with ModRM,
// SIB, disp32 and imm32. Its bytes end at column 39, before the mnemonic.
constexpr int kMaxShownBytes = (kMnemonicColumn - kBytesColumn) / 2;

// Bytes at or past the end of the file are decoded (as zeros or guard bytes)
// but not shown.
void WriteInstructionBytes(InstructionLine& line, const DecodeSource& source, uint16_t length) {
  const uint32_t in_file = source.file_offset < source.file_length ? source.file_length - source.file_offset : 0;
  const uint32_t shown = std::min<uint32_t>({length, in_file, static_cast<uint32_t>(kMaxShownBytes)});
  char* columns = line.chars.data() + kBytesColumn;
#if defined(__SSE2__)
  // All 16 readable bytes at once, without a loop whose length changes from
  // line to line: the digits of a nibble n are n + '0', and 7 more above 9.
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source.bytes));
  const __m128i low_nibble = _mm_set1_epi8(0x0F);
  const __m128i high = _mm_and_si128(_mm_srli_epi16(bytes, 4), low_nibble);
  const __m128i low = _mm_and_si128(bytes, low_nibble);
  const auto digits = [](__m128i n) {
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(n, _mm_set1_epi8(9)), _mm_set1_epi8(7));
    return _mm_add_epi8(_mm_add_epi8(n, _mm_set1_epi8('0')), letter);
  };
  // Digit pairs in byte order, and nothing behind the shown bytes.
  const __m128i count = _mm_set1_epi8(static_cast<char>(2 * shown));
  const __m128i first = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i second = _mm_add_epi8(first, _mm_set1_epi8(16));
  alignas(16) char text[32];
  _mm_store_si128(reinterpret_cast<__m128i*>(text),
                  _mm_and_si128(_mm_unpacklo_epi8(digits(high), digits(low)), _mm_cmplt_epi8(first, count)));
  _mm_store_si128(reinterpret_cast<__m128i*>(text + 16),
                  _mm_and_si128(_mm_unpackhi_epi8(digits(high), digits(low)), _mm_cmplt_epi8(second, count)));
  std::memcpy(columns, text, 2 * kMaxShownBytes);
#else
  for (uint32_t i = 0; i < shown; ++i) HexToText(source.bytes + i, columns + 2 * i, 1);
#endif
}

}  // namespace

uint16_t DecodeAt(DecodeContext& c, const uint8_t* at) {
  DecoderState& state = c.state;
  state.last_first_byte = at[0];
  const OpcodeEntry& entry = OpcodeMap[at[0]];
  WriteMnemonic(c.line, ResolveMnemonic(state, entry.mnemonic, at[1]));
  SplitModRmSib(state, at[1], at[2]);
  return RunForm(c, at, entry.form);
}

uint16_t DecodeInstruction(DecoderState& state, InstructionLine& line, const DecodeSource& source,
                           ReferenceList* references, TopLevel top_level) {
  DecodeContext context{state, line, source, references};
  state.pending_segment.fill(0);  // every decode consumes or drops its override
  const uint16_t length = DecodeAt(context, source.bytes);
  if (top_level == TopLevel::kYes) WriteInstructionBytes(line, source, length);
  return length;
}

void SelectDefaultSize(DecoderState& state, uint16_t size) {
  state.default_size = size == 32 ? 32 : 16;
  state.other_size = size == 32 ? 16 : 32;
  state.operand_size = state.default_size;
  state.address_size = state.default_size;
  state.last_first_byte = 0;
  state.pending_segment.fill(0);
  state.carried_segment.fill(0);
}

}  // namespace vorn::disasm

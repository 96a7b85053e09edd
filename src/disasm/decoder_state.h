// The decoder's state, its output line and the description of the bytes it
// decodes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorn::disasm {

// One decoded line, 132 characters. The caller clears it to zeros before each
// decode; a zero shows as a blank. Fixed columns:
//     0..11   the caller's (the Code view puts the offset at 2..9, ":" at 10)
//     12..    the instruction's bytes, two digits each (top-level calls only)
//     41..47  the mnemonic, blank-padded; longer names run on into 48
//     48..    the operands, zero-terminated
//     58..    the reference marker of a recorded branch
inline constexpr int kLineLength = 132;
inline constexpr int kOffsetColumn = 2;
inline constexpr int kColonColumn = 10;
inline constexpr int kBytesColumn = 12;
inline constexpr int kMnemonicColumn = 41;
inline constexpr int kMnemonicWidth = 7;
inline constexpr int kOperandColumn = 48;
inline constexpr int kMarkerColumn = 58;

struct InstructionLine {
  std::array<char, kLineLength> chars{};

  // Once per decoded line, so written out as plain 16-byte stores: the
  // compiler would otherwise make a memset of this size a string
  // instruction, which costs more than the stores for so few bytes.
  void Clear() {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    char* p = chars.data();
    static_assert(kLineLength == 8 * 16 + 4);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 32), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 48), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 64), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 80), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 96), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 112), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + kLineLength - 16), zero);
#else
    chars.fill(0);
#endif
  }
};

inline constexpr int kOperandBufferLength = 32;
inline constexpr int kSegmentNameLength = 3;  // "es:" .. "gs:"

// The decoder's working state for the whole run.
struct DecoderState {
  uint16_t default_size = 16;  // the code size chosen with the code-size key: 16, 32 or 64
  uint16_t other_size = 32;    // 16 and 32: the size that is not the default; 64: 32
  uint16_t operand_size = 16;  // attributes in force for the instruction at hand
  uint16_t address_size = 16;
  // The attributes an instruction starts with and those its size prefixes
  // (66, 67) switch to. In 16- and 32-bit code both are the default size and
  // the other size; 64-bit code starts with 32-bit operands and 64-bit
  // addresses, 66 gives 16-bit operands and 67 32-bit addresses.
  uint16_t start_operand_size = 16;
  uint16_t start_address_size = 16;
  uint16_t prefixed_operand_size = 32;
  uint16_t prefixed_address_size = 32;
  // What the prefixes of the instruction at hand leave for its opcode; all
  // cleared at the start of a decode (eight bytes side by side, cleared as
  // one):
  // in 64-bit code the REX prefix (0 when none), and its R, X and B bits as
  // the 8 they add to a register number;
  uint8_t rex = 0;
  uint8_t rex_r = 0;
  uint8_t rex_x = 0;
  uint8_t rex_b = 0;
  // the prefixes that select among the instructions of a later opcode (66,
  // F2, F3 before 0F): 66 was seen; F2 or F3 waits for an opcode that takes
  // it (0 when none), and the opcode that takes it clears it;
  uint8_t operand_prefix = 0;
  uint8_t repeat_prefix = 0;
  // a VEX prefix;
  bool vex = false;
  // a memory operand relative to the next instruction (64-bit code, mod 0
  // rm 5) was written, with a placeholder for the 8 digits of its target:
  // the decoder fills them in from relative_displacement once the
  // instruction's length is known.
  bool relative_operand = false;
  int32_t relative_displacement = 0;
  // The fields of the VEX prefix: its vvvv register, L (256-bit) and W bits.
  uint8_t vex_vvvv = 0;
  uint8_t vex_l = 0;
  uint8_t vex_w = 0;
  uint8_t vex_pp = 0;  // the prefix it stands for: 0 none, 1 66, 2 F3, 3 F2
  // A mnemonic written when the decode ends (DeferName): one longer than the
  // field, whose operands move right to leave a blank behind it; with
  // long_name_v a "v" goes in front. Null when none.
  const char* long_name = nullptr;
  bool long_name_v = false;
  // Room for a name put together from parts (cmpltps: "cmp", a predicate,
  // "ps").
  std::array<char, 24> name_buffer{};
  // The byte after the (last) opcode byte split as ModRM:
  //     7   6 5   3 2   0
  //     [mod][ reg ][ rm ]
  // and the byte after that split as SIB: [scale][index][base], same widths.
  uint16_t mod = 0;
  uint16_t reg = 0;
  uint16_t rm = 0;
  uint16_t scale = 0;
  uint16_t index = 0;
  uint16_t base = 0;
  // Name of a segment prefix ("es:" ...) waiting for a memory operand; empty
  // between instructions.
  std::array<char, kSegmentNameLength + 1> pending_segment{};
  // The override of a segment prefix that stood alone on its line because a
  // prefix followed it (lock, a repeat prefix, another segment prefix): the
  // processor still applies it to the instruction after the lone lines, so
  // a memory operand without a pending override of its own takes it. Kept
  // while lone prefix lines follow, dropped by SyncOperandSizes after any
  // other line.
  std::array<char, kSegmentNameLength + 1> carried_segment{};
  // First byte of the innermost decode; after a line that is a prefix
  // standing alone (lock, repne, repe, a segment prefix) it is that prefix,
  // and the sizes and the carried override stay in force for the next line.
  uint16_t last_first_byte = 0;
  // Scratch for the forms that build an operand apart before joining the
  // two; a form clears one when it starts to use it.
  std::array<char, kOperandBufferLength> operand_buffer_1{};
  std::array<char, kOperandBufferLength> operand_buffer_2{};
  // Nonzero: no character comment behind immediates (code editor, text
  // search).
  uint16_t quiet_immediates = 0;
};

// Chooses the code size (16, 32 or 64; anything else is 16) and starts
// afresh: the Code view's code-size key and the save-state reader use this.
void SelectDefaultSize(DecoderState& state, uint16_t size);

// The code size the code-size key turns to: 16, 32, 64, then 16 again.
inline uint16_t NextCodeSize(uint16_t size) { return size == 16 ? 32 : size == 32 ? 64 : 16; }

// Where the bytes of one decode come from. The caller guarantees that
// bytes[0..15] are readable (the file window keeps 16 guard bytes of 0xFF
// behind its last byte); the decoder never reads further.
inline constexpr std::size_t kDecodeReach = 16;  // bytes[0..15]

struct DecodeSource {
  const uint8_t* bytes;  // the first byte of the instruction
  uint32_t file_offset;  // file offset of bytes[0] (branch targets count from it)
  uint32_t file_length;  // bytes at or past this offset are decoded but not shown;
                         // branch targets at or past it are not recorded
  int32_t base_offset;   // added to every offset shown
};

// Whether a decode writes the instruction's bytes at column 12: the Code view's
// page drawing and the code editor decode at top level, backward stepping and
// the searches do not.
enum class TopLevel : uint8_t { kNo, kYes };

}  // namespace vorn::disasm

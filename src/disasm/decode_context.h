// What the decoder, its operand forms and its prefix rules share during one
// decode.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "disasm/decoder_state.h"
#include "disasm/mnemonic_table.h"
#include "disasm/opcode_map.h"
#include "disasm/references.h"

namespace vorn::disasm {

// Every mnemonic as the field shows it: the name over 7 blanks, and the
// zero of column 48 behind them. A name longer than the field is marked by
// a zero in its first cell.
inline constexpr auto kMnemonicFields = [] {
  std::array<std::array<char, kMnemonicWidth + 1>, kLastMnemonic + 1> fields{};
  for (int index = kFirstMnemonic; index <= kLastMnemonic; ++index) {
    auto& field = fields[static_cast<std::size_t>(index)];
    const std::string_view name = MnemonicTable[index];
    if (name.size() > kMnemonicWidth) continue;
    std::fill_n(field.begin(), kMnemonicWidth, ' ');
    std::copy(name.begin(), name.end(), field.begin());
  }
  return fields;
}();

// Blanks in columns 41-47, then the name over them without a terminator; a
// longer name runs on into column 48.
inline void WriteMnemonic(InstructionLine& line, int index) {
  char* field = line.chars.data() + kMnemonicColumn;
  const auto& padded = kMnemonicFields[static_cast<std::size_t>(index)];
  if (padded[0] != 0) {
    std::memcpy(field, padded.data(), padded.size());  // column 48 is still zero
    return;
  }
  std::fill_n(field, kMnemonicWidth, ' ');
  for (const char* name = MnemonicTable[index]; *name != 0;) *field++ = *name++;
}

// The mnemonic index a selector of the maps stands for.
inline int ResolveMnemonic(const DecoderState& state, uint16_t selector, uint8_t modrm) {
  if (selector >= kFirstMnemonic && selector <= kLastMnemonic) return selector;
  if (selector >= kFirstGroup && selector < kFirstGroup + kGroupCount) {
    return GroupTable[selector - kFirstGroup][(modrm >> 3) & 7];
  }
  if (selector >= kFirstSizePair && selector < kFirstSizePair + kSizePairCount) {
    return SizePairTable[selector - kFirstSizePair][state.operand_size == 32 ? 1 : 0];
  }
  if (selector == kAddressPairJcxz) return state.address_size == 32 ? kJecxz : kJcxz;
  return kUnknown;
}

// Takes the byte after the (last) opcode byte as ModRM and the one after it
// as SIB, whether or not the instruction has them.
inline void SplitModRmSib(DecoderState& state, uint8_t modrm, uint8_t sib) {
  state.mod = static_cast<uint16_t>(modrm >> 6);
  state.reg = static_cast<uint16_t>((modrm >> 3) & 7);
  state.rm = static_cast<uint16_t>(modrm & 7);
  state.scale = static_cast<uint16_t>(sib >> 6);
  state.index = static_cast<uint16_t>((sib >> 3) & 7);
  state.base = static_cast<uint16_t>(sib & 7);
}

struct DecodeContext {
  DecoderState& state;
  InstructionLine& line;
  const DecodeSource& source;
  ReferenceList* references;

  // File offset of a byte of this instruction.
  uint32_t FileOffsetOf(const uint8_t* byte) const {
    return source.file_offset + static_cast<uint32_t>(byte - source.bytes);
  }
};

// Decodes the instruction at `at` into the line: its mnemonic, its ModRM and
// SIB fields, and the form of its first byte. The prefix rules call it again
// for the bytes after a prefix.
uint16_t DecodeAt(DecodeContext& context, const uint8_t* at);

// The forms that decode the bytes after them again (prefix_forms.cpp): 0F,
// the repeat prefixes, the segment prefixes and the two size prefixes.
uint16_t TwoByteForm(DecodeContext& context, const uint8_t* at);
uint16_t RepeatPrefixForm(DecodeContext& context, const uint8_t* at);
uint16_t SegmentPrefixForm(DecodeContext& context, const uint8_t* at);
uint16_t OperandSizePrefixForm(DecodeContext& context, const uint8_t* at);
uint16_t AddressSizePrefixForm(DecodeContext& context, const uint8_t* at);

}  // namespace vorn::disasm

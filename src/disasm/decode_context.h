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
using MnemonicField = std::array<char, kMnemonicWidth + 1>;

// name over 7 blanks; all zeros (left to the caller) when it is longer
// than longest.
constexpr MnemonicField PaddedField(std::string_view name, std::size_t longest) {
  MnemonicField field{};
  if (name.size() > longest) return field;
  std::fill_n(field.begin(), kMnemonicWidth, ' ');
  std::copy(name.begin(), name.end(), field.begin());
  return field;
}

inline constexpr auto kMnemonicFields = [] {
  std::array<MnemonicField, kLastMnemonic + 1> fields{};
  for (int index = kFirstMnemonic; index <= kLastMnemonic; ++index) {
    fields[static_cast<std::size_t>(index)] = PaddedField(MnemonicTable[index], kMnemonicWidth);
  }
  return fields;
}();

// The same for the names of the later instruction sets; those that fill the
// field are written by WriteName, with a blank behind them.
inline constexpr auto kLaterFields = [] {
  std::array<MnemonicField, kLaterCount> fields{};
  for (int i = 0; i < kLaterCount; ++i) {
    fields[static_cast<std::size_t>(i)] = PaddedField(kLaterRows[i].name, kMnemonicWidth - 1);
  }
  return fields;
}();

// The name of a mnemonic index of either table.
inline const char* MnemonicName(int index) {
  return index >= kFirstLater ? LaterName(index) : MnemonicTable[index];
}

// Blanks in columns 41-47, then the name over them without a terminator; a
// longer name runs on into column 48. A longer name of the later sets is
// left to the end of the decode (WriteLongName), as it has operands.
inline void WriteMnemonic(InstructionLine& line, int index) {
  char* field = line.chars.data() + kMnemonicColumn;
  if (index >= kFirstLater) {
    const auto& later = kLaterFields[static_cast<std::size_t>(index - kFirstLater)];
    if (later[0] != 0) {
      std::memcpy(field, later.data(), later.size());
    } else {
      std::fill_n(field, kMnemonicWidth, ' ');
    }
    return;
  }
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
    return SizePairTable[selector - kFirstSizePair][state.operand_size >> 5];  // 16, 32, 64: 0, 1, 2
  }
  if (selector == kAddressPairJcxz) {
    if (state.address_size == 64) return kJrcxz;
    return state.address_size == 32 ? kJecxz : kJcxz;
  }
  if (selector >= kFirstLater) return selector;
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

// A name whose field the decode leaves blank (a later name longer than 7
// characters, a SIMD name): written, with the operands moved behind it, when
// the decode ends. prefix_v puts a "v" in front (the VEX forms).
inline void DeferName(DecoderState& state, InstructionLine& line, const char* name, bool prefix_v) {
  std::fill_n(line.chars.data() + kMnemonicColumn, kMnemonicWidth, ' ');
  state.long_name = name;
  state.long_name_v = prefix_v;
}

// A name that is no index of the tables (the SIMD and x87 names): into the
// field, with a "v" in front when prefix_v is set; one that fills the field
// or is longer waits for the end of the decode.
inline void WriteTextName(DecoderState& state, InstructionLine& line, const char* name, bool prefix_v) {
  const std::size_t length = std::strlen(name) + (prefix_v ? 1 : 0);
  if (length >= kMnemonicWidth) {
    DeferName(state, line, name, prefix_v);
    return;
  }
  state.long_name = nullptr;
  char* field = line.chars.data() + kMnemonicColumn;
  std::fill_n(field, kMnemonicWidth, ' ');
  if (prefix_v) *field++ = 'v';
  std::memcpy(field, name, length - (prefix_v ? 1 : 0));
}

// WriteMnemonic for the decoder's own calls: a name of the later sets that
// fills the field or is longer waits for the end of the decode, which puts a
// blank between it and the operands.
inline void WriteName(DecoderState& state, InstructionLine& line, int index) {
  if (index >= kFirstLater && kLaterFields[static_cast<std::size_t>(index - kFirstLater)][0] == 0) {
    DeferName(state, line, LaterName(index), false);
    return;
  }
  state.long_name = nullptr;
  WriteMnemonic(line, index);
}

struct DecodeContext {
  DecoderState& state;
  InstructionLine& line;
  const DecodeSource& source;
  ReferenceList* references;
  // The maps of the code size: those of 64-bit code differ.
  const OpcodeMapTable& one_byte_map;
  const OpcodeMapTable& two_byte_map;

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
uint16_t RexPrefixForm(DecodeContext& context, const uint8_t* at);

// The SIMD forms (simd_forms.cpp): the SIMD rows of the 0F map, the 0F 38
// and 0F 3A maps, VEX and EVEX.
uint16_t SimdForm(DecodeContext& context, const uint8_t* at);
uint16_t ThreeByte38Form(DecodeContext& context, const uint8_t* at);
uint16_t ThreeByte3AForm(DecodeContext& context, const uint8_t* at);
uint16_t VexPrefixForm(DecodeContext& context, const uint8_t* at);
uint16_t EvexPrefixForm(DecodeContext& context, const uint8_t* at);

}  // namespace vorn::disasm

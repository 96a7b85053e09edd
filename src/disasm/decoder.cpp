#include "disasm/decoder.h"

#include <algorithm>
#include <cstring>

#include "base/hex_text.h"

#include "disasm/byte_digits.h"
#include "disasm/decode_context.h"
#include "disasm/opcode_map.h"
#include "disasm/operand_forms.h"
#include "disasm/operand_text.h"

namespace vorn::disasm {
namespace {

// Bytes at or past the end of the file are decoded (as zeros or guard bytes)
// but not shown.
void WriteInstructionBytes(InstructionLine& line, const DecodeSource& source, uint16_t length) {
  WriteByteDigits(source.bytes, ShownByteCount(source, length), 0, line.chars.data() + kBytesColumn);
}

// Writes a name the decode left to its end (DeferName): one longer than the
// field moves the operands right, so that one blank stands between them.
void FinishLongName(DecoderState& state, InstructionLine& line) {
  char* field = line.chars.data() + kMnemonicColumn;
  const int length = static_cast<int>(std::strlen(state.long_name)) + (state.long_name_v ? 1 : 0);
  const int shift = length - (kMnemonicWidth - 1);
  if (shift > 0 && line.chars[kOperandColumn] != 0) {
    char* operands = line.chars.data() + kOperandColumn;
    std::memmove(operands + shift, operands, static_cast<std::size_t>(kLineLength - kOperandColumn - shift));
    line.chars[kLineLength - 1] = 0;
    field[length] = ' ';
  }
  if (state.long_name_v) *field++ = 'v';
  for (const char* name = state.long_name; *name != 0;) *field++ = *name++;
  state.long_name = nullptr;
}

// The target of a memory operand relative to the next instruction: its 8
// digits (plus the base offset) in place of the placeholder, and a
// reference to it, as a branch target has, with its marker two columns
// behind the operands.
void FinishRelativeTarget(DecoderState& state, InstructionLine& line, const DecodeSource& source, uint16_t length,
                          ReferenceList* references) {
  state.relative_operand = false;
  const uint32_t target = source.file_offset + length + static_cast<uint32_t>(state.relative_displacement);
  char* operands = line.chars.data() + kOperandColumn;
  char* digits = operands;  // the operands end with a zero before the line does
  while (*digits != 0 && *digits != kRelativePlaceholder) ++digits;
  if (*digits == 0) {  // formatted only to be measured
    RecordReferenceAt(line, target, source.file_length, references, -1);
    return;
  }
  HexValueToText(target + static_cast<uint32_t>(source.base_offset), digits, 4);
  char* end_of_text = digits + 8;
  while (*end_of_text != 0) ++end_of_text;
  const int end = static_cast<int>(end_of_text - line.chars.data());
  RecordReferenceAt(line, target, source.file_length, references, std::max(kMarkerColumn, end + 2));
}

}  // namespace

uint16_t DecodeAt(DecodeContext& c, const uint8_t* at) {
  DecoderState& state = c.state;
  const uint8_t first = at[0];
  const OpcodeEntry& entry = c.one_byte_map[first];
  state.last_first_byte = first;
  // A size prefix or REX decodes the bytes after it at once, and they (or
  // the "???  " of a prefix too many) give the mnemonic: its own mnemonic and
  // ModRM would only be written over.
  if (entry.form == kOperandSizePrefix || entry.form == kAddressSizePrefix || entry.form == kRexPrefix) {
    return RunForm(c, at, entry.form);
  }
  WriteName(state, c.line, ResolveMnemonic(state, entry.mnemonic, at[1]));
  SplitModRmSib(state, at[1], at[2]);
  return RunForm(c, at, entry.form);
}

uint16_t DecodeInstruction(DecoderState& state, InstructionLine& line, const DecodeSource& source,
                           ReferenceList* references, TopLevel top_level) {
  const bool long_mode = state.default_size == 64;
  DecodeContext context{state, line, source, references, long_mode ? OpcodeMap64 : OpcodeMap,
                        long_mode ? OpcodeMap0F64 : OpcodeMap0F};
  state.pending_segment.fill(0);  // every decode consumes or drops its override
  state.rex = state.rex_r = state.rex_x = state.rex_b = 0;
  state.operand_prefix = state.repeat_prefix = 0;
  state.vex = state.relative_operand = false;
  const uint16_t length = DecodeAt(context, source.bytes);
  if (state.long_name != nullptr) FinishLongName(state, line);
  if (state.relative_operand) FinishRelativeTarget(state, line, source, length, references);
  if (top_level == TopLevel::kYes) WriteInstructionBytes(line, source, length);
  return length;
}

void SelectDefaultSize(DecoderState& state, uint16_t size) {
  if (size != 32 && size != 64) size = 16;
  state.default_size = size;
  state.other_size = size == 32 ? 16 : 32;
  state.start_operand_size = size == 64 ? 32 : size;
  state.start_address_size = size;
  state.prefixed_operand_size = size == 16 ? 32 : 16;
  state.prefixed_address_size = size == 32 ? 16 : 32;
  state.operand_size = state.start_operand_size;
  state.address_size = state.start_address_size;
  state.last_first_byte = 0;
  state.pending_segment.fill(0);
  state.carried_segment.fill(0);
}

}  // namespace vorn::disasm

#include "disasm/decoder.h"

#include "disasm/byte_digits.h"
#include "disasm/decode_context.h"
#include "disasm/opcode_map.h"
#include "disasm/operand_forms.h"

namespace vorn::disasm {
namespace {

// Bytes at or past the end of the file are decoded (as zeros or guard bytes)
// but not shown.
void WriteInstructionBytes(InstructionLine& line, const DecodeSource& source, uint16_t length) {
  WriteByteDigits(source.bytes, ShownByteCount(source, length), 0, line.chars.data() + kBytesColumn);
}

}  // namespace

uint16_t DecodeAt(DecodeContext& c, const uint8_t* at) {
  DecoderState& state = c.state;
  state.last_first_byte = at[0];
  const OpcodeEntry& entry = OpcodeMap[at[0]];
  // A size prefix decodes the bytes after it at once, and they (or the
  // "???  " of a prefix too many) give the mnemonic: its own mnemonic and
  // ModRM would only be written over.
  if (entry.form == kOperandSizePrefix || entry.form == kAddressSizePrefix) return RunForm(c, at, entry.form);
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

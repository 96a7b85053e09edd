// Stepping back over instructions: x86 code cannot be decoded backwards, so
// the start of the instruction n lines above an offset is found by decoding
// forwards from a code page's bytes before it, where the decoding has
// fallen into step with the instructions.
#pragma once

#include <cstdint>

#include "disasm/decoder_state.h"
#include "files/file_buffer.h"
#include "state/program_state.h"

namespace vorn {

class Console;

// The start of the instruction n instructions before offset (0 when there
// are fewer than n), decoding from offset - bound (or 0) on. When an
// instruction straddles offset, the start behind it counts as the first, so
// n = 1 gives the start of the straddling instruction. The window must hold
// the bytes from offset - bound to offset.
std::uint32_t StepBackInWindow(const FileBuffer& buffer, disasm::DecoderState& decoder, std::uint32_t offset, int n,
                               std::uint32_t bound);

// The same for a place the page must show as a line of its own (a match):
// the start n instructions before offset from which decoding reaches offset
// itself. Decoding from offset - bound may straddle offset; then it begins
// one byte later, up to an instruction's reach, and when no start reaches
// offset the page begins at offset.
std::uint32_t StepBackInStepInWindow(const FileBuffer& buffer, disasm::DecoderState& decoder, std::uint32_t offset,
                                     int n, std::uint32_t bound);

// Each of the above after making those bytes available (a read error ends the
// program). The bound is the code page bound.
std::uint32_t StepBack(Console& console, CodeViewParts& parts, std::uint32_t offset, int n);
std::uint32_t StepBackInStep(Console& console, CodeViewParts& parts, std::uint32_t offset, int n);

}  // namespace vorn

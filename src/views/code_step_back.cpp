#include "views/code_step_back.h"

#include <algorithm>
#include <array>

#include "dialogs/file_dialogs.h"
#include "disasm/decoder.h"
#include "state/code_view_state.h"

namespace vorn {

namespace {

// Where decoding from first on, up to offset, stands n instructions before
// offset, and whether one of the instructions it went through starts at
// offset itself.
struct Walk {
  std::uint32_t back;
  bool in_step;
};

Walk WalkTo(const FileBuffer& buffer, disasm::DecoderState& decoder, std::uint64_t first, std::uint32_t offset, int n) {
  n = std::clamp(n, 0, kCodeLineOffsets);
  // Only the latest n + 1 instruction starts are needed, so they are kept
  // in a ring rather than a list a page long. Starts are 64-bit: behind an
  // instruction that ends the file at 4 GiB - 1 lies 2^32.
  std::array<std::uint64_t, kCodeLineOffsets + 1> starts;
  const int size = n + 1;
  std::uint64_t start = first;
  starts[0] = start;
  int newest = 0;
  int count = 0;  // instructions decoded
  disasm::InstructionLine line;
  do {
    disasm::SyncOperandSizes(decoder);
    line.Clear();
    const auto at = static_cast<std::uint32_t>(start);
    const disasm::DecodeSource source{BytePointer(buffer, at), at, buffer.length, 0};
    start += disasm::DecodeInstruction(decoder, line, source, nullptr, disasm::TopLevel::kNo);
    count += 1;
    newest = newest + 1 == size ? 0 : newest + 1;
    starts[static_cast<std::size_t>(newest)] = start;
  } while (start < offset);
  const bool in_step = start == offset;
  // Fewer instructions than n: the ring has not come round, and the first
  // start is the earliest there is.
  if (count < n) return {static_cast<std::uint32_t>(first), in_step};
  const int back = newest - n < 0 ? newest - n + size : newest - n;
  return {static_cast<std::uint32_t>(std::min<std::uint64_t>(starts[static_cast<std::size_t>(back)], kNoOffset)),
          in_step};
}

std::uint64_t FirstStart(std::uint32_t offset, std::uint32_t bound) { return offset > bound ? offset - bound : 0; }

}  // namespace

std::uint32_t StepBackInWindow(const FileBuffer& buffer, disasm::DecoderState& decoder, std::uint32_t offset, int n,
                               std::uint32_t bound) {
  return WalkTo(buffer, decoder, FirstStart(offset, bound), offset, n).back;
}

std::uint32_t StepBackInStepInWindow(const FileBuffer& buffer, disasm::DecoderState& decoder, std::uint32_t offset,
                                     int n, std::uint32_t bound) {
  const std::uint64_t first = FirstStart(offset, bound);
  // Decoding falls into step within one instruction's reach of its start:
  // one of these starts leads to offset unless the code before it allows
  // no instruction boundary there at all.
  for (std::uint64_t shift = 0; shift < disasm::kDecodeReach && first + shift < offset; ++shift) {
    const Walk walk = WalkTo(buffer, decoder, first + shift, offset, n);
    if (walk.in_step) return walk.back;
  }
  return offset;
}

namespace {

// Makes the bytes from offset - bound to offset available; returns the bound.
std::uint32_t EnsureBytesBefore(Console& console, ViewParts& view, std::uint32_t offset) {
  const std::uint32_t bound = view.pages.code_page_bound;
  const auto start = static_cast<std::uint32_t>(FirstStart(offset, bound));
  EnsureRangeOrExit(console, view.files, start, static_cast<std::uint16_t>(bound), start);
  return bound;
}

}  // namespace

std::uint32_t StepBack(Console& console, CodeViewParts& parts, std::uint32_t offset, int n) {
  const std::uint32_t bound = EnsureBytesBefore(console, parts.view, offset);
  return StepBackInWindow(parts.view.files.buffer, parts.decoder, offset, n, bound);
}

std::uint32_t StepBackInStep(Console& console, CodeViewParts& parts, std::uint32_t offset, int n) {
  const std::uint32_t bound = EnsureBytesBefore(console, parts.view, offset);
  return StepBackInStepInWindow(parts.view.files.buffer, parts.decoder, offset, n, bound);
}

}  // namespace vorn

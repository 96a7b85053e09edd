#include "views/code_step_back.h"

#include <algorithm>
#include <array>

#include "dialogs/file_dialogs.h"
#include "disasm/decoder.h"
#include "state/code_view_state.h"

namespace vorn {

std::uint32_t StepBackInWindow(const FileBuffer& buffer, disasm::DecoderState& decoder, std::uint32_t offset,
                               int n, std::uint32_t bound) {
  n = std::clamp(n, 0, kCodeLineOffsets);
  // Only the latest n + 1 instruction starts are needed, so they are kept
  // in a ring rather than a list a page long. Starts are 64-bit: behind an
  // instruction that ends the file at 4 GiB - 1 lies 2^32.
  std::array<std::uint64_t, kCodeLineOffsets + 1> starts;
  const int size = n + 1;
  std::uint64_t start = offset > bound ? offset - bound : 0;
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
  if (count < n) return 0;
  const int back = newest - n < 0 ? newest - n + size : newest - n;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(starts[static_cast<std::size_t>(back)], kNoOffset));
}

std::uint32_t StepBack(Console& console, CodeViewParts& parts, std::uint32_t offset, int n) {
  ViewParts& view = parts.view;
  const std::uint32_t bound = view.pages.code_page_bound;
  const std::uint32_t start = offset > bound ? offset - bound : 0;
  EnsureRangeOrExit(console, view.files, start, static_cast<std::uint16_t>(bound), start);
  return StepBackInWindow(view.files.buffer, parts.decoder, offset, n, bound);
}

}  // namespace vorn

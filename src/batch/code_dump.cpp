#include "batch/code_dump.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "base/piece_pipeline.h"
#include "batch/code_piece.h"
#include "batch/dump_pieces.h"
#include "disasm/code_line.h"
#include "disasm/decoder.h"
#include "files/file_buffer.h"
#include "files/file_open.h"

namespace vorn {

PiecePlan PlanPieces(std::uint64_t bytes) {
  constexpr unsigned kMaxThreads = 8;
  // Below this a second thread costs about what it saves.
  constexpr std::uint64_t kMinShared = 32 << 10;
  // About 16 pieces a thread, so that a thread that starts late or runs
  // slowly holds up little, but pieces small enough that their lines stay in
  // the thread's cache: every page of text room a thread touches for the
  // first time costs a page fault, and page faults in several threads at
  // once are slow.
  constexpr std::uint64_t kPiecesPerThread = 16, kMinPiece = 2 << 10, kMaxPiece = 16 << 10;
  // Lines of real code take about 22 characters a byte, of random bytes 26;
  // a piece whose lines need more room is finished in order.
  constexpr std::size_t kTextPerByte = 40;
  PiecePlan plan;
  plan.threads = bytes < kMinShared ? 1 : std::min(UsableProcessors(), kMaxThreads);
  plan.slots = 2 * plan.threads;
  const std::uint64_t share = bytes / (plan.threads * kPiecesPerThread);
  plan.piece_bytes = static_cast<std::uint32_t>(std::clamp(share, kMinPiece, kMaxPiece));
  plan.text_bytes = plan.piece_bytes * kTextPerByte + kDumpLineRoom;
  return plan;
}

FileStatus DumpCodeInOrder(DumpWindow& window, std::uint16_t size, DumpRange& range, DumpOutput& out) {
  disasm::DecoderState state;
  disasm::SelectDefaultSize(state, size);
  disasm::InstructionLine line;
  FileBuffer& buffer = window.buffer();
  char* text = out.LineSpace();
  for (std::uint64_t o = range.from; o < range.end && !out.failed();) {
    const auto offset = static_cast<std::uint32_t>(o);
    if (FileStatus s = window.Reach(offset); s != FileStatus::kOk) return s;
    if (o >= range.end) break;
    // Below this every line's kDecodeReach bytes lie in the window and in
    // the file: nearly all lines go without a check but the output's.
    const std::uint64_t in_file = buffer.length - std::min<std::uint32_t>(buffer.length, disasm::kDecodeReach - 1);
    const std::uint64_t unchecked = std::min({window.ready_until(), range.end, in_file});
    if (o < unchecked) {
      do {
        const auto at = static_cast<std::uint32_t>(o);
        const WrittenLine written = WriteLine(state, line, {BytePointer(buffer, at), at, buffer.length, 0}, text);
        text = out.EndLine(text, written.text_length, written.plain);
        o += written.length;
      } while (o < unchecked && !out.failed());
      continue;
    }
    disasm::DecodeSource source{BytePointer(buffer, offset), offset, buffer.length, 0};
    // An instruction cut by the file's end decodes as if zeros followed, as
    // in the pieces, wherever the window lies (its guard bytes are 0xFF).
    std::array<std::uint8_t, disasm::kDecodeReach> tail{};
    if (buffer.length - offset < disasm::kDecodeReach) {
      std::memcpy(tail.data(), source.bytes, buffer.length - offset);
      source.bytes = tail.data();
    }
    const WrittenLine written = WriteLine(state, line, source, text);
    text = out.EndLine(text, written.text_length, written.plain);
    o += written.length;
  }
  return FileStatus::kOk;
}

FileStatus DumpCodeInPieces(int handle, std::uint32_t file_length, std::uint16_t size, DumpRange& range,
                            DumpOutput& out, const PiecePlan& plan) {
  // The true sequence of lines, carried on from piece to piece.
  std::uint64_t at = range.from;
  disasm::DecoderState state;
  disasm::SelectDefaultSize(state, size);
  disasm::InstructionLine line;
  auto make = [&] {
    auto piece = std::make_unique<CodePiece>(plan.piece_bytes, plan.text_bytes);
    if (!piece->ready()) piece.reset();
    return piece;
  };
  return DumpPieces<CodePiece>(
      handle, file_length, range, plan, out, make, [&](CodePiece& piece) { piece.Decode(size); },
      [&](const CodePiece& piece) { piece.Join(at, state, line, out); });
}

}  // namespace vorn

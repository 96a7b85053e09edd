#include "batch/code_dump.h"

#include <sched.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "disasm/code_line.h"
#include "disasm/decoder.h"
#include "files/file_buffer.h"
#include "files/file_open.h"
#include "batch/code_piece.h"
#include "batch/piece_pipeline.h"

namespace vorn {
namespace {

unsigned UsableProcessors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
}

}  // namespace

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
  const std::uint64_t from = range.from, end = range.end;
  const auto count = static_cast<std::uint32_t>((end - from + plan.piece_bytes - 1) / plan.piece_bytes);
  const unsigned slots = std::min(plan.slots, std::max(count, 1u));
  std::vector<std::unique_ptr<CodePiece>> pieces;
  for (unsigned slot = 0; slot < slots; ++slot) {
    pieces.push_back(std::make_unique<CodePiece>(plan.piece_bytes, plan.text_bytes));
    if (!pieces.back()->ready()) return FileStatus::kReadError;
  }
  auto work = [&](unsigned slot, std::uint32_t piece) {
    const std::uint64_t begin = from + std::uint64_t{piece} * plan.piece_bytes;
    CodePiece& code = *pieces[slot];
    code.Read(handle, begin, std::min<std::uint64_t>(begin + plan.piece_bytes, end), file_length);
    if (code.status() == FileStatus::kOk) code.Decode(size);
  };

  // The true sequence of lines, carried on from piece to piece.
  FileStatus status = FileStatus::kOk;
  std::uint64_t at = from;
  disasm::DecoderState state;
  disasm::SelectDefaultSize(state, size);
  disasm::InstructionLine line;
  // Pieces are read up to plan.slots pieces before their turn: the file is
  // measured again before every kBufferSize bytes of them are written, as
  // often as the dump in one pass refills its window, and a file cut since
  // they were read shows nothing past its new end.
  std::uint32_t known_length = file_length;
  std::uint64_t measured_at = from;
  auto finish = [&](unsigned slot, std::uint32_t) {
    CodePiece& code = *pieces[slot];
    status = code.status();
    if (status != FileStatus::kOk) return false;
    if (at >= measured_at) {
      if (QueryLength(handle, known_length) == FileStatus::kReadError) {
        status = FileStatus::kReadError;
        return false;
      }
      measured_at = at + kBufferSize;
    }
    code.CutTo(known_length);
    code.Join(at, state, line, out);
    if (code.cut()) {
      range.end = std::min<std::uint64_t>(range.end, code.file_length());
      range.shrunk = true;
    }
    return !code.cut() && !out.failed();
  };
  RunPieces(plan.threads, slots, count, work, finish);
  return status;
}

}  // namespace vorn

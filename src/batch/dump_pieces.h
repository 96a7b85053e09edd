// The part every dump in pieces shares: pieces read straight from the file
// and worked on by several threads, then joined to the output in their
// order, with the file measured again as the dump in one pass measures it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/piece_pipeline.h"
#include "batch/code_dump.h"
#include "batch/dump_output.h"
#include "batch/dump_window.h"
#include "files/file_buffer.h"
#include "files/file_open.h"
#include "files/file_status.h"

namespace vorn {

// Piece has Read(handle, begin, limit, file_length), status(),
// CutTo(length), cut() and file_length() (see CodePiece). make() gives a
// new piece or nullptr when memory runs out; work(piece) makes the lines of
// a piece just read, on any thread; join(piece) writes them in order.
template <class Piece, class Make, class Work, class Join>
FileStatus DumpPieces(int handle, std::uint32_t file_length, DumpRange& range, const PiecePlan& plan, DumpOutput& out,
                      Make make, Work work, Join join) {
  const std::uint64_t from = range.from, end = range.end;
  const auto count = static_cast<std::uint32_t>((end - from + plan.piece_bytes - 1) / plan.piece_bytes);
  const unsigned slots = std::min(plan.slots, std::max(count, 1u));
  std::vector<std::unique_ptr<Piece>> pieces;
  for (unsigned slot = 0; slot < slots; ++slot) {
    pieces.push_back(make());
    if (pieces.back() == nullptr) return FileStatus::kReadError;
  }
  auto work_on = [&](unsigned slot, std::uint32_t piece) {
    const std::uint64_t begin = from + std::uint64_t{piece} * plan.piece_bytes;
    Piece& it = *pieces[slot];
    it.Read(handle, begin, std::min<std::uint64_t>(begin + plan.piece_bytes, end), file_length);
    if (it.status() == FileStatus::kOk) work(it);
  };
  // Pieces are read up to plan.slots pieces before their turn: the file is
  // measured again before every kBufferSize bytes of them are written, as
  // often as the dump in one pass refills its window, and a file cut since
  // they were read shows nothing past its new end.
  FileStatus status = FileStatus::kOk;
  std::uint32_t known_length = file_length;
  std::uint64_t measured_at = from;
  std::uint64_t at = from;  // where the next piece begins
  auto finish = [&](unsigned slot, std::uint32_t piece) {
    Piece& it = *pieces[slot];
    status = it.status();
    if (status != FileStatus::kOk) return false;
    at = from + std::uint64_t{piece} * plan.piece_bytes;
    if (at >= measured_at) {
      if (QueryLength(handle, known_length) == FileStatus::kReadError) {
        status = FileStatus::kReadError;
        return false;
      }
      measured_at = at + kBufferSize;
    }
    it.CutTo(known_length);
    join(it);
    if (it.cut()) {
      range.end = std::min<std::uint64_t>(range.end, it.file_length());
      range.shrunk = true;
    }
    return !it.cut() && !out.failed();
  };
  RunPieces(plan.threads, slots, count, work_on, finish);
  return status;
}

}  // namespace vorn

// The code dump's lines: decoded in one pass through the file window, or
// in pieces that several threads decode at the same time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "batch/dump_output.h"
#include "batch/dump_window.h"
#include "files/file_status.h"

namespace vorn {

// How a dump is cut into pieces.
struct PiecePlan {
  unsigned threads = 1;           // threads that decode pieces
  unsigned slots = 1;             // pieces decoded and not yet written, at most
  std::uint32_t piece_bytes = 0;  // file bytes a piece
  std::size_t text_bytes = 0;     // room for a piece's lines
};

// The plan for a dump of bytes: a thread for each processor the program may
// run on, up to 8, and pieces of 2 to 16 KB; one thread when the bytes are
// too few to share out.
PiecePlan PlanPieces(std::uint64_t bytes);

// The lines of range in one pass, read through window.
FileStatus DumpCodeInOrder(DumpWindow& window, std::uint16_t size, DumpRange& range, DumpOutput& out);

// The same lines, decoded in pieces read straight from handle, a file of
// file_length bytes. Each thread decodes its pieces from their first byte,
// where an instruction may not start; the pieces are then joined in order,
// each from the first line it shares with the true sequence of lines before
// it. x86 code falls into step within a few instructions, so the few lines
// before that point are decoded again in order; a piece that never falls
// into step, or runs out of text room, is finished in order.
FileStatus DumpCodeInPieces(int handle, std::uint32_t file_length, std::uint16_t size, DumpRange& range,
                            DumpOutput& out, const PiecePlan& plan);

}  // namespace vorn

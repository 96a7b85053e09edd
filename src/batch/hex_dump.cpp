#include "batch/hex_dump.h"

#include <algorithm>
#include <memory>

#include "batch/dump_pieces.h"
#include "batch/hex_dump_line.h"
#include "batch/hex_piece.h"
#include "files/file_buffer.h"

namespace vorn {

FileStatus DumpHexInOrder(DumpWindow& window, DumpRange& range, DumpOutput& out) {
  FileBuffer& buffer = window.buffer();
  char* line = out.LineSpace();
  for (std::uint64_t o = range.from; o < range.end && !out.failed(); o += kHexDumpLineBytes) {
    const auto offset = static_cast<std::uint32_t>(o);
    if (FileStatus s = window.Reach(offset); s != FileStatus::kOk) return s;
    if (o >= range.end) break;
    const int count = static_cast<int>(std::min<std::uint64_t>(kHexDumpLineBytes, range.end - o));
    char* const end = WriteHexDumpLine(offset, BytePointer(buffer, offset), count, line);
    // The line holds its glyphs already.
    line = out.EndLine(line, static_cast<std::size_t>(end - line), true);
  }
  return FileStatus::kOk;
}

FileStatus DumpHexInPieces(int handle, std::uint32_t file_length, DumpRange& range, DumpOutput& out,
                           const PiecePlan& plan) {
  auto make = [&] {
    auto piece = std::make_unique<HexPiece>(plan.piece_bytes, plan.text_bytes);
    if (!piece->ready()) piece.reset();
    return piece;
  };
  return DumpPieces<HexPiece>(
      handle, file_length, range, plan, out, make, [](HexPiece& piece) { piece.Format(); },
      [&](HexPiece& piece) { piece.Join(out); });
}

}  // namespace vorn

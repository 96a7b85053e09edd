#include "batch/hex_piece.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "batch/hex_dump_line.h"
#include "files/file_io.h"

namespace vorn {

// A line of 16 bytes takes a few table lookups, so pieces are larger than the
// code dump's: 64 KB pieces cost their thread about 75 us to format, long
// enough that handing pieces from thread to thread costs little.
PiecePlan PlanHexPieces(std::uint64_t bytes) {
  constexpr std::uint64_t kMinPiece = 4 << 10, kMaxPiece = 64 << 10, kPiecesPerThread = 16;
  PiecePlan plan = PlanPieces(bytes);
  const std::uint64_t share = bytes / (plan.threads * kPiecesPerThread);
  plan.piece_bytes = static_cast<std::uint32_t>(std::clamp(share, kMinPiece, kMaxPiece));
  plan.piece_bytes -= plan.piece_bytes % kHexDumpLineBytes;
  plan.text_bytes = plan.piece_bytes / kHexDumpLineBytes * (kHexDumpLineRoom + 1);
  return plan;
}

HexPiece::HexPiece(std::uint32_t piece_bytes, std::size_t text_bytes)
    : bytes_(new (std::nothrow) std::uint8_t[piece_bytes]), text_(new (std::nothrow) char[text_bytes]) {}

void HexPiece::Read(int handle, std::uint64_t begin, std::uint64_t limit, std::uint32_t file_length) {
  begin_ = begin;
  limit_ = limit;
  file_length_ = file_length;
  cut_ = false;
  formatted_ = false;
  const auto count = static_cast<std::uint32_t>(limit - begin);
  std::uint32_t got = 0;
  status_ = ReadFully(handle, bytes_.get(), count, begin, got) == 0 ? FileStatus::kOk : FileStatus::kReadError;
  if (got < count) CutTo(static_cast<std::uint32_t>(begin + got));
}

void HexPiece::CutTo(std::uint32_t length) {
  if (length >= limit_) return;
  file_length_ = length;
  limit_ = std::max<std::uint64_t>(begin_, length);
  cut_ = true;
  formatted_ = false;
}

void HexPiece::Format() {
  char* out = text_.get();
  for (std::uint64_t o = begin_; o < limit_; o += kHexDumpLineBytes) {
    const int count = static_cast<int>(std::min<std::uint64_t>(kHexDumpLineBytes, limit_ - o));
    out = WriteHexDumpLine(static_cast<std::uint32_t>(o), bytes_.get() + (o - begin_), count, out);
    *out++ = '\n';
  }
  used_ = static_cast<std::size_t>(out - text_.get());
  formatted_ = true;
}

void HexPiece::Join(DumpOutput& out) {
  if (!formatted_) Format();
  out.Write({text_.get(), used_});
}

}  // namespace vorn

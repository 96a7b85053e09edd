// The all-or-nothing write of the examined file: an edited page, a
// replacement, a header. Either every byte reaches the file and is synced,
// or the file keeps the bytes it had.
#pragma once

#include <cstdint>
#include <span>

#include "files/file_status.h"

namespace vorn {

// A run of bytes to write at a file offset.
struct WritePiece {
  std::uint32_t offset = 0;
  std::span<const std::uint8_t> bytes;
};

// Writes the pieces (in order, none overlapping another) and syncs the
// handle. The bytes they cover and the file's length are read first; when a
// write fails after some bytes landed, those bytes get their old values back
// (rewriting bytes already allocated needs no new space), the file is cut
// back to its old length and synced, and its modification time is put back:
// the result then says kUnchanged and nothing touched. When even that fails,
// kPartlyNew with the range that holds new bytes, and touched. A piece that
// would end beyond 4 GiB - 1 is refused before a byte is written. No pieces:
// nothing is written, kOk, nothing touched.
WriteResult WriteAllOrNothing(int handle, std::span<const WritePiece> pieces);

}  // namespace vorn

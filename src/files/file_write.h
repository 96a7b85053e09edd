// The guarded writes of the program: a write counts as done only when every
// byte reached the file and the handle written was synced. Nothing here asks
// or shows anything; the dialogs turn a failed result into its message.
#pragma once

#include <cstdint>
#include <span>

#include "files/file_status.h"

namespace vorn {

// Writes the bytes at offset and syncs the handle. A write that would end
// beyond 4 GiB - 1 is refused before a byte is written (kWriteError, EFBIG):
// every offset of the program is 32-bit. A short or failed write gives
// kWriteError, a failed sync kFlushError; touched tells whether some bytes
// may have reached the file all the same, count how many did.
WriteResult WriteAndFlush(int handle, std::uint32_t offset, std::span<const std::uint8_t> bytes);

// Syncs the handle: kOk or kFlushError with the system's reason.
WriteResult FlushFile(int handle);

// Cuts (or extends) the file to length and syncs it. touched is set once the
// size changed, also when the sync then failed.
WriteResult TruncateFile(int handle, std::uint32_t length);

// Closes a handle that was written: a failing close can be the first report
// of a lost write, so it counts as a write error.
WriteResult CloseWritten(int handle);

// True when a write of count bytes at offset ends no later than 4 GiB - 1.
constexpr bool EndsInRange(std::uint64_t offset, std::uint64_t count) { return offset + count <= 0xFFFFFFFFull; }

}  // namespace vorn

// The two block transfers between the examined file and a block file: the
// block file's opening and the copy between two handles. The examined file
// may itself be the block file (under its name or another): the copy then
// runs from the end when the ranges overlap, so no byte is read after it was
// overwritten.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "files/current_file.h"
#include "files/file_status.h"

namespace vorn {

enum class BlockFileUse : std::uint8_t {
  kWrite,  // PutBlk: read and write, created when missing, never truncated
  kRead,   // GetBlk: read only
};

struct BlockFile {
  FileStatus status = FileStatus::kCantOpen;  // kOk or kCantOpen
  // The open block file. For a write into the examined file itself this is
  // kNoHandle: the write goes through the examined file's own handle, made
  // writable first, so that its state and its window stay honest.
  int handle = kNoHandle;
  bool is_examined = false;  // the same file (device and inode) as examined_handle
};

// Opens the block file named name. Only regular files are block files: a
// FIFO (which would block for ever without a writer), a device, a socket or
// a directory gives kCantOpen.
BlockFile OpenBlockFile(const std::string& name, BlockFileUse use, int examined_handle);

// The length of the file behind an open handle, in 64 bits; false when it
// can't be had (errno says why).
bool FileEnd(int handle, std::uint64_t& end);

// Copies count bytes from source at source_offset to destination at
// destination_offset through the scratch buffer (a chunk at a time), then
// syncs the destination. When the source ends early, the bytes it has are
// copied and the result is kEndOfInput (with nothing touched when it had
// none). kReadError, kWriteError and kFlushError carry the system's reason;
// a copy that would end beyond 4 GiB - 1 is refused before a byte is
// written. The two handles may be one file, or even one handle. stop is
// asked before every chunk but the first: when it says yes the copy ends there with
// kStopped, the destination keeping (synced) what was written. A copy that
// ends otherwise than whole (but for kEndOfInput) says in its trace how many
// bytes were written.
WriteResult CopyFileRange(int source, int destination, std::uint32_t source_offset, std::uint32_t destination_offset,
                          std::uint32_t count, std::span<std::uint8_t> scratch, const std::function<bool()>& stop = {});

}  // namespace vorn

#include "files/block_transfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>

#include "files/file_io.h"
#include "files/file_open.h"
#include "files/file_write.h"

namespace vorn {
namespace {

bool IsExaminedName(const std::string& name, int examined_handle) {
  struct stat named {
  }, examined{};
  return stat(name.c_str(), &named) == 0 && fstat(examined_handle, &examined) == 0 && SameFile(named, examined);
}

// Where a chunk of the copy starts and how long it is. Forward from the
// start, or from the end when the destination lies inside the source range
// of the same file, the way memmove does it.
struct Chunk {
  std::uint32_t at;  // from the start of the range
  std::uint32_t size;
};
Chunk NextChunk(std::uint32_t total, std::uint32_t done, std::uint32_t scratch, bool from_end) {
  const std::uint32_t size = std::min(total - done, scratch);
  return {from_end ? total - done - size : done, size};
}

}  // namespace

BlockFile OpenBlockFile(const std::string& name, BlockFileUse use, int examined_handle) {
  BlockFile block_file;
  if (use == BlockFileUse::kWrite && IsExaminedName(name, examined_handle)) {
    block_file.status = FileStatus::kOk;
    block_file.is_examined = true;
    return block_file;
  }
  const OpenedFile opened = use == BlockFileUse::kWrite ? OpenChecked(name, O_RDWR | O_CREAT, FileKind::kRegular, 0666)
                                                        : OpenChecked(name, O_RDONLY, FileKind::kRegular);
  if (opened.status != FileStatus::kOk) return block_file;  // kCantOpen, also for a missing file
  block_file.status = FileStatus::kOk;
  block_file.is_examined = SameFile(opened.handle, examined_handle);
  if (use == BlockFileUse::kWrite && block_file.is_examined) {
    // The name came to stand for the examined file after the test above.
    close(opened.handle);
    return block_file;
  }
  block_file.handle = opened.handle;
  return block_file;
}

bool FileEnd(int handle, std::uint64_t& end) {
  struct stat info {};
  if (fstat(handle, &info) != 0) return false;
  end = static_cast<std::uint64_t>(info.st_size);
  return true;
}

WriteResult CopyFileRange(int source, int destination, std::uint32_t source_offset, std::uint32_t destination_offset,
                          std::uint32_t count, std::span<std::uint8_t> scratch, const std::function<bool()>& stop) {
  assert(!scratch.empty());
  std::uint64_t source_end = 0;
  if (!FileEnd(source, source_end)) return {FileStatus::kReadError, errno, false};
  const std::uint64_t available = source_end > source_offset ? source_end - source_offset : 0;
  const auto total = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, available));
  if (total == 0) return {FileStatus::kEndOfInput, 0, false};
  if (!EndsInRange(destination_offset, total)) return {FileStatus::kWriteError, EFBIG, false};

  const bool from_end =
      destination_offset > source_offset && destination_offset - source_offset < total && SameFile(source, destination);
  const auto scratch_size = static_cast<std::uint32_t>(std::min<std::size_t>(scratch.size(), 0xFFFFFFFF));
  WriteResult result;
  for (std::uint32_t done = 0; done < total && result.ok();) {
    if (done > 0 && stop && stop()) {
      result.status = FileStatus::kStopped;
      break;
    }
    const Chunk chunk = NextChunk(total, done, scratch_size, from_end);
    std::uint32_t got = 0;
    if (const int error = ReadFully(source, scratch.data(), chunk.size, std::uint64_t{source_offset} + chunk.at, got)) {
      result.status = FileStatus::kReadError;
      result.error = error;
      break;
    }
    // The source shrank while it was copied: going on from the end would
    // leave a hole, going on from the start would copy nothing more.
    if (got < chunk.size) result.status = FileStatus::kEndOfInput;
    if (from_end && got < chunk.size) break;
    std::uint32_t written = 0;
    const std::uint64_t to = std::uint64_t{destination_offset} + chunk.at;
    const int error = WriteFully(destination, scratch.data(), got, to, written);
    result.touched = result.touched || written > 0;
    result.count += written;
    if (error != 0) {
      result.status = FileStatus::kWriteError;
      result.error = error;
    }
    done += chunk.size;
  }
  if (result.touched &&
      (result.ok() || result.status == FileStatus::kEndOfInput || result.status == FileStatus::kStopped)) {
    const WriteResult flushed = FlushFile(destination);
    if (!flushed.ok()) {
      result.status = flushed.status;
      result.error = flushed.error;
    }
  }
  if (result.ok() && total < count) result.status = FileStatus::kEndOfInput;
  if (!result.ok() && result.status != FileStatus::kEndOfInput) result.trace = WriteTrace::kCounted;
  return result;
}

}  // namespace vorn

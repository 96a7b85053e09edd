#include "files/whole_write.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "files/file_io.h"
#include "files/file_write.h"

namespace vorn {
namespace {

// What the pieces covered before the write: the old bytes of each piece
// (those below the old end), one after another.
struct OldBytes {
  std::uint64_t length = 0;  // the file's length
  timespec modify_time{};
  std::vector<std::uint8_t> bytes;
};

std::uint32_t OldPart(const WritePiece& piece, std::uint64_t length) {
  if (piece.offset >= length) return 0;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(piece.bytes.size(), length - piece.offset));
}

int ReadOld(int handle, std::span<const WritePiece> pieces, OldBytes& old) {
  struct stat info {};
  if (fstat(handle, &info) != 0) return errno;
  old.length = static_cast<std::uint64_t>(info.st_size);
  old.modify_time = info.st_mtim;
  for (const WritePiece& piece : pieces) {
    const std::uint32_t part = OldPart(piece, old.length);
    const std::size_t at = old.bytes.size();
    old.bytes.resize(at + part);
    std::uint32_t got = 0;
    if (const int error = ReadFully(handle, old.bytes.data() + at, part, piece.offset, got)) return error;
    if (got != part) return EIO;  // the file shrank between the look and the read
  }
  return 0;
}

// The bytes of the file that still differ from what it had: from the first
// to the last landed byte that could not be put back.
struct NewSpan {
  std::uint64_t first = UINT64_MAX;
  std::uint64_t end = 0;
  void Add(std::uint64_t from, std::uint64_t to) {
    if (from >= to) return;
    first = std::min(first, from);
    end = std::max(end, to);
  }
  bool empty() const { return first >= end; }
};

// Gives the landed bytes (landed[i] of piece i) their old values back and
// cuts what grew past the old end.
WriteResult PutBack(int handle, std::span<const WritePiece> pieces, std::span<const std::uint32_t> landed,
                    const OldBytes& old, WriteResult failed) {
  NewSpan left;
  std::size_t at = 0;
  std::uint64_t grown_to = old.length;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const WritePiece& piece = pieces[i];
    const std::uint32_t part = OldPart(piece, old.length);
    const std::uint32_t back = std::min(part, landed[i]);
    std::uint32_t written = 0;
    if (back > 0 && WriteFully(handle, old.bytes.data() + at, back, piece.offset, written) != 0) {
      left.Add(std::uint64_t{piece.offset} + written, std::uint64_t{piece.offset} + back);
    }
    grown_to = std::max<std::uint64_t>(grown_to, std::uint64_t{piece.offset} + landed[i]);
    at += part;
  }
  if (grown_to > old.length && ftruncate(handle, static_cast<off_t>(old.length)) != 0) {
    left.Add(old.length, grown_to);
  }
  const bool synced = FlushFile(handle).ok();
  if (left.empty() && synced) {
    const timespec times[2] = {{0, UTIME_OMIT}, old.modify_time};
    futimens(handle, times);
    failed.touched = false;
    failed.trace = WriteTrace::kUnchanged;
    return failed;
  }
  // Unsynced, every landed byte may still be new on the disk.
  if (!synced) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      left.Add(pieces[i].offset, std::uint64_t{pieces[i].offset} + landed[i]);
    }
  }
  failed.touched = true;
  failed.trace = WriteTrace::kPartlyNew;
  failed.first = static_cast<std::uint32_t>(left.first);
  failed.count = static_cast<std::uint32_t>(left.end - left.first);
  return failed;
}

}  // namespace

WriteResult WriteAllOrNothing(int handle, std::span<const WritePiece> pieces) {
  const auto unchanged = [](FileStatus status, int error) {
    return WriteResult{status, error, false, WriteTrace::kUnchanged};
  };
  for (const WritePiece& piece : pieces) {
    if (!EndsInRange(piece.offset, piece.bytes.size())) return unchanged(FileStatus::kWriteError, EFBIG);
  }
  if (pieces.empty()) return {};
  OldBytes old;
  if (const int error = ReadOld(handle, pieces, old)) return unchanged(FileStatus::kReadError, error);
  std::vector<std::uint32_t> landed(pieces.size(), 0);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const WritePiece& piece = pieces[i];
    const auto count = static_cast<std::uint32_t>(piece.bytes.size());
    if (const int error = WriteFully(handle, piece.bytes.data(), count, piece.offset, landed[i])) {
      const bool any = std::any_of(landed.begin(), landed.end(), [](std::uint32_t n) { return n > 0; });
      const WriteResult failed = unchanged(FileStatus::kWriteError, error);
      return any ? PutBack(handle, pieces, landed, old, failed) : failed;
    }
  }
  WriteResult flushed = FlushFile(handle);
  flushed.touched = true;
  return flushed;
}

}  // namespace vorn

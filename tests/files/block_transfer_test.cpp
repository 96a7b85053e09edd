// Copying between files and within one file, opening block files.
#include "files/block_transfer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "files/file_buffer.h"
#include "support/case_table.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

using test::ForEachRow;
using test::TempDir;

constexpr auto Contents = TempDir::ReadBytes;

// Adding the salt modulo 256 makes two patterns differ at every equal offset, since 0x33 is not 0.
// A destination byte can then be told from the source byte at the same place.
std::vector<std::uint8_t> Pattern(std::uint32_t length, std::uint8_t salt) {
  std::vector<std::uint8_t> bytes(length);
  for (std::uint32_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(TempDir::Pattern(i) + salt);
  return bytes;
}

// What a copy must leave in the destination: the source's bytes as they
// were before the copy, as many as it has, written over (or behind) the
// destination's.
std::vector<std::uint8_t> Expected(std::vector<std::uint8_t> destination, const std::vector<std::uint8_t>& source,
                                   std::uint32_t source_offset, std::uint32_t destination_offset, std::uint32_t count) {
  // The comparison comes before the subtraction because the numbers are unsigned: 1000 bytes read
  // from offset 5000 must give 0, not a huge count after wrapping.
  const std::uint32_t available =
      source.size() > source_offset ? static_cast<std::uint32_t>(source.size()) - source_offset : 0;
  const std::uint32_t n = std::min(count, available);
  // Returning before the resize matters: a copy with nothing to give must not lengthen the
  // destination, even when its offset lies behind the end.
  if (n == 0) return destination;
  // A gap is filled with zeros. With 500 bytes, offset 800 and 300 bytes to copy, the result has
  // 1100 bytes and 500 to 799 are zero.
  if (destination.size() < destination_offset + n) destination.resize(destination_offset + n, 0);
  // The source is a vector of its own, so overlapping ranges can't disturb each other here as they
  // can in the file.
  std::copy_n(source.begin() + source_offset, n, destination.begin() + destination_offset);
  return destination;
}

// With two handles on one file the descriptor numbers differ although the ranges may overlap, so
// comparing handles alone would not reveal the overlap.
enum class Files { kTwo, kOneFileTwoHandles, kOneHandle };

struct CopyCase {
  int line;
  Files files;
  // The destination length is used only with two files; the one-file rows just repeat the source
  // length.
  std::uint32_t source_length, destination_length;
  std::uint32_t source_offset, destination_offset, count;
  std::uint32_t scratch;  // bytes copied at a time
  FileStatus status;
};

constexpr std::uint32_t kBig = kBufferSize;

// In the overlapping rows the order of the pieces decides. Going from 100 to 150 in pieces of
// 1000, an ascending copy would write 150 to 1149 first and so spoil 1100 to 1149 before reading
// them; from 150 to 100 a descending copy fails likewise. In the row from 5000 to 9000 the file
// grows to 14000 bytes, yet only the 5000 bytes there at the start count, so the status is still
// end of input.
const CopyCase kCopyCases[] = {
    {__LINE__, Files::kTwo, 1000, 500, 100, 0, 300, kBig, FileStatus::kOk},
    {__LINE__, Files::kTwo, 1000, 500, 100, 500, 300, kBig, FileStatus::kOk},  // appended
    {__LINE__, Files::kTwo, 1000, 500, 100, 800, 300, kBig, FileStatus::kOk},  // behind a gap
    // More than one window's worth goes in 49,152-byte pieces.
    {__LINE__, Files::kTwo, 150000, 10, 7, 3, 140000, kBig, FileStatus::kOk},
    {__LINE__, Files::kTwo, 98304, 0, 0, 0, 98304, kBig, FileStatus::kOk},
    // The source ends early: what it has is copied.
    {__LINE__, Files::kTwo, 1000, 500, 900, 0, 300, kBig, FileStatus::kEndOfInput},
    {__LINE__, Files::kTwo, 100000, 0, 10, 0, 200000, 4096, FileStatus::kEndOfInput},
    {__LINE__, Files::kTwo, 1000, 500, 1000, 0, 300, kBig, FileStatus::kEndOfInput},  // nothing there
    {__LINE__, Files::kTwo, 1000, 500, 5000, 0, 300, kBig, FileStatus::kEndOfInput},
    // Within one file, the ranges overlapping either way, in many pieces.
    {__LINE__, Files::kOneFileTwoHandles, 10000, 10000, 100, 150, 5000, 1000, FileStatus::kOk},
    {__LINE__, Files::kOneFileTwoHandles, 10000, 10000, 150, 100, 5000, 1000, FileStatus::kOk},
    {__LINE__, Files::kOneFileTwoHandles, 10000, 10000, 100, 101, 9900, 333, FileStatus::kOk},
    {__LINE__, Files::kOneFileTwoHandles, 10000, 10000, 5000, 9000, 8000, 700, FileStatus::kEndOfInput},
    {__LINE__, Files::kOneHandle, 200000, 200000, 0, 1, 150000, kBig, FileStatus::kOk},
    {__LINE__, Files::kOneHandle, 200000, 200000, 60000, 10, 100000, kBig, FileStatus::kOk},
    {__LINE__, Files::kOneHandle, 1000, 1000, 0, 1000, 1000, 300, FileStatus::kOk},  // touching, not overlapping
    {__LINE__, Files::kOneHandle, 1000, 1000, 10, 10, 500, 300, FileStatus::kOk},    // onto itself
};

TEST(CopyFileRange, LeavesTheSourceBytesAsTheyWereBeforeTheCopy) {
  ForEachRow(__FILE__, kCopyCases, [](const CopyCase& c) {
    TempDir dir;
    const std::vector<std::uint8_t> source = Pattern(c.source_length, 0);
    const std::string source_name = dir.Write("source.bin", source);
    // With one file the destination starts out as the source's bytes, and the expected result is
    // built from this copy, taken before the file changes.
    std::vector<std::uint8_t> destination_bytes = source;
    std::string destination_name = source_name;
    if (c.files == Files::kTwo) {
      destination_bytes = Pattern(c.destination_length, 0x33);
      destination_name = dir.Write("destination.bin", destination_bytes);
    }
    // A single handle has to serve both reading and writing, so it can't be opened read-only.
    const int from = open(source_name.c_str(), c.files == Files::kOneHandle ? O_RDWR : O_RDONLY);
    const int to = c.files == Files::kOneHandle ? from : open(destination_name.c_str(), O_RDWR);
    ASSERT_GE(from, 0);
    ASSERT_GE(to, 0);
    std::vector<std::uint8_t> scratch(c.scratch);
    const WriteResult r = CopyFileRange(from, to, c.source_offset, c.destination_offset, c.count, scratch);
    EXPECT_EQ(r.status, c.status) << WriteMessage(r);
    // Each row asks for at least one byte, so whether the source has any at its offset settles it.
    // Copying a range onto itself also counts as touched.
    const bool anything = c.source_offset < c.source_length;
    EXPECT_EQ(r.touched, anything);
    EXPECT_TRUE(Contents(destination_name) ==
                Expected(destination_bytes, source, c.source_offset, c.destination_offset, c.count))
        << "destination holds other bytes";
    // A shared handle must be closed only once.
    if (to != from) close(to);
    close(from);
  });
}

// 0xFFFFFF00 + 0x200 is 0x100000100, which wraps to 0x100 in 32 bits and would then seem to fit.
// From source offset 0x101 only 0xFF bytes remain, so that copy ends at 0xFFFFFFFF and is
// accepted. The size check stands between the two calls because the second one makes the
// destination nearly 4 GB long.
TEST(CopyFileRange, RefusesACopyEndingBeyondTheLastOffset) {
  TempDir dir;
  const std::string source = dir.WritePattern("s.bin", 0x200);
  const std::string destination = dir.WritePattern("d.bin", 10);
  const int from = open(source.c_str(), O_RDONLY), to = open(destination.c_str(), O_RDWR);
  std::vector<std::uint8_t> scratch(kBufferSize);
  const WriteResult r = CopyFileRange(from, to, 0, 0xFFFFFF00, 0x200, scratch);
  EXPECT_EQ(r.status, FileStatus::kWriteError);
  EXPECT_EQ(r.error, EFBIG);
  EXPECT_FALSE(r.touched);
  EXPECT_EQ(Contents(destination).size(), 10u);
  // A source that ends early gives only as many bytes as fit the end.
  EXPECT_TRUE(CopyFileRange(from, to, 0x101, 0xFFFFFF00, 0x200, scratch).status == FileStatus::kEndOfInput);
  close(from);
  close(to);
}

TEST(CopyFileRange, AReadErrorStopsTheCopy) {
  TempDir dir;
  const int to = open(dir.WritePattern("d.bin", 10).c_str(), O_RDWR);
  // A directory handle has a size but can't be read.
  const int from = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(from, 0);
  std::vector<std::uint8_t> scratch(100);
  const WriteResult r = CopyFileRange(from, to, 0, 0, 10, scratch);
  // The size of a directory depends on the file system. Where it is 0, the copy ends before its
  // first read and the error can't be provoked.
  if (r.status == FileStatus::kEndOfInput) GTEST_SKIP() << "the directory reports no size here";
  EXPECT_EQ(r.status, FileStatus::kReadError);
  EXPECT_EQ(r.error, EISDIR);
  // The first read fails before any write, so the destination counts as unchanged.
  EXPECT_FALSE(r.touched);
  close(from);
  close(to);
}

TEST(OpenBlockFile, OnlyRegularFilesAreBlockFiles) {
  TempDir dir;
  const int examined = open(dir.WritePattern("examined.bin", 10).c_str(), O_RDONLY);
  const std::string fifo = dir.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // A FIFO without a writer would block an open for reading for ever.
  for (const std::string& name :
       {fifo, dir.path(), std::string("/dev/null"), std::string("/dev/full"), std::string(""), dir.Path("missing/x")}) {
    // Opening for writing must not create a file here either: the parent of the last name doesn't
    // exist. The devices can be opened, so a successful open alone is not enough to accept a name.
    for (BlockFileUse use : {BlockFileUse::kRead, BlockFileUse::kWrite}) {
      const BlockFile file = OpenBlockFile(name, use, examined);
      EXPECT_EQ(file.status, FileStatus::kCantOpen) << name;
      EXPECT_EQ(file.handle, kNoHandle) << name;
    }
  }
  // Only reading is tried with this name, because opening it for writing would create the file.
  EXPECT_EQ(OpenBlockFile(dir.Path("missing.bin"), BlockFileUse::kRead, examined).status, FileStatus::kCantOpen);
  close(examined);
}

TEST(OpenBlockFile, CreatesWithoutTruncatingAndKnowsTheExaminedFileUnderAnyName) {
  TempDir dir;
  const std::string examined_name = dir.WritePattern("examined.bin", 10);
  const int examined = open(examined_name.c_str(), O_RDONLY);
  const std::string link = dir.Path("link.bin");
  // A hard link gives the same file a second path, so comparing names would miss that it is the
  // examined file.
  ASSERT_EQ(::link(examined_name.c_str(), link.c_str()), 0);

  const BlockFile created = OpenBlockFile(dir.Path("new.bin"), BlockFileUse::kWrite, examined);
  ASSERT_EQ(created.status, FileStatus::kOk);
  EXPECT_FALSE(created.is_examined);
  // The mask includes O_NONBLOCK, so equality with O_RDWR also proves that the returned handle
  // blocks as usual.
  EXPECT_EQ(fcntl(created.handle, F_GETFL) & (O_ACCMODE | O_NONBLOCK), O_RDWR);
  close(created.handle);

  const std::string other = dir.WritePattern("other.bin", 77);
  const BlockFile kept = OpenBlockFile(other, BlockFileUse::kWrite, examined);
  ASSERT_EQ(kept.status, FileStatus::kOk);
  // The full 77 bytes show that opening an existing file for writing doesn't cut it.
  EXPECT_EQ(Contents(other).size(), 77u);
  close(kept.handle);

  // A write into the examined file goes through the examined file's own handle.
  const BlockFile into_examined = OpenBlockFile(link, BlockFileUse::kWrite, examined);
  EXPECT_EQ(into_examined.status, FileStatus::kOk);
  EXPECT_TRUE(into_examined.is_examined);
  // There is no new handle to close in this case, unlike the read case below, where the caller
  // gets a separate read-only handle and must close it.
  EXPECT_EQ(into_examined.handle, kNoHandle);
  const BlockFile from_examined = OpenBlockFile(link, BlockFileUse::kRead, examined);
  EXPECT_TRUE(from_examined.is_examined);
  ASSERT_NE(from_examined.handle, kNoHandle);
  EXPECT_EQ(fcntl(from_examined.handle, F_GETFL) & O_ACCMODE, O_RDONLY);
  close(from_examined.handle);
  close(examined);
}

}  // namespace
}  // namespace vorn

// The guarded writes against real faults: a full device, a file size limit,
// the 4 GiB - 1 end of every offset, a handle that can't be written.
#include "files/file_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

using test::RunInChild;
using test::TempDir;

// Asks by name, so it works after the handle is closed or when a child process did the writing. A
// failed stat gives -1, which no expected size equals, so a missing file can't pass for an empty
// one.
off_t SizeOf(const std::string& name) {
  struct stat info {};
  return stat(name.c_str(), &info) == 0 ? info.st_size : -1;
}

std::string Describe(const WriteResult& r) { return WriteMessage(r) + (r.touched ? " (touched)" : " (untouched)"); }

TEST(WriteAndFlush, WritesAndSyncsTheWholeRun) {
  TempDir dir;
  const std::string name = dir.WritePattern("f.bin", 100);
  const int fd = open(name.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  const std::vector<std::uint8_t> bytes(300, 0xAB);
  // Bytes 50 to 99 are overwritten and 250 more are appended: 50 + 300 = 350.
  const WriteResult r = WriteAndFlush(fd, 50, bytes);
  EXPECT_TRUE(r.ok()) << Describe(r);
  EXPECT_TRUE(r.touched);
  EXPECT_EQ(SizeOf(name), 350);
  EXPECT_FALSE(WriteAndFlush(fd, 0, {}).touched);  // nothing to write reaches nothing
  close(fd);
}

TEST(WriteAndFlush, AFullDeviceIsAWriteErrorWithItsReason) {
  // Linux lets this device be opened, but every write to it fails with ENOSPC. Not one byte gets
  // in, so the result must stay untouched.
  const int fd = open("/dev/full", O_WRONLY);
  if (fd < 0) GTEST_SKIP() << "no /dev/full here";
  const std::vector<std::uint8_t> bytes(4096, 1);
  const WriteResult r = WriteAndFlush(fd, 0, bytes);
  close(fd);
  EXPECT_EQ(r.status, FileStatus::kWriteError);
  EXPECT_EQ(r.error, ENOSPC);
  EXPECT_FALSE(r.touched);
  EXPECT_EQ(WriteMessage(r), "Write error: No space left on device");
}

// The null device takes every byte but refuses to be synced: the write is
// no success, and the message says that the flush failed.
TEST(WriteAndFlush, ASyncThatFailsIsAFlushError) {
  const int fd = open("/dev/null", O_WRONLY);
  if (fd < 0) GTEST_SKIP() << "no /dev/null here";
  if (fsync(fd) == 0) {
    close(fd);
    GTEST_SKIP() << "the null device takes fsync here";
  }
  const std::vector<std::uint8_t> bytes(16, 1);
  const WriteResult r = WriteAndFlush(fd, 0, bytes);
  const WriteResult flushed = FlushFile(fd);
  close(fd);
  EXPECT_EQ(r.status, FileStatus::kFlushError);
  EXPECT_EQ(r.error, EINVAL);
  EXPECT_TRUE(r.touched);
  EXPECT_EQ(WriteMessage(r), "Flush buffer failure: Invalid argument");
  EXPECT_EQ(flushed.status, FileStatus::kFlushError);
}

// 832 bytes under a 1,000-byte size limit: a 368-byte write gets 168 bytes
// in and then fails; the file has grown, so the result says it was touched.
TEST(WriteAndFlush, AWriteRunningPastTheFileSizeLimitIsShortAndSaysSo) {
  TempDir dir;
  const std::string name = dir.WritePattern("limited.bin", 832);
  // A file size limit holds for the whole process, so it is set in a child to keep it off the
  // other tests. The body returns its verdict as text, empty for a pass, which the parent
  // compares.
  const test::ChildReport report = RunInChild([&]() -> std::string {
    if (std::string skip = test::LimitFileSize(1000); !skip.empty()) return skip;
    const int fd = open(name.c_str(), O_RDWR);
    if (fd < 0) return "can't open";
    const std::vector<std::uint8_t> bytes(368, 0xEE);
    const WriteResult r = WriteAndFlush(fd, 832, bytes);
    close(fd);
    if (r.status != FileStatus::kWriteError || r.error != EFBIG || !r.touched) return "got " + Describe(r);
    if (WriteMessage(r) != "Write error: File too large") return "message " + WriteMessage(r);
    return "";
  });
  // Tested before the text is compared, because a skip carries its reason there and would look
  // like a failure.
  if (report.skipped()) GTEST_SKIP() << report.text;
  EXPECT_EQ(report.text, "");
  EXPECT_EQ(SizeOf(name), 1000);
}

TEST(WriteAndFlush, NoWriteEndsBeyondTheLastOffset) {
  TempDir dir;
  const std::string name = dir.Path("edge.bin");
  const int fd = open(name.c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  const std::vector<std::uint8_t> bytes(0x100, 7);
  // Ending at 0x1'0000'0000 would make a file no 32-bit offset can reach the end of.
  const WriteResult refused = WriteAndFlush(fd, 0xFFFFFF00, bytes);
  EXPECT_EQ(refused.status, FileStatus::kWriteError);
  EXPECT_EQ(refused.error, EFBIG);
  EXPECT_FALSE(refused.touched);
  // Still empty: the run was refused before any of it was written.
  EXPECT_EQ(SizeOf(name), 0);
  // One byte lower is accepted: 0xFFFFFEFF + 0x100 = 0xFFFFFFFF, so the last byte lies at
  // 0xFFFFFFFE. The space before the run is a hole, which takes no room where the file system
  // supports sparse files.
  const WriteResult fits = WriteAndFlush(fd, 0xFFFFFEFF, bytes);
  EXPECT_TRUE(fits.ok()) << Describe(fits);
  EXPECT_EQ(SizeOf(name), 0xFFFFFFFF);
  close(fd);
}

TEST(TruncateFile, CutsAndReportsAFailedCut) {
  TempDir dir;
  const std::string name = dir.WritePattern("t.bin", 100);
  const int rw = open(name.c_str(), O_RDWR);
  ASSERT_GE(rw, 0);
  const WriteResult cut = TruncateFile(rw, 40);
  EXPECT_TRUE(cut.ok()) << Describe(cut);
  EXPECT_TRUE(cut.touched);
  EXPECT_EQ(SizeOf(name), 40);
  close(rw);
  // A handle open for reading only can't change the size.
  const int ro = open(name.c_str(), O_RDONLY);
  ASSERT_GE(ro, 0);
  const WriteResult refused = TruncateFile(ro, 10);
  close(ro);
  EXPECT_EQ(refused.status, FileStatus::kWriteError);
  // Only non-zero is asked for, since POSIX allows either EBADF or EINVAL here.
  EXPECT_NE(refused.error, 0);
  EXPECT_FALSE(refused.touched);
  EXPECT_EQ(SizeOf(name), 40);
}

TEST(TruncateFile, GrowingPastTheFileSizeLimitFails) {
  TempDir dir;
  const std::string name = dir.WritePattern("grow.bin", 100);
  const test::ChildReport report = RunInChild([&]() -> std::string {
    if (std::string skip = test::LimitFileSize(1000); !skip.empty()) return skip;
    const int fd = open(name.c_str(), O_RDWR);
    // Unlike a write, which can stop part way at the limit, a size change happens whole or not at
    // all. The file therefore keeps its 100 bytes and counts as untouched.
    const WriteResult r = TruncateFile(fd, 5000);
    close(fd);
    return r.status == FileStatus::kWriteError && r.error == EFBIG && !r.touched ? "" : "got " + Describe(r);
  });
  if (report.skipped()) GTEST_SKIP() << report.text;
  EXPECT_EQ(report.text, "");
  EXPECT_EQ(SizeOf(name), 100);
}

TEST(CloseWritten, AFailedCloseIsAWriteError) {
  TempDir dir;
  const int fd = open(dir.WritePattern("c.bin", 10).c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(CloseWritten(fd).ok());
  // Nothing may open a file between the two closes, or the freed number could be in use again and
  // this close would succeed.
  const WriteResult again = CloseWritten(fd);  // no longer open
  EXPECT_EQ(again.status, FileStatus::kWriteError);
  EXPECT_EQ(again.error, EBADF);
}

TEST(WriteMessage, NamesTheReasonAndFitsTheMessageBox) {
  EXPECT_EQ(WriteMessage({FileStatus::kFlushError, EIO, true}), "Flush buffer failure: Input/output error");
  // With error 0 there is no system reason to add, so the message ends without a colon.
  EXPECT_EQ(WriteMessage({FileStatus::kEndOfInput, 0, true}), "End of inputfile");
  EXPECT_EQ(WriteMessage({}), "");
  // The system's texts differ in length, so each number from 1 to 133 is tried, behind the flush
  // prefix because its 22 characters exceed the 13 of "Write error: ".
  for (int error = 1; error < 134; ++error) {
    EXPECT_LE(WriteMessage({FileStatus::kFlushError, error, false}).size(), kMaxMessageLength) << error;
  }
}

}  // namespace
}  // namespace vorn

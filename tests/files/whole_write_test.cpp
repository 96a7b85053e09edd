// The all-or-nothing write on a file system that runs full part-way and
// under a file size limit: the bytes that landed are put back, the file is
// cut back to its old length and keeps its modification time.
#include "files/whole_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/full_disk.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

using test::TempDir;

std::span<const std::uint8_t> Text(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string Check(bool ok, const std::string& what) { return ok ? "" : what + "; "; }

// Two pieces on a full tmpfs: the first lies in the allocated page and
// lands, the second straddles into the hole and lands only in part.
TEST(WriteAllOrNothing, AFullDiskPartWayLeavesTheFileAsItWas) {
  TempDir dir;
  const std::string mount_point = dir.Path("fs");
  ASSERT_EQ(mkdir(mount_point.c_str(), 0755), 0);
  const test::ChildReport report = test::RunInChild([&]() -> std::string {
    if (std::string skip = test::MountSmallTmpfs(mount_point); !skip.empty()) return skip;
    const std::string name = mount_point + "/sparse.bin";
    const std::vector<std::uint8_t> first = TempDir::PatternBytes(0, test::kFullDiskPage);
    if (std::string made = test::MakeFileOnFullDisk(mount_point, name, first, 4 * test::kFullDiskPage); !made.empty())
      return made;
    const timespec old_times[2] = {{1'000'000'000, 0}, {1'100'000'000, 0}};
    if (utimensat(AT_FDCWD, name.c_str(), old_times, 0) != 0) return "can't set the times";
    const int fd = open(name.c_str(), O_RDWR);
    const std::string a = "AAAA", b(16, 'B');
    const WritePiece pieces[] = {{100, Text(a)}, {test::kFullDiskPage - 8, Text(b)}};
    const WriteResult r = WriteAllOrNothing(fd, pieces);
    close(fd);
    std::string failures;
    failures += Check(r.status == FileStatus::kWriteError && r.error == ENOSPC, "status " + std::to_string(r.error));
    failures += Check(r.trace == WriteTrace::kUnchanged && !r.touched, "not put back");
    std::vector<std::uint8_t> want = first;
    want.resize(4 * test::kFullDiskPage, 0);
    failures += Check(TempDir::ReadBytes(name) == want, "the file changed");
    struct stat info {};
    stat(name.c_str(), &info);
    failures += Check(info.st_mtim.tv_sec == old_times[1].tv_sec, "the modification time changed");
    return failures;
  });
  if (report.skipped()) GTEST_SKIP() << report.text;
  EXPECT_EQ(report.text, "");
}

// A piece that grows the file runs into the size limit: the part below the
// limit is put back and the growth cut off again.
TEST(WriteAllOrNothing, GrowthPastTheSizeLimitIsCutBack) {
  TempDir dir;
  const std::string name = dir.WritePattern("f.bin", 90);
  const test::ChildReport report = test::RunInChild([&]() -> std::string {
    if (std::string skip = test::LimitFileSize(100); !skip.empty()) return skip;
    const int fd = open(name.c_str(), O_RDWR);
    const std::string c(30, 'C');
    const WritePiece piece{80, Text(c)};
    const WriteResult r = WriteAllOrNothing(fd, {&piece, 1});
    close(fd);
    return Check(r.error == EFBIG && r.trace == WriteTrace::kUnchanged && !r.touched, "not put back");
  });
  if (report.skipped()) GTEST_SKIP() << report.text;
  EXPECT_EQ(report.text, "");
  EXPECT_EQ(TempDir::ReadBytes(name), TempDir::PatternBytes(0, 90));
}

TEST(WriteAllOrNothing, WritesEveryPieceAndNothingBetweenThem) {
  TempDir dir;
  const std::string name = dir.WritePattern("f.bin", 50);
  const int fd = open(name.c_str(), O_RDWR);
  const std::string x = "xy", z = "zzz";
  const WritePiece pieces[] = {{3, Text(x)}, {49, Text(z)}};
  const WriteResult r = WriteAllOrNothing(fd, pieces);
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(r.touched);
  EXPECT_TRUE(WriteAllOrNothing(fd, {}).ok());
  EXPECT_FALSE(WriteAllOrNothing(fd, {}).touched);
  close(fd);
  std::vector<std::uint8_t> want = TempDir::PatternBytes(0, 49);
  want[3] = 'x';
  want[4] = 'y';
  want.insert(want.end(), {'z', 'z', 'z'});
  EXPECT_EQ(TempDir::ReadBytes(name), want);
}

struct TraceCase {
  WriteResult result;
  const char* message;
};

TEST(WriteMessage, SaysWhatTheFileHoldsAfterAFailure) {
  const TraceCase cases[] = {
      {{FileStatus::kWriteError, ENOSPC, false, WriteTrace::kUnchanged},
       "Write error: No space left on device; nothing was changed"},
      {{FileStatus::kWriteError, EIO, true, WriteTrace::kPartlyNew, 0x1FFA, 0x1C},
       "Write error: Input/output error; new bytes in 00001FFA-00002015"},
      {{FileStatus::kWriteError, EFBIG, true, WriteTrace::kCounted, 0, 0x200},
       "Write error: File too large; 00000200h bytes written"},
      {{FileStatus::kStopped, 0, true, WriteTrace::kCounted, 0, 0x1C000}, "Aborted by hacker; 0001C000h bytes written"},
  };
  for (const TraceCase& c : cases) EXPECT_EQ(WriteMessage(c.result), c.message);
  EXPECT_EQ(WriteMessage(cases[0].result, "Header write error"),
            "Header write error: No space left on device; nothing was changed");
}

}  // namespace
}  // namespace vorn

// Replacing the program's own small files: a read-only file is refused, the
// old file's mode is kept, a folder that takes no new file gets the bytes in
// place, a leftover of an ended process is removed, a failed write names its
// reason and leaves the old file and nothing beside it.
#include "base/file_replace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

using test::TempDir;
using Bytes = std::vector<std::uint8_t>;

constexpr uid_t kNobody = 65534;
const Bytes kNew(424, 0x4E);
const Bytes kOld(1014, 0x6F);

mode_t ModeOf(const std::string& name) {
  struct stat info {};
  return stat(name.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// For a child of a root test: the rest runs as nobody, whom the system
// refuses what the modes refuse.
std::string AsNobody() {
  if (geteuid() != 0) return "";
  return setgid(kNobody) == 0 && setuid(kNobody) == 0 ? "" : "SKIP: can't drop root privileges here";
}

TEST(ReplaceFile, AReadOnlyFileIsNotReplacedAndAWritableOneKeepsItsMode) {
  struct Case {
    mode_t mode;
    ReplaceStatus status;
  };
  for (const Case c : {Case{0444, ReplaceStatus::kCannotCreate}, Case{0400, ReplaceStatus::kCannotCreate},
                       Case{0640, ReplaceStatus::kDone}, Case{0604, ReplaceStatus::kDone}}) {
    SCOPED_TRACE(c.mode);
    TempDir dir;
    const std::string name = dir.Write("VORN.SAV", kOld);
    ASSERT_EQ(chmod(name.c_str(), c.mode), 0);
    EXPECT_EQ(ReplaceFile(name, kNew).status, c.status);
    EXPECT_EQ(TempDir::ReadBytes(name), c.status == ReplaceStatus::kDone ? kNew : kOld);
    EXPECT_EQ(ModeOf(name), c.mode);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"VORN.SAV"});
  }
}

// A folder the user may not write in: a writable file there is written in
// place and synced; a new file can't be made.
TEST(ReplaceFile, AFolderThatTakesNoNewFileGetsTheBytesInPlace) {
  TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  const std::string folder = dir.Path("ro");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string name = dir.Write("ro/VORN.SAV", kOld);
  ASSERT_EQ(chmod(name.c_str(), 0666), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  const test::ChildReport report = test::RunInChild([&]() -> std::string {
    if (std::string skip = AsNobody(); !skip.empty()) return skip;
    if (ReplaceFile(dir.Path("ro/NEW.SAV"), kNew).status != ReplaceStatus::kCannotCreate) return "a new file was made";
    const ReplaceResult result = ReplaceFile(name, kNew);
    return result.status == ReplaceStatus::kDone ? "" : "not written: " + std::to_string(result.error);
  });
  if (report.skipped()) GTEST_SKIP() << report.text;
  EXPECT_EQ(report.text, "");
  EXPECT_EQ(TempDir::ReadBytes(name), kNew);  // the shorter bytes, and the file cut to them
  EXPECT_EQ(ModeOf(name), 0666u);
}

// An ended process may have left its replacement under the name; it holds
// no lock, so the next replacement removes it. One that a live writer holds
// is left to it, and this replacement is refused.
TEST(ReplaceFile, ALeftoverIsRemovedAndOneBeingWrittenIsLeft) {
  TempDir dir;
  const std::string name = dir.Path("VORN.CRY");
  const std::string leftover = ReplacementName(name);
  ASSERT_EQ(leftover, name + ".vorn-new");
  dir.Write("VORN.CRY.vorn-new", Bytes(100, 1));
  EXPECT_EQ(ReplaceFile(name, kNew).status, ReplaceStatus::kDone);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"VORN.CRY"});

  dir.Write("VORN.CRY.vorn-new", Bytes(100, 2));
  const int writer = open(leftover.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(flock(writer, LOCK_EX), 0);
  EXPECT_EQ(ReplaceFile(name, kOld).status, ReplaceStatus::kCannotCreate);
  close(writer);
  EXPECT_EQ(TempDir::ReadBytes(name), kNew);
  EXPECT_EQ(TempDir::ReadBytes(leftover), Bytes(100, 2));
}

TEST(ReplaceFile, AFailedWriteNamesItsReasonAndLeavesTheOldFileAlone) {
  TempDir dir;
  const std::string name = dir.Write("VORN.SAV", kOld);
  const test::ChildReport report = test::RunInChild([&]() -> std::string {
    if (std::string skip = test::LimitFileSize(500); !skip.empty()) return skip;
    const ReplaceResult result = ReplaceFile(name, kOld);
    if (result.status != ReplaceStatus::kWriteError) return "not a write error";
    return result.error == EFBIG ? "" : "reason " + std::to_string(result.error);
  });
  if (report.skipped()) GTEST_SKIP() << report.text;
  EXPECT_EQ(report.text, "");
  EXPECT_EQ(TempDir::ReadBytes(name), kOld);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"VORN.SAV"});
}

}  // namespace
}  // namespace vorn

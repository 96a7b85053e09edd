// ReRead's look at the name: a file saved by renaming a new one over it is
// opened in place of the old one; anything else leaves the open file alone.
#include "files/file_reopen.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "files/file_open.h"
#include "support/case_table.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

using test::TempDir;

struct stat StatOf(const std::string& name) {
  struct stat info {};
  EXPECT_EQ(stat(name.c_str(), &info), 0) << name;
  return info;
}

struct stat StatOf(int handle) {
  struct stat info {};
  EXPECT_EQ(fstat(handle, &info), 0);
  return info;
}

// A file opened for examining, and what other programs do to its name.
struct Examined {
  Examined() {
    file.name = dir.WritePattern("data.bin", 100);
    EXPECT_EQ(OpenReadOnly(file), FileStatus::kOk);
    opened_inode = StatOf(file.handle).st_ino;
  }
  ~Examined() { CloseFile(file, block); }
  Examined(const Examined&) = delete;
  Examined& operator=(const Examined&) = delete;

  // Saves a new file under the name the way editors and sed -i do.
  void RenameOver(const std::string& content, mode_t mode = 0644) {
    const std::string fresh = dir.Path("fresh.tmp");
    const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    close(fd);
    ASSERT_EQ(rename(fresh.c_str(), file.name.c_str()), 0);
  }

  TempDir dir;
  CurrentFile file;
  Block block;
  ino_t opened_inode = 0;
};

TEST(ReopenIfReplaced, OpensTheFileRenamedOverTheNameAsOpeningDoes) {
  Examined e;
  e.file.flags.last_search_result = 1;
  e.RenameOver("new", 0444);
  const ReopenResult result = ReopenIfReplaced(e.file, e.block);
  EXPECT_EQ(result.status, FileStatus::kOk);
  EXPECT_TRUE(result.reopened);
  ASSERT_NE(e.file.handle, kNoHandle);
  EXPECT_EQ(StatOf(e.file.handle).st_ino, StatOf(e.file.name).st_ino);
  char bytes[4] = {};
  EXPECT_EQ(pread(e.file.handle, bytes, sizeof bytes, 0), 3);
  EXPECT_STREQ(bytes, "new");
  EXPECT_EQ(fcntl(e.file.handle, F_GETFL) & O_ACCMODE, O_RDONLY);
  EXPECT_EQ(e.file.saved.mode & 07777, 0444u) << "the new file's mode is what closing keeps";
  EXPECT_EQ(e.file.saved.modify_time.tv_sec, StatOf(e.file.name).st_mtim.tv_sec);
  EXPECT_FALSE(e.file.writable_at_open);
  EXPECT_EQ(e.file.flags.write_state, WriteState::kNone);
  EXPECT_EQ(e.file.flags.last_search_result, 0) << "the per-file flags start afresh";
}

TEST(ReopenIfReplaced, GivesTheFileLeftBehindItsModeAndTimesBack) {
  Examined e;
  // The old file, still reachable through a second name, was made writable
  // from read-only and written.
  const std::string old_name = e.dir.Path("old.bin");
  ASSERT_EQ(link(e.file.name.c_str(), old_name.c_str()), 0);
  ASSERT_EQ(chmod(e.file.name.c_str(), 0444), 0);
  CloseFile(e.file, e.block);
  ASSERT_EQ(OpenReadOnly(e.file), FileStatus::kOk);
  const struct stat before = StatOf(old_name);
  ASSERT_EQ(EnsureWritable(e.file), FileStatus::kOk);
  ASSERT_EQ(pwrite(e.file.handle, "X", 1, 0), 1);
  e.file.flags.write_state = WriteState::kUpdated;

  e.RenameOver("new");
  ASSERT_TRUE(ReopenIfReplaced(e.file, e.block).reopened);
  const struct stat after = StatOf(old_name);
  EXPECT_EQ(after.st_mode & 07777, 0444u);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_FALSE(e.file.mode_changed) << "the new file's mode was never touched";
}

TEST(ReopenIfReplaced, LeavesTheOpenFileWhenTheNameNamesItOrNothingOrWhatCantBeOpened) {
  struct Case {
    int line;
    std::function<void(Examined&)> change;  // what another program did to the name
    FileStatus status;
  };
  const Case cases[] = {
      {__LINE__, [](Examined&) {}, FileStatus::kOk},
      {__LINE__,
       [](Examined& t) {  // written in place: the same file
         const int fd = open(t.file.name.c_str(), O_WRONLY | O_TRUNC);
         ASSERT_EQ(write(fd, "in place", 8), 8);
         close(fd);
       },
       FileStatus::kOk},
      {__LINE__, [](Examined& t) { ASSERT_EQ(unlink(t.file.name.c_str()), 0); }, FileStatus::kOk},
      {__LINE__,
       [](Examined& t) {
         ASSERT_EQ(unlink(t.file.name.c_str()), 0);
         ASSERT_EQ(mkdir(t.file.name.c_str(), 0755), 0);
       },
       FileStatus::kCantOpen},
      {__LINE__,
       [](Examined& t) {
         ASSERT_EQ(unlink(t.file.name.c_str()), 0);
         ASSERT_EQ(mkfifo(t.file.name.c_str(), 0644), 0);
       },
       FileStatus::kCantOpen},
      {__LINE__,
       [](Examined& t) {  // four GiB, one byte over the limit
         t.RenameOver("");
         ASSERT_EQ(truncate(t.file.name.c_str(), 0x100000000ll), 0);
       },
       FileStatus::kTooLarge},
  };
  test::ForEachRow(__FILE__, cases, [](const Case& c) {
    Examined t;
    c.change(t);
    const int handle = t.file.handle;
    const ReopenResult result = ReopenIfReplaced(t.file, t.block);
    EXPECT_EQ(result.status, c.status);
    EXPECT_FALSE(result.reopened);
    EXPECT_EQ(t.file.handle, handle);
    EXPECT_EQ(StatOf(t.file.handle).st_ino, t.opened_inode);
  });
}

}  // namespace
}  // namespace vorn

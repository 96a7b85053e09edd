// Making the examined file writable when the platform says no: a running
// program, a file deleted or replaced under its name, a file of another
// user, a read-only directory and a read-only file system. The mode must
// come back whatever happens.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "files/current_file.h"
#include "files/file_open.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

using test::RunInChild;
using test::TempDir;

constexpr uid_t kNobody = 65534;

mode_t ModeOf(const std::string& name) {
  struct stat info {};
  return stat(name.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

struct Examined {
  CurrentFile file;
  Block block;
  explicit Examined(const std::string& name) {
    file.name = name;
    EXPECT_EQ(OpenReadOnly(file), FileStatus::kOk) << name;
  }
  ~Examined() { CloseFile(file, block); }
};

// What EnsureWritable must leave when it can't make the file writable: the
// old handle, still reading, write state 0, and nothing to restore at close.
std::string RefusedAsReadOnly(Examined& open, int handle_before) {
  if (EnsureWritable(open.file) != FileStatus::kReadOnlyMode) return "EnsureWritable succeeded";
  if (open.file.handle != handle_before) return "the handle changed";
  if (open.file.flags.write_state != WriteState::kNone) return "write state changed";
  if (open.file.mode_changed) return "a mode change is left to undo";
  char byte = 0;
  if (pread(open.file.handle, &byte, 1, 0) != 1) return "the old handle no longer reads";
  return "";
}

TEST(EnsureWritable, ARunningProgramKeepsItsReadOnlyMode) {
  TempDir dir;
  const std::string program = dir.Path("program");
  std::filesystem::copy_file("/bin/sleep", program);
  ASSERT_EQ(chmod(program.c_str(), 0555), 0);
  const pid_t running = fork();
  ASSERT_GE(running, 0);
  if (running == 0) {
    execl(program.c_str(), program.c_str(), "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Wait until the program runs: then it can't be opened for writing (ETXTBSY).
  bool busy = false;
  for (int i = 0; i < 200 && !busy; ++i) {
    const int probe = open(program.c_str(), O_WRONLY);
    if (probe >= 0) {
      close(probe);
      usleep(10'000);
    } else {
      busy = errno == ETXTBSY;
    }
  }
  {
    Examined open(program);
    if (busy) {
      EXPECT_EQ(RefusedAsReadOnly(open, open.file.handle), "");
    }
  }
  kill(running, SIGKILL);
  waitpid(running, nullptr, 0);
  if (!busy) GTEST_SKIP() << "a running program can be opened for writing here";
  EXPECT_EQ(ModeOf(program), 0555u);
}

TEST(EnsureWritable, AFileReplacedUnderItsNameIsNotWritten) {
  TempDir dir;
  const std::string name = dir.WritePattern("f.bin", 100);
  ASSERT_EQ(chmod(name.c_str(), 0444), 0);
  Examined open(name);
  const std::string replacement = dir.WritePattern("new.bin", 50);
  ASSERT_EQ(chmod(replacement.c_str(), 0644), 0);
  ASSERT_EQ(rename(replacement.c_str(), name.c_str()), 0);

  EXPECT_EQ(RefusedAsReadOnly(open, open.file.handle), "");
  struct stat info {};
  ASSERT_EQ(fstat(open.file.handle, &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);  // the examined file got its mode back at once
  EXPECT_EQ(ModeOf(name), 0644u);          // the file now under the name was never touched
}

TEST(EnsureWritable, AFileDeletedMeanwhileStaysShownReadOnly) {
  TempDir dir;
  const std::string name = dir.WritePattern("gone.bin", 100);
  ASSERT_EQ(chmod(name.c_str(), 0444), 0);
  Examined open(name);
  ASSERT_EQ(unlink(name.c_str()), 0);
  EXPECT_EQ(RefusedAsReadOnly(open, open.file.handle), "");
  struct stat info {};
  ASSERT_EQ(fstat(open.file.handle, &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
}

// Root passes every permission check, so these run as the unprivileged
// user "nobody" in a child.
std::string AsNobody(const std::function<std::string()>& body) {
  if (setgid(kNobody) != 0 || setuid(kNobody) != 0) return "SKIP: can't drop root privileges here";
  return body();
}

TEST(EnsureWritable, AReadOnlyFileInAReadOnlyDirectoryIsWrittenAndKeepsItsMode) {
  TempDir dir;
  const std::string folder = dir.Path("ro-dir");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string name = dir.WritePattern("ro-dir/f.bin", 100);
  if (geteuid() == 0) {
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(name.c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(chmod(name.c_str(), 0444), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  const auto check = [&]() -> std::string {
    Examined open(name);
    if (EnsureWritable(open.file) != FileStatus::kOk) return "not made writable";
    if (ModeOf(name) != 0444) return "mode while writable " + std::to_string(ModeOf(name));
    if (pwrite(open.file.handle, "Z", 1, 0) != 1) return "not written";
    if (CloseFile(open.file, open.block) != FileStatus::kOk) return "close reported a failure";
    return ModeOf(name) == 0444 ? "" : "mode after closing " + std::to_string(ModeOf(name));
  };
  const test::ChildReport report =
      geteuid() == 0 ? RunInChild([&] { return AsNobody(check); }) : test::ChildReport{check()};
  if (report.skipped()) GTEST_SKIP() << report.text;
  EXPECT_EQ(report.text, "");
}

TEST(EnsureWritable, AnotherUsersReadOnlyFileStaysAsItIs) {
  if (geteuid() != 0) GTEST_SKIP() << "needs a file of another user: run as root";
  TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  const std::string name = dir.WritePattern("roots.bin", 100);
  ASSERT_EQ(chmod(name.c_str(), 0444), 0);
  const test::ChildReport report = RunInChild([&] {
    return AsNobody([&]() -> std::string {
      Examined open(name);
      return RefusedAsReadOnly(open, open.file.handle);
    });
  });
  if (report.skipped()) GTEST_SKIP() << report.text;
  EXPECT_EQ(report.text, "");
  EXPECT_EQ(ModeOf(name), 0444u);
}

// A file system mounted read-only refuses the mode change even to root: a
// tmpfs in a mount namespace of the child's own, remounted read-only.
TEST(EnsureWritable, AReadOnlyFileSystemRefusesEvenRoot) {
  TempDir dir;
  const std::string mount_point = dir.Path("ro-fs");
  ASSERT_EQ(mkdir(mount_point.c_str(), 0755), 0);
  const test::ChildReport report = RunInChild([&]() -> std::string {
    if (unshare(CLONE_NEWNS) != 0) return "SKIP: no mount namespace here";
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "SKIP: can't make mounts private";
    if (mount("vorn-test", mount_point.c_str(), "tmpfs", 0, "size=64k") != 0) return "SKIP: can't mount a tmpfs";
    const std::string name = mount_point + "/f.bin";
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT, 0444);
    if (fd < 0 || write(fd, "abc", 3) != 3 || close(fd) != 0) return "can't make the file";
    if (mount(nullptr, mount_point.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      return "SKIP: can't remount read-only";
    Examined open(name);
    const std::string refused = RefusedAsReadOnly(open, open.file.handle);
    if (!refused.empty()) return refused;
    return ModeOf(name) == 0444 ? "" : "mode " + std::to_string(ModeOf(name));
  });
  if (report.skipped()) GTEST_SKIP() << report.text;
  EXPECT_EQ(report.text, "");
}

}  // namespace
}  // namespace vorn

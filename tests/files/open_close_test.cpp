// Opening what may be examined and refusing the rest, making a file writable
// and giving it back its mode and time stamp at closing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "files/current_file.h"
#include "files/file_buffer.h"
#include "files/file_open.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

using test::TempDir;

// Returns the permission, set-id and sticky bits, with the file type masked off. A name that can't
// be read records a failure and gives 0, since info starts zeroed.
mode_t ModeOf(const std::string& name) {
  struct stat info {};
  EXPECT_EQ(stat(name.c_str(), &info), 0) << name;
  return info.st_mode & 07777;
}

// Closes the file even when a failed ASSERT returns from the test early. A test may also call
// CloseFile itself: that leaves kNoHandle behind, and a second close with no file open does
// nothing. Declare it after the TempDir, so that the file is closed before the directory object is
// destroyed.
struct ClosedOnExit {
  CurrentFile file;
  Block block;
  ~ClosedOnExit() { CloseFile(file, block); }
};

TEST(OpenReadOnly, RefusesWhatIsNoFileWithoutBlocking) {
  TempDir dir;
  const std::string fifo = dir.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string socket_name = dir.Path("socket");
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The structure starts zeroed and at most its size less one is copied, so the path keeps its
  // terminating null.
  std::strncpy(address.sun_path, socket_name.c_str(), sizeof address.sun_path - 1);
  // Binding is what makes the socket appear as a name in the directory; nobody has to listen on
  // it.
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  // A FIFO with no writer would make a plain open wait forever.
  for (const std::string& name : {dir.path(), fifo, socket_name, std::string("/dev/null")}) {
    ClosedOnExit open;
    open.file.name = name;
    // The system itself would open a directory or /dev/null for reading without complaint, so the
    // refusal has to come from looking at the file type.
    EXPECT_EQ(OpenReadOnly(open.file), FileStatus::kCantOpen) << name;
    EXPECT_EQ(open.file.handle, kNoHandle) << name;
    // These names exist already, and creating must not hand back a handle to them either.
    // /dev/null would accept a plain read-write open.
    EXPECT_EQ(CreateFile(name).status, FileStatus::kCantCreate) << name;
  }
  close(sock);
}

TEST(OpenReadOnly, AcceptsABlockDeviceAndMeasuresItBySeeking) {
  // A loop device is a block device that reading can't harm.
  const std::string device = "/dev/loop0";
  struct stat info {};
  const int probe = open(device.c_str(), O_RDONLY | O_NONBLOCK);
  // The probe shows whether this user may read the device; having the name there is not enough.
  // The handle has to be closed on the way out if the probe did open.
  if (stat(device.c_str(), &info) != 0 || !S_ISBLK(info.st_mode) || probe < 0) {
    if (probe >= 0) close(probe);
    GTEST_SKIP() << device << " is not a readable block device here";
  }
  // The size in a block device's stat data is no measure of its contents, so the expected length
  // comes from seeking to the end.
  const off_t end = lseek(probe, 0, SEEK_END);
  close(probe);
  if (end < 0 || end > 0xFFFFFFFF) GTEST_SKIP() << device << " is not measurable in 32 bits";
  ClosedOnExit open;
  open.file.name = device;
  ASSERT_EQ(OpenReadOnly(open.file), FileStatus::kOk);
  // Starts at 1 because a loop device with nothing attached measures 0: the comparison below then
  // still proves that QueryLength stored a result.
  std::uint32_t length = 1;
  EXPECT_EQ(QueryLength(open.file.handle, length), FileStatus::kOk);
  EXPECT_EQ(length, static_cast<std::uint32_t>(end));
}

TEST(OpenReadOnly, TellsAMissingFileFromOneThatCantBeOpened) {
  TempDir dir;
  ClosedOnExit open;
  open.file.name = dir.Path("missing.bin");
  // The write access test and the open must agree that the name is missing, which is a different
  // answer from a file that exists but is refused.
  EXPECT_EQ(TestWriteAccess(open.file.name), WriteAccess::kMissing);
  EXPECT_EQ(OpenReadOnly(open.file), FileStatus::kNotFound);
  EXPECT_EQ(StatusMessage(FileStatus::kNotFound), "File not found");
  EXPECT_EQ(StatusMessage(FileStatus::kCantOpen), "Can't open file");
}

TEST(OpenReadOnly, RefusesAFileWithoutReadPermission) {
  TempDir dir;
  const std::string name = dir.WritePattern("secret.bin", 100);
  ASSERT_EQ(chmod(name.c_str(), 0200), 0);
  // The unprivileged child must be able to search the directory. Otherwise its open would fail
  // there, and the test would pass without the file's own mode being tried.
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  EXPECT_EQ(TestWriteAccess(name), WriteAccess::kWritable);
  const auto refused = [&name] {
    CurrentFile file;
    file.name = name;
    return OpenReadOnly(file) == FileStatus::kCantOpen && file.handle == kNoHandle;
  };
  if (geteuid() != 0) {
    EXPECT_TRUE(refused());
    return;
  }
  // Root reads any file: try as the unprivileged user in a child process.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first: once the user ID is given up, the process may no longer change its
    // group. Exit code 2 tells the parent to skip, 0 means refused and 1 means opened.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    // _exit leaves without running destructors or exit handlers, so the child can't remove the
    // parent's temporary directory or print buffered test output a second time.
    _exit(refused() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "can't drop root privileges here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "an unreadable file was opened";
}

TEST(OpenReadOnly, GivesABlockingHandleAndSavesTheFileStatus) {
  TempDir dir;
  ClosedOnExit open;
  open.file.name = dir.WritePattern("plain.bin", 100);
  ASSERT_EQ(chmod(open.file.name.c_str(), 0640), 0);
  ASSERT_EQ(OpenReadOnly(open.file), FileStatus::kOk);
  const int flags = fcntl(open.file.handle, F_GETFL);
  // A handle still marked non-blocking would differ from what a plain open gives, so the flag must
  // not remain set after opening.
  EXPECT_EQ(flags & O_NONBLOCK, 0);
  EXPECT_EQ(flags & O_ACCMODE, O_RDONLY);
  // Close-on-exec belongs to the descriptor and not to the open file, hence F_GETFD here and
  // F_GETFL above.
  EXPECT_NE(fcntl(open.file.handle, F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_EQ(open.file.saved.mode & 07777, 0640u);
  std::uint32_t length = 0;
  EXPECT_EQ(QueryLength(open.file.handle, length), FileStatus::kOk);
  EXPECT_EQ(length, 100u);
}

TEST(OpenReadOnly, AcceptsFourGiBLessOneAndRefusesFourGiB) {
  TempDir dir;
  const std::string largest = dir.Path("largest.bin");
  const std::string too_large = dir.Path("too-large.bin");
  for (const auto& [name, length] : {std::pair{largest, 0xFFFFFFFFull}, std::pair{too_large, 0x100000000ull}}) {
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // Extending by ftruncate leaves a hole, so the 4 GiB take almost no disk space. Only the three
    // bytes at the very end are written, for the largest file at offsets FFFFFFFC to FFFFFFFE.
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(length)), 0) << "sparse files needed";
    ASSERT_EQ(pwrite(fd, "END", 3, static_cast<off_t>(length - 3)), 3);
    close(fd);
  }
  {
    ClosedOnExit open;
    open.file.name = largest;
    ASSERT_EQ(OpenReadOnly(open.file), FileStatus::kOk);
    FileBuffer buffer;
    ASSERT_TRUE(AllocateStorage(buffer));
    ASSERT_EQ(FillBuffer(buffer, open.file.handle), FileStatus::kOk);
    EXPECT_EQ(buffer.length, 0xFFFFFFFFu);
    EXPECT_EQ(buffer.last, 0xFFFFFFFEu);
    // The last bytes are reachable with 32-bit offsets, and nothing wraps.
    const std::uint32_t frame = 0xFFFFFFFF - 100;
    // Only 100 bytes lie between frame and the end of the file. In 32 bits frame + 400 would wrap
    // round to 299, so a plain comparison of end offsets would go wrong here.
    ASSERT_EQ(EnsureRange(buffer, open.file.handle, frame, 400, frame), FileStatus::kOk);
    // The buffer is expected flush with the end of the file: bottom is the offset after the last
    // byte, equal to the length, and top lies a whole buffer below it.
    EXPECT_EQ(buffer.top, 0xFFFFFFFFu - kBufferSize);
    EXPECT_EQ(buffer.bottom, 0xFFFFFFFFu);
    EXPECT_EQ(std::memcmp(BytePointer(buffer, 0xFFFFFFFF - 3), "END", 3), 0);
    EXPECT_EQ(*BytePointer(buffer, 0xFFFFFFFF), 0xFF);  // the first guard byte
  }
  ClosedOnExit open;
  open.file.name = too_large;
  EXPECT_EQ(OpenReadOnly(open.file), FileStatus::kTooLarge);
  EXPECT_EQ(open.file.handle, kNoHandle);
  EXPECT_EQ(StatusMessage(FileStatus::kTooLarge), "File too large (limit: 4294967295 bytes)");
}

TEST(CreateFile, CreatesWithTheUmaskAndNeverTruncates) {
  TempDir dir;
  // A fixed mask makes the expected mode independent of the user's environment: 0666 under 022
  // leaves 0644. The old mask is put back before the first ASSERT, which could otherwise return
  // with it still changed.
  const mode_t old_mask = umask(022);
  const std::string name = dir.Path("new.bin");
  const CreateResult created = CreateFile(name);
  umask(old_mask);
  ASSERT_EQ(created.status, FileStatus::kOk);
  EXPECT_EQ(fcntl(created.handle, F_GETFL) & O_ACCMODE, O_RDWR);
  close(created.handle);
  EXPECT_EQ(ModeOf(name), 0644u);

  const std::string existing = dir.WritePattern("existing.bin", 5000);
  // Creating a name that already exists succeeds and opens that file; the 5000 bytes must still be
  // there.
  const CreateResult reopened = CreateFile(existing);
  ASSERT_EQ(reopened.status, FileStatus::kOk);
  struct stat info {};
  ASSERT_EQ(fstat(reopened.handle, &info), 0);
  EXPECT_EQ(info.st_size, 5000);
  close(reopened.handle);
  EXPECT_EQ(CreateFile(dir.Path("no-such-dir/new.bin")).status, FileStatus::kCantCreate);
}

// EnsureWritable adds only the owner's write bit, and only while it opens
// the writable handle: the file has its exact mode again at once.
class ReadOnlyModes : public ::testing::TestWithParam<mode_t> {};

TEST_P(ReadOnlyModes, WriteBitAddedThenRestoredExactly) {
  const mode_t mode = GetParam();
  TempDir dir;
  ClosedOnExit open;
  open.file.name = dir.WritePattern("ro.bin", 100);
  ASSERT_EQ(chmod(open.file.name.c_str(), mode), 0);
  // For 0464 the group may write but the owner may not, and the answer is still not writable.
  EXPECT_EQ(TestWriteAccess(open.file.name), WriteAccess::kNotWritable);
  ASSERT_EQ(OpenReadOnly(open.file), FileStatus::kOk);

  ASSERT_EQ(EnsureWritable(open.file), FileStatus::kOk);
  EXPECT_EQ(open.file.flags.write_state, WriteState::kOpen);
  // The system checks permission when a file is opened, so the mode can go back at once while the
  // handle keeps its right to write.
  EXPECT_EQ(ModeOf(open.file.name), mode);
  EXPECT_FALSE(open.file.mode_changed);
  EXPECT_EQ(pwrite(open.file.handle, "x", 1, 0), 1);  // the handle writes all the same
  // Set by hand because pwrite goes round the program's own writes. The next EnsureWritable must
  // not take the state back to kOpen, which would lose the record that the file was written.
  open.file.flags.write_state = WriteState::kUpdated;
  // A second call changes nothing.
  EXPECT_EQ(EnsureWritable(open.file), FileStatus::kOk);
  EXPECT_EQ(open.file.flags.write_state, WriteState::kUpdated);

  EXPECT_EQ(CloseFile(open.file, open.block), FileStatus::kOk);
  EXPECT_EQ(open.file.handle, kNoHandle);
  EXPECT_EQ(ModeOf(open.file.name), mode);
}

// Each mode lacks the owner's write bit and they differ in the rest, so restoring a fixed mode
// would fail. For 0464 the added bit gives 0664, and exactly 0464 must come back.
INSTANTIATE_TEST_SUITE_P(Modes, ReadOnlyModes, ::testing::Values(0444, 0400, 0464, 0550, 0541));

TEST(EnsureWritable, LeavesAWritableFileItsMode) {
  TempDir dir;
  ClosedOnExit open;
  open.file.name = dir.WritePattern("rw.bin", 100);
  ASSERT_EQ(chmod(open.file.name.c_str(), 0604), 0);
  EXPECT_EQ(TestWriteAccess(open.file.name), WriteAccess::kWritable);
  ASSERT_EQ(OpenReadOnly(open.file), FileStatus::kOk);
  ASSERT_EQ(EnsureWritable(open.file), FileStatus::kOk);
  EXPECT_FALSE(open.file.mode_changed);
  EXPECT_EQ(CloseFile(open.file, open.block), FileStatus::kOk);
  EXPECT_EQ(ModeOf(open.file.name), 0604u);
}

TEST(EnsureWritable, StaysReadOnlyWithTheModeUnchangedWhenReopeningFails) {
  TempDir dir;
  ClosedOnExit open;
  open.file.name = dir.WritePattern("ro.bin", 100);
  ASSERT_EQ(chmod(open.file.name.c_str(), 0444), 0);
  ASSERT_EQ(OpenReadOnly(open.file), FileStatus::kOk);
  // The name now names a directory, which can't be opened for writing.
  ASSERT_EQ(unlink(open.file.name.c_str()), 0);
  // The open handle still holds the unlinked file, while its name leads to a directory. That is
  // why the mode is checked below with fstat on the handle and not through the name.
  ASSERT_EQ(mkdir(open.file.name.c_str(), 0755), 0);
  const int before = open.file.handle;

  EXPECT_EQ(EnsureWritable(open.file), FileStatus::kReadOnlyMode);
  EXPECT_EQ(open.file.flags.write_state, WriteState::kNone);
  EXPECT_EQ(open.file.handle, before);
  EXPECT_FALSE(open.file.mode_changed);
  struct stat info {};
  ASSERT_EQ(fstat(open.file.handle, &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  char byte = 0;
  EXPECT_EQ(pread(open.file.handle, &byte, 1, 0), 1);  // still readable
  EXPECT_EQ(StatusMessage(FileStatus::kReadOnlyMode), "Read-only mode");
}

// Returns void because ASSERT_EQ needs that; a failure ends this function but not the test that
// called it.
void SetTimes(const std::string& name, timespec access, timespec modify) {
  const timespec times[2] = {access, modify};
  ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
}

// The two times differ, so swapping them would show, and their nanoseconds are not whole
// microseconds, so a restore through a coarser call would show too.
constexpr timespec kAccess = {1'000'000'000, 123'456'789};
constexpr timespec kModify = {1'100'000'000, 987'654'321};

// Opens, makes writable, writes and closes with the keep time stamp flag as given.
struct stat WriteAndClose(const std::string& name, bool keep_time_stamp) {
  ClosedOnExit open;
  open.file.name = name;
  EXPECT_EQ(OpenReadOnly(open.file), FileStatus::kOk);
  EXPECT_EQ(EnsureWritable(open.file), FileStatus::kOk);
  EXPECT_EQ(pwrite(open.file.handle, "patch", 5, 10), 5);
  // Tells CloseFile that the file was written, which the direct pwrite above doesn't record.
  open.file.flags.write_state = WriteState::kUpdated;
  open.file.flags.keep_time_stamp = keep_time_stamp ? 1 : 0;
  EXPECT_EQ(CloseFile(open.file, open.block), FileStatus::kOk);
  struct stat info {};
  EXPECT_EQ(stat(name.c_str(), &info), 0);
  return info;
}

TEST(CloseFile, KeepTimeStampGivesAWrittenFileItsTimesBackToTheNanosecond) {
  TempDir dir;
  const std::string name = dir.WritePattern("times.bin", 100);
  ASSERT_EQ(chmod(name.c_str(), 0444), 0);
  SetTimes(name, kAccess, kModify);
  const struct stat kept = WriteAndClose(name, true);
  EXPECT_EQ(kept.st_atim.tv_sec, kAccess.tv_sec);
  EXPECT_EQ(kept.st_atim.tv_nsec, kAccess.tv_nsec);
  EXPECT_EQ(kept.st_mtim.tv_sec, kModify.tv_sec);
  EXPECT_EQ(kept.st_mtim.tv_nsec, kModify.tv_nsec);
  EXPECT_EQ(kept.st_mode & 07777, 0444u);

  // The second round starts from the same old times, so the flag is the only difference. The write
  // then stamps the current time, many years after kModify, and comparing seconds is enough.
  SetTimes(name, kAccess, kModify);
  const struct stat changed = WriteAndClose(name, false);
  EXPECT_NE(changed.st_mtim.tv_sec, kModify.tv_sec);
}

TEST(CloseFile, KeepsTheTimesOfAnUnwrittenFileAsTheSystemLeftThem) {
  TempDir dir;
  const std::string name = dir.WritePattern("times.bin", 100);
  SetTimes(name, kAccess, kModify);
  ClosedOnExit open;
  open.file.name = name;
  ASSERT_EQ(OpenReadOnly(open.file), FileStatus::kOk);
  // Being opened for writing is not being written: the state is kOpen here, and the modification
  // time must come through even with the flag set.
  ASSERT_EQ(EnsureWritable(open.file), FileStatus::kOk);
  open.file.flags.keep_time_stamp = 1;
  ASSERT_EQ(CloseFile(open.file, open.block), FileStatus::kOk);
  struct stat info {};
  ASSERT_EQ(stat(name.c_str(), &info), 0);
  EXPECT_EQ(info.st_mtim.tv_sec, kModify.tv_sec);
  EXPECT_EQ(info.st_mtim.tv_nsec, kModify.tv_nsec);
}

TEST(CloseFile, DropsABlockStillBeingMarkedAndKeepsAMarkedOne) {
  TempDir dir;
  const std::string name = dir.WritePattern("block.bin", 100);
  for (const auto& [state, after] :
       {std::pair{BlockState::kNone, BlockState::kNone}, std::pair{BlockState::kMarking, BlockState::kNone},
        std::pair{BlockState::kMarked, BlockState::kMarked}}) {
    // No ClosedOnExit here: the one CloseFile call is what is tested, with a block whose state is
    // set for each round.
    CurrentFile file;
    file.name = name;
    ASSERT_EQ(OpenReadOnly(file), FileStatus::kOk);
    Block block{state, 10, 20};
    CloseFile(file, block);
    EXPECT_EQ(block.state, after) << "state " << static_cast<int>(state);
    // Dropping a block changes its state but leaves its top offset alone.
    EXPECT_EQ(block.top, 10u);
  }
  // With no file open there is nothing to close and the block stays.
  CurrentFile none;
  Block marking{BlockState::kMarking, 10, 20};
  EXPECT_EQ(CloseFile(none, marking), FileStatus::kOk);
  EXPECT_EQ(marking.state, BlockState::kMarking);
}

TEST(PerFileFlags, ClearingStartsEveryFlagAfresh) {
  PerFileFlags flags;
  // Every flag gets a value other than its cleared one first, so a flag that clearing forgot would
  // be noticed.
  flags.write_state = WriteState::kUpdated;
  flags.editor_active = flags.keep_time_stamp = true;
  flags.last_search_result = 1;
  ClearPerFileFlags(flags);
  EXPECT_EQ(flags.write_state, WriteState::kNone);
  EXPECT_FALSE(flags.editor_active);
  EXPECT_FALSE(flags.keep_time_stamp);
  EXPECT_EQ(flags.last_search_result, 0);
}

}  // namespace
}  // namespace vorn

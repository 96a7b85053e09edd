// Storing and loading crypt files on disk: the round trip, a failed store
// that leaves the old file whole, and names that are no plain file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "crypt/crypt_file.h"
#include "crypt/crypt_store.h"
#include "crypt_lines.h"
#include "support/temp_dir.h"

namespace vorn::crypt {
namespace {

using testing::MakeProgram;
using vorn::test::TempDir;
using Bytes = std::vector<std::uint8_t>;

// Named once here so the tests can compare whole files as byte vectors.
constexpr auto ReadAll = TempDir::ReadBytes;

// Registers and direction are set besides the four lines, so a field dropped on the way to disk or
// back breaks the comparison with a fresh Sample(). Each call builds an equal program, which lets
// tests use it both as input and as expected value.
CryptProgram Sample() {
  CryptProgram program = MakeProgram({"mov bl,1", "add al,bl", "add bl,1", "loop 2"});
  program.registers[kDi] = 0x1234;
  program.direction = CryptDirection::kBackward;
  return program;
}

TEST(StoreCryptFile, WritesTheFileAndLoadReadsItBack) {
  TempDir dir;
  const std::string path = dir.Path("VORN.CRY");
  ASSERT_EQ(StoreCryptFile(path, Sample()), CryptFileStatus::kDone);
  const Bytes bytes = ReadAll(path);
  EXPECT_EQ(bytes.size(), kCryptFileSize);
  // The image built in memory is the reference for the bytes on disk. The four-iterator form of
  // std::equal also fails when the lengths differ.
  const CryptFileBytes expected = BuildCryptFile(Sample());
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected.begin(), expected.end()));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"VORN.CRY"});

  // Starts out default-made, so equality with Sample() can only come from what the load filled in.
  CryptProgram loaded;
  EXPECT_EQ(LoadCryptFile(path, loaded), CryptFileStatus::kDone);
  EXPECT_EQ(loaded, Sample());
}

TEST(StoreCryptFile, ReplacesAnOldFileAndKeepsItsMode) {
  TempDir dir;
  const std::string path = dir.Write("old.cry", Bytes(1000, 0xEE));
  // chmod is not subject to the umask, so the old file has exactly 0640 before the store; the mask
  // 07777 below strips the file type from st_mode.
  chmod(path.c_str(), 0640);
  ASSERT_EQ(StoreCryptFile(path, Sample()), CryptFileStatus::kDone);
  EXPECT_EQ(ReadAll(path).size(), kCryptFileSize);
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// The new file may not grow past 100 bytes: the store fails, the old file
// stays as it was and no scratch file is left behind.
TEST(StoreCryptFile, AFailedWriteLeavesTheOldFileWhole) {
  TempDir dir;
  const Bytes old = ReadAll(std::string(VORN_TEST_DATA) + "/xor55.cry");
  const std::string path = dir.Write("VORN.CRY", old);

  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
  // soft one again afterwards.
  struct rlimit small = saved;
  small.rlim_cur = 100;
  // A write past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write fail with an error that the store can report.
  const auto previous = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const CryptFileStatus status = StoreCryptFile(path, Sample());
  // The limit holds for the whole process, so it is lifted before the checks; left in place, it
  // would also stop files written by later tests.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);

  EXPECT_EQ(status, CryptFileStatus::kWriteError);
  EXPECT_EQ(CryptFileMessage(status), "Write error");
  EXPECT_EQ(ReadAll(path), old);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"VORN.CRY"});
}

TEST(StoreCryptFile, ANameThatCannotBeCreated) {
  TempDir dir;
  EXPECT_EQ(StoreCryptFile(dir.Path("missing/VORN.CRY"), Sample()), CryptFileStatus::kCannotCreate);
  std::filesystem::create_directory(dir.Path("folder"));
  const CryptFileStatus status = StoreCryptFile(dir.Path("folder"), Sample());
  EXPECT_EQ(status, CryptFileStatus::kCannotCreate);
  EXPECT_EQ(CryptFileMessage(status), "Can't create file");
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("folder")));
}

TEST(StoreCryptFile, ThroughASymbolicLinkTheLinkStays) {
  TempDir dir;
  const std::string target = dir.Write("real.cry", Bytes(10, 0));
  const std::string link = dir.Path("link.cry");
  // A store that simply renamed a new file over the given name would replace the link itself. The
  // checks want the link still there and the new contents in its target.
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  ASSERT_EQ(StoreCryptFile(link, Sample()), CryptFileStatus::kDone);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadAll(target).size(), kCryptFileSize);
}

TEST(LoadCryptFile, NamesThatAreNoCryptFile) {
  TempDir dir;
  // One program goes through all the refused loads, so the comparison at the end shows that none
  // of them changed it.
  CryptProgram program = Sample();
  EXPECT_EQ(LoadCryptFile(dir.Path("missing.cry"), program), CryptFileStatus::kCannotOpen);
  EXPECT_EQ(CryptFileMessage(CryptFileStatus::kCannotOpen), "Can't open file");
  EXPECT_EQ(LoadCryptFile(dir.path(), program), CryptFileStatus::kCannotOpen);
  // A plain blocking open of a FIFO for reading waits until a writer appears, and here none ever
  // does.
  const std::string fifo = dir.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(LoadCryptFile(fifo, program), CryptFileStatus::kCannotOpen);  // and does not hang

  Bytes changed = ReadAll(std::string(VORN_TEST_DATA) + "/xor55.cry");
  changed.back() ^= 0x80;
  const CryptFileStatus status = LoadCryptFile(dir.Write("bad.cry", changed), program);
  EXPECT_EQ(status, CryptFileStatus::kInvalidData);
  EXPECT_EQ(CryptFileMessage(status), "Invalid data in crypt-file");
  // The byte cut off is the one flipped above, so what is left is the intact file less its last
  // byte: the length alone must get it refused.
  EXPECT_EQ(LoadCryptFile(dir.Write("short.cry", Bytes(changed.begin(), changed.end() - 1)), program),
            CryptFileStatus::kInvalidData);
  EXPECT_EQ(program, Sample());
}

}  // namespace
}  // namespace vorn::crypt

#include "crypt/crypt_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <span>

#include "base/file_replace.h"
#include "crypt/crypt_file.h"

namespace vorn::crypt {
namespace {

// Up to bytes.size() bytes from the start of the file; the count read.
std::size_t ReadUpTo(int fd, std::span<std::uint8_t> bytes) {
  // A read may return fewer bytes than asked for, so it is repeated until the buffer is full or
  // the file ends. An error other than an interruption also ends the loop, and the caller sees
  // only a short count.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

}  // namespace

std::string_view CryptFileMessage(CryptFileStatus status) {
  switch (status) {
    case CryptFileStatus::kDone: return {};
    case CryptFileStatus::kCannotCreate: return "Can't create file";
    case CryptFileStatus::kWriteError: return "Write error";
    case CryptFileStatus::kCannotOpen: return "Can't open file";
    case CryptFileStatus::kInvalidData: return "Invalid data in crypt-file";
  }
  return {};
}

CryptFileStatus StoreCryptFile(const std::string& path, const CryptProgram& program, int* error) {
  const CryptFileBytes bytes = BuildCryptFile(program);
  const ReplaceResult written = ReplaceFile(path, bytes);
  if (error != nullptr) *error = written.error;
  switch (written.status) {
    case ReplaceStatus::kDone: return CryptFileStatus::kDone;
    case ReplaceStatus::kCannotCreate: return CryptFileStatus::kCannotCreate;
    case ReplaceStatus::kWriteError: return CryptFileStatus::kWriteError;
  }
  return CryptFileStatus::kWriteError;
}

CryptFileStatus LoadCryptFile(const std::string& path, CryptProgram& program) {
  // Non-blocking, so that a FIFO given as the name cannot hang the open.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return CryptFileStatus::kCannotOpen;
  struct stat status {};
  // The check uses the open descriptor, not the path, so it concerns the very file that is read
  // next. A directory also opens read-only and is turned away here.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return CryptFileStatus::kCannotOpen;
  }
  CryptFileBytes bytes{};
  const std::size_t length = ReadUpTo(fd, bytes);
  close(fd);
  // Only the bytes really read are passed on, so a short file is judged by its true length and not
  // by the zeros behind it.
  const std::span<const std::uint8_t> read(bytes.data(), length);
  return ReadCryptFile(read, program) == CryptReadResult::kLoaded ? CryptFileStatus::kDone
                                                                  : CryptFileStatus::kInvalidData;
}

}  // namespace vorn::crypt

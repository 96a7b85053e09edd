// Storing the crypt program in a crypt file and loading it back. These
// return a status; the crypt window shows its message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "crypt/crypt_program.h"

namespace vorn::crypt {

// The name Store and Load offer first.
inline constexpr std::string_view kDefaultCryptFileName = "VORN.CRY";

enum class CryptFileStatus : std::uint8_t {
  kDone,
  kCannotCreate,  // "Can't create file"
  kWriteError,    // "Write error"
  kCannotOpen,    // "Can't open file"
  kInvalidData,   // "Invalid data in crypt-file"
};

std::string_view CryptFileMessage(CryptFileStatus status);

// Writes the 424-byte file. The bytes go to a new file beside it, which is
// synced and then renamed over the old one, so a failed store leaves the file
// that was there as it was (ReplaceFile). A name that is a symbolic link
// stores into the file it points to; a read-only file is not replaced
// (kCannotCreate). On kWriteError, error (when given) gets the reason.
CryptFileStatus StoreCryptFile(const std::string& path, const CryptProgram& program, int* error = nullptr);

// Reads the file and takes the program only when the whole file is valid;
// otherwise program is unchanged.
CryptFileStatus LoadCryptFile(const std::string& path, CryptProgram& program);

}  // namespace vorn::crypt

// The crypt file: 424 bytes, a 16-byte signature and the 408-byte program.
//
//   file offset  size  content
//   0            9     "VornCrypt"
//   9            5     zero bytes
//   14           1     5 (version 5)
//   15           1     1 (version .01)
//   16           408   the program, little-endian words:
//     0   2    width: 1 byte, 2 word
//     2   2    direction: 1 forward, FFFF backward
//     4   2    resume line
//     6   2    cursor line
//     8   2    line count, 0..17
//     10  16   registers AX CX DX BX SP BP SI DI
//     26  108  18 records of 6 bytes: value (2), operation (code + 1 for the
//              word form), operand form, first register, second register
//     134 272  17 texts of 16 bytes, zero-terminated
//     406 1    check byte: the 408 bytes sum to 0 modulo 256
//     407 1    spare, 0
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "crypt/crypt_program.h"

namespace vorn::crypt {

inline constexpr std::size_t kCryptSignatureSize = 16;
inline constexpr std::size_t kCryptBodySize = 408;
inline constexpr std::size_t kCryptFileSize = kCryptSignatureSize + kCryptBodySize;
static_assert(kCryptFileSize == 424);

inline constexpr std::array<std::uint8_t, kCryptSignatureSize> kCryptSignature{'V', 'o', 'r', 'n', 'C', 'r', 'y', 'p',
                                                                               't', 0,   0,   0,   0,   0,   5,   1};

using CryptFileBytes = std::array<std::uint8_t, kCryptFileSize>;

// The program's 408 bytes with the check byte set.
void WriteCryptBody(const CryptProgram& program, std::span<std::uint8_t, kCryptBodySize> body);

// The whole file: signature, then the body.
CryptFileBytes BuildCryptFile(const CryptProgram& program);

enum class CryptReadResult : std::uint8_t { kLoaded, kInvalidData };

// Reads a crypt file's bytes (at least 424; bytes after them are ignored)
// into a scratch program and checks the signature, the sum and the range of
// every field. Only a valid file replaces program; on kInvalidData program is
// left exactly as it was, its unit size and direction included.
CryptReadResult ReadCryptFile(std::span<const std::uint8_t> file, CryptProgram& program);

}  // namespace vorn::crypt

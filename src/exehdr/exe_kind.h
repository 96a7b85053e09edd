// Which executable header a file begins with, and the code size its machine
// runs, for the header view behind F8 and for the Code view's size when a
// file is opened.
#pragma once

#include <cstdint>
#include <span>

namespace vorn::exehdr {

enum class ExeKind : std::uint8_t {
  kNone,  // "No executable header"
  kMz,    // a DOS header without a PE header behind it
  kPe,
  kElf,
};

struct ExeIdentity {
  ExeKind kind = ExeKind::kNone;
  std::uint16_t machine = 0;  // e_machine or the COFF Machine
  bool wide = false;          // ELFCLASS64, or a PE32+ optional header
};

// From the file's first bytes (the whole ELF header, the DOS header) and the
// bytes at the offset e_lfanew names (at least the signature, the COFF
// header and the optional header's magic); new_header may be empty.
ExeIdentity IdentifyExe(std::span<const std::uint8_t> start, std::span<const std::uint8_t> new_header);
// The same from a copy of the file from its start.
ExeIdentity IdentifyExe(std::span<const std::uint8_t> file);

// How many bytes of the file's start and of the new header IdentifyExe reads.
inline constexpr std::uint32_t kIdentifyStartBytes = 64;
inline constexpr std::uint32_t kIdentifyNewHeaderBytes = 26;

// The code size that follows the header: 32 for i386 code (an ELF file for
// the 386, a PE32 file for it), 64 for x86-64 code (an ELF file for x86-64,
// a PE32+ file for AMD64); kKeepCodeSize for anything else, DOS programs
// included, which keep the size the program started with.
inline constexpr std::uint16_t kKeepCodeSize = 0;
std::uint16_t CodeSizeFor(const ExeIdentity& identity);

}  // namespace vorn::exehdr

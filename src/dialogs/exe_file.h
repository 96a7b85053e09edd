// The executable header of the examined file, read straight from the file
// (not from the window, which need not hold the file's start): which kind
// it is, and the bytes from the start that the ELF and PE readers take.
#pragma once

#include <cstdint>
#include <vector>

#include "exehdr/exe_image.h"
#include "exehdr/exe_kind.h"
#include "files/file_access.h"

namespace vorn {

// Which header the file begins with, from its first bytes and those where
// e_lfanew points; a read that fails counts as no header.
exehdr::ExeIdentity ReadExeIdentity(const CurrentFile& file, std::uint32_t length);

// The most of a file the header views read: the tables of a larger file
// that lie past it count as lying outside the file.
inline constexpr std::uint32_t kImageReadLimit = 64u << 20;

// The file's bytes from offset 0, up to kImageReadLimit; empty when the read
// fails.
std::vector<std::uint8_t> ReadImageBytes(const CurrentFile& file, std::uint32_t length);

inline constexpr const char* kDamagedTable = "Damaged header table ignored";
inline constexpr const char* kDamagedSymbols = "Damaged symbol table ignored";

class Console;

// The offsets, addresses and names of the open file (an image that maps
// nothing for a file without an ELF or PE header); a symbol or export table
// that lies outside the file is left out with one message.
void LoadExeImage(Console& console, const FileAccess& files, exehdr::ExeImage& image);

}  // namespace vorn

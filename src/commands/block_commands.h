// The marked block as the user meets it: the block dialog, PutBlk (F2: the block into a file at a typed
// offset) and GetBlk (Ctrl-F2: as many bytes from a file into the examined
// file at the current offset).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/block.h"
#include "files/file_access.h"

namespace vorn {

class Console;

// The block file name is edited in at most this many characters.
inline constexpr int kBlockFileNameMax = 54;
// The offset that makes PutBlk append the block to the end of the file.
inline constexpr std::uint32_t kAppendOffset = 0xFFFFFFFF;

// The dialog under title: shows the block's start and length, edits the
// block file name, then the offset in hexadecimal (empty means 0). The
// offset, or nothing after Esc in either field (the name is then as it was).
std::optional<std::uint32_t> BlockDialog(Console& console, std::string_view title, const Block& block,
                                         std::string& block_file_name);

// Both do nothing unless the block is marked. The transfer runs under the
// busy window once the dialog has closed; Esc stops it (the target keeps
// what was written, synced), a signal that ends the program ends it once the
// files are synced and closed, and a transfer that stops part-way says how
// many bytes it wrote. A transfer that wrote the examined file leaves its
// window read again and its state letter "U".
void PutBlk(Console& console, FileAccess& files, const Block& block, std::string& block_file_name);
void GetBlk(Console& console, FileAccess& files, const Block& block, std::string& block_file_name,
            std::uint32_t current_offset);

}  // namespace vorn

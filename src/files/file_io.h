// Positioned reads and writes that go on after short transfers and
// interruptions, for the window, the writers and the block copy.
#pragma once

#include <cstdint>

namespace vorn {

// Reads up to count bytes at offset into `into`, until the count is read or
// the file ends; got says how many arrived. 0, or the errno of the read
// that failed.
int ReadFully(int handle, std::uint8_t* into, std::uint32_t count, std::uint64_t offset, std::uint32_t& got);

// Writes count bytes at offset; written says how many reached the file,
// also when a later part failed. 0, or the errno of the write that failed
// (a file size limit gives EFBIG once the bytes below the limit are written).
int WriteFully(int handle, const std::uint8_t* from, std::uint32_t count, std::uint64_t offset, std::uint32_t& written);

}  // namespace vorn

// Bytes written to the file go into the window as a fresh read would put
// them there: only inside the window's valid bytes, and with the file's
// growth taken in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "files/current_file.h"
#include "files/file_buffer.h"
#include "files/file_open.h"
#include "support/case_table.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

using test::TempDir;

struct WriteCase {
  int line;
  std::uint32_t length;  // of the file before the write
  std::uint32_t top;     // of the window
  std::uint32_t offset;  // of the write
  std::uint32_t count;
};

constexpr WriteCase kCases[] = {
    {__LINE__, 100, 0, 90, 20},           // grows a file held whole
    {__LINE__, 0, 0, 0, 3},               // an empty file
    {__LINE__, 49152, 0, 49151, 20},      // grows past a full window: the guard stays
    {__LINE__, 49140, 0, 49139, 20},      // grows up to the window's end and past it
    {__LINE__, 100000, 50848, 99999, 5},  // the window at the end of a long file
    {__LINE__, 100000, 0, 49150, 4},      // across the window's end
    {__LINE__, 100000, 30000, 29998, 4},  // across the window's start
    {__LINE__, 100000, 0, 60000, 8},      // outside the window
    {__LINE__, 100000, 0, 99998, 20},     // grows a file whose end is not in the window
};

std::uint8_t Written(std::uint32_t i) { return static_cast<std::uint8_t>(0xA0 + i); }

FileBuffer FilledAt(int handle, std::uint32_t top) {
  FileBuffer buffer;
  EXPECT_TRUE(AllocateStorage(buffer));
  buffer.top = top;
  EXPECT_EQ(FillBuffer(buffer, handle), FileStatus::kOk);
  return buffer;
}

TEST(CopyWrittenIntoWindow, LeavesTheWindowAsAFreshReadWould) {
  test::ForEachRow(__FILE__, kCases, [](const WriteCase& c) {
    TempDir dir;
    const std::string name = dir.WritePattern("file.bin", c.length);
    const int handle = open(name.c_str(), O_RDWR);
    ASSERT_GE(handle, 0);
    FileBuffer buffer = FilledAt(handle, c.top);
    std::vector<std::uint8_t> bytes(c.count);
    for (std::uint32_t i = 0; i < c.count; ++i) bytes[i] = Written(i);
    ASSERT_EQ(pwrite(handle, bytes.data(), bytes.size(), c.offset), static_cast<ssize_t>(c.count));

    CopyWrittenIntoWindow(buffer, c.offset, bytes);
    const FileBuffer fresh = FilledAt(handle, c.top);
    EXPECT_EQ(buffer.bottom, fresh.bottom);
    EXPECT_EQ(buffer.length, fresh.length);
    EXPECT_EQ(buffer.last, fresh.last);
    EXPECT_EQ(std::memcmp(buffer.storage.get(), fresh.storage.get(), kStorageSize), 0);
    close(handle);
  });
}

}  // namespace
}  // namespace vorn

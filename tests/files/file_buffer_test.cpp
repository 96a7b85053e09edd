// The window: filling, keeping the needed span in it and reloading.
#include "files/file_buffer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "files/current_file.h"
#include "files/file_open.h"
#include "files/window_check.h"
#include "support/case_table.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

using test::TempDir;
using test::WindowIsSound;

constexpr std::uint16_t kPage = 23 * 16;  // a Hex page of a 25-row screen

// An open pattern file with its window read from offset 0.
class OpenPattern {
 public:
  OpenPattern(const TempDir& dir, std::uint32_t length) {
    file.name = dir.WritePattern("pattern.bin", length);
    EXPECT_EQ(OpenReadOnly(file), FileStatus::kOk);
    EXPECT_TRUE(AllocateStorage(buffer));
    EXPECT_EQ(FillBuffer(buffer, file.handle), FileStatus::kOk);
  }
  ~OpenPattern() {
    Block block;
    CloseFile(file, block);
  }
  // Moves the frame to offset as a view does, then asks for the page.
  FileStatus GoTo(std::uint32_t offset, std::uint16_t span = kPage) {
    frame = offset;
    return EnsureRange(buffer, file.handle, offset, span, frame);
  }
  // Marks the window so that a later refill shows: a fill clears it.
  void Mark() { buffer.storage[0] ^= 0xFF; }
  bool Refilled() const { return buffer.storage[0] == TempDir::Pattern(buffer.top); }

  CurrentFile file;
  FileBuffer buffer;
  std::uint32_t frame = 0;  // the first byte a view shows
};

TEST(FillBuffer, EmptyFileGivesAZeroWindowBeforeTheGuard) {
  TempDir dir;
  OpenPattern open(dir, 0);
  EXPECT_EQ(open.buffer.length, 0u);
  EXPECT_EQ(open.buffer.last, 0u);
  EXPECT_EQ(open.buffer.top, 0u);
  EXPECT_EQ(open.buffer.bottom, 0u);
  EXPECT_TRUE(WindowIsSound(open.buffer, TempDir::Pattern));
  EXPECT_EQ(open.GoTo(0), FileStatus::kOk);
  EXPECT_EQ(open.buffer.top, 0u);
  EXPECT_EQ(*BytePointer(open.buffer, 0), 0);
}

TEST(FillBuffer, ClearsWhatAnEarlierFillLeftBehindTheData) {
  TempDir dir;
  OpenPattern open(dir, 100'000);
  open.buffer.top = 100'000 - 1000;
  ASSERT_EQ(FillBuffer(open.buffer, open.file.handle), FileStatus::kOk);
  EXPECT_EQ(open.buffer.bottom, 100'000u);
  EXPECT_EQ(open.buffer.last, 99'999u);
  EXPECT_TRUE(WindowIsSound(open.buffer, TempDir::Pattern));
}

TEST(FillBuffer, ReportsAReadError) {
  TempDir dir;
  OpenPattern open(dir, 1000);
  const int handle = open.file.handle;
  close(handle);  // reading a closed handle fails
  EXPECT_EQ(FillBuffer(open.buffer, handle), FileStatus::kReadError);
  open.file.handle = kNoHandle;
}

// One step of a view: from the window at start_top, ask for offset.
struct RangeCase {
  int line;
  std::uint32_t length;
  std::uint32_t start_top;
  std::uint32_t offset;
  std::uint16_t span;
  bool refilled;
  std::uint32_t top;
};

constexpr RangeCase kRangeCases[] = {
    // 49,152 bytes, the window's size: the end is in the window ...
    {__LINE__, 49'152, 0, 49'152 - kPage, kPage, false, 0},
    {__LINE__, 49'152, 0, 49'152, kPage, false, 0},  // ... also behind the last byte
    // ... and a refill from a stale top holds the whole file from 0; one
    // byte more and the window ends at the end of the file.
    {__LINE__, 49'152, 29'900, 30'000, kPage, true, 0},
    {__LINE__, 49'153, 29'900, 30'000, kPage, true, 1},
    {__LINE__, 49'153, 0, 49'153 - kPage, kPage, true, 1},                         // 49,153 bytes: the end is refilled
    {__LINE__, 1'048'576, 0, 1'048'576 - kPage, kPage, true, 1'048'576 - 49'152},  // 1 MB: the end
    {__LINE__, 1'048'576, 1'048'576 - 49'152, 30'000, kPage, true, 5'424},         // back to 30000
    {__LINE__, 1'048'576, 500'000, 20'000, kPage, true, 0},                        // back near the start
    {__LINE__, 1'048'576, 5'424, 40'000, kPage, false, 5'424},                     // a step inside the window
    {__LINE__, 1'048'576, 5'424, 5'424 + 100, kPage, true, 0},                     // the span before leaves it
    {__LINE__, 1'048'576, 5'424, 54'576 - 100, kPage, true, 29'900},               // the page after leaves it
    // The page ends exactly at the window's last byte: no refill; one byte
    // further and it is read again around the offset.
    {__LINE__, 1'048'576, 0, 49'152 - kPage, kPage, false, 0},
    {__LINE__, 1'048'576, 0, 49'152 - kPage + 1, kPage, true, 49'152 - kPage + 1 - kBackStep},
    {__LINE__, 1'048'576, 0, 500'000, 60'000, true, 475'424},  // a span wider than half the window
};

TEST(EnsureRange, PlacesTheWindowAsTheTableSays) {
  TempDir dir;
  test::ForEachRow(__FILE__, kRangeCases, [&](const RangeCase& c) {
    OpenPattern open(dir, c.length);
    open.buffer.top = c.start_top;
    ASSERT_EQ(FillBuffer(open.buffer, open.file.handle), FileStatus::kOk);
    open.Mark();
    ASSERT_EQ(open.GoTo(c.offset, c.span), FileStatus::kOk);
    EXPECT_EQ(open.Refilled(), c.refilled);
    EXPECT_EQ(open.buffer.top, c.top);
    if (c.refilled) {
      EXPECT_TRUE(WindowIsSound(open.buffer, TempDir::Pattern));
    }
    // Whatever the span, what the page needs is there.
    const std::uint32_t span = std::min<std::uint32_t>(c.span, kBackStep);
    EXPECT_LE(open.buffer.top, c.offset - std::min(c.offset, span));
    EXPECT_GE(open.buffer.bottom, std::min(c.offset + span, c.length));
  });
}

TEST(EnsureRange, WalkingThroughAFileReadsOnlyWhenTheWindowIsLeft) {
  TempDir dir;
  OpenPattern open(dir, 300'000);
  int fills = 0;
  for (std::uint32_t offset = 0; offset < 300'000; offset += kPage) {
    open.Mark();
    ASSERT_EQ(open.GoTo(offset), FileStatus::kOk);
    if (open.Refilled()) {
      ++fills;
    } else {
      open.Mark();  // take the mark off again
    }
    ASSERT_EQ(*BytePointer(open.buffer, offset), TempDir::Pattern(offset)) << "offset " << offset;
  }
  // Each refill moves the window about half its size on.
  EXPECT_GE(fills, 10);
  EXPECT_LE(fills, 13);
  EXPECT_TRUE(WindowIsSound(open.buffer, TempDir::Pattern));
}

TEST(EnsureRange, APageCutShortByTheFileEndIsNotReadAgain) {
  TempDir dir;
  OpenPattern open(dir, 1'048'576);
  ASSERT_EQ(open.GoTo(1'048'576 - 1000), FileStatus::kOk);
  ASSERT_EQ(open.buffer.bottom, 1'048'576u);
  // The cursor near the end of the page: the span after it runs past the end
  // of the file, and every byte there is already in the window.
  for (int i = 0; i < 2; ++i) {
    open.Mark();
    ASSERT_EQ(EnsureRange(open.buffer, open.file.handle, 1'048'576 - 10, kPage, open.frame), FileStatus::kOk);
    EXPECT_FALSE(open.Refilled());
    open.Mark();
  }
  EXPECT_TRUE(WindowIsSound(open.buffer, TempDir::Pattern));
}

TEST(EnsureRange, AStaleTopAfterTheFileShrankBelowTheWindowIsMoved) {
  TempDir dir;
  OpenPattern open(dir, 100'000);
  ASSERT_EQ(open.GoTo(80'000), FileStatus::kOk);
  ASSERT_GT(open.buffer.top, 0u);
  // Another program cuts the file; the next fill measures the new length.
  ASSERT_EQ(truncate(open.file.name.c_str(), 10'000), 0);
  ASSERT_EQ(FillBuffer(open.buffer, open.file.handle), FileStatus::kOk);
  EXPECT_EQ(open.buffer.length, 10'000u);
  // Going to the start must bring offset 0 into the window, though the file
  // is now small enough to be held whole.
  ASSERT_EQ(open.GoTo(0), FileStatus::kOk);
  EXPECT_EQ(open.buffer.top, 0u);
  EXPECT_EQ(open.buffer.bottom, 10'000u);
  EXPECT_TRUE(WindowIsSound(open.buffer, TempDir::Pattern));
}

TEST(EnsureRange, AnOffsetBehindTheEndOfAShrunkFileStaysInTheStorage) {
  TempDir dir;
  OpenPattern open(dir, 1'048'576);
  ASSERT_EQ(open.GoTo(900'000), FileStatus::kOk);
  ASSERT_EQ(truncate(open.file.name.c_str(), 200'000), 0);
  ASSERT_EQ(FillBuffer(open.buffer, open.file.handle), FileStatus::kOk);
  for (std::uint32_t offset : {900'000u, 900'000u + kPage, 600'000u, 200'000u, 100'000u}) {
    ASSERT_EQ(open.GoTo(offset), FileStatus::kOk);
    EXPECT_GE(BytesInWindow(open.buffer, offset), kGuardBytes) << "offset " << offset;
    EXPECT_TRUE(WindowIsSound(open.buffer, TempDir::Pattern)) << "offset " << offset;
  }
  EXPECT_EQ(*BytePointer(open.buffer, 100'000), TempDir::Pattern(100'000));
}

TEST(ReloadAroundFrame, FollowsTheFileAsItGrowsAndShrinks) {
  TempDir dir;
  OpenPattern open(dir, 1'048'576);
  ASSERT_EQ(open.GoTo(500'000), FileStatus::kOk);
  ASSERT_EQ(ReloadAroundFrame(open.buffer, open.file.handle, open.frame), FileStatus::kOk);
  EXPECT_EQ(open.buffer.top, 500'000u - kBackStep);

  // Shrunk under the frame: the window still holds the frame's position,
  // as zeros, and nothing is read beyond the storage.
  ASSERT_EQ(truncate(open.file.name.c_str(), 200'000), 0);
  ASSERT_EQ(ReloadAroundFrame(open.buffer, open.file.handle, open.frame), FileStatus::kOk);
  EXPECT_EQ(open.buffer.length, 200'000u);
  EXPECT_GE(BytesInWindow(open.buffer, open.frame), 1u);
  EXPECT_TRUE(WindowIsSound(open.buffer, TempDir::Pattern));

  // Shrunk to less than the window: held whole from offset 0.
  open.frame = 1'000;
  ASSERT_EQ(truncate(open.file.name.c_str(), 30'000), 0);
  ASSERT_EQ(ReloadAroundFrame(open.buffer, open.file.handle, open.frame), FileStatus::kOk);
  EXPECT_EQ(open.buffer.top, 0u);
  EXPECT_EQ(open.buffer.bottom, 30'000u);
  EXPECT_EQ(open.buffer.last, 29'999u);
  EXPECT_TRUE(WindowIsSound(open.buffer, TempDir::Pattern));

  // Grown again: the new end is visible, the window ends at it.
  dir.WritePattern("pattern.bin", 400'000);
  open.frame = 399'000;
  ASSERT_EQ(ReloadAroundFrame(open.buffer, open.file.handle, open.frame), FileStatus::kOk);
  EXPECT_EQ(open.buffer.length, 400'000u);
  EXPECT_EQ(open.buffer.top, 400'000u - kBufferSize);
  EXPECT_EQ(open.buffer.bottom, 400'000u);
  EXPECT_TRUE(WindowIsSound(open.buffer, TempDir::Pattern));
}

TEST(BytesInWindow, CountsTheWindowAndTheGuard) {
  FileBuffer buffer;
  buffer.top = 1000;
  EXPECT_EQ(BytesInWindow(buffer, 999), 0u);
  EXPECT_EQ(BytesInWindow(buffer, 1000), kStorageSize);
  EXPECT_EQ(BytesInWindow(buffer, 1000 + kBufferSize), kGuardBytes);
  EXPECT_EQ(BytesInWindow(buffer, 1000 + kStorageSize - 1), 1u);
  EXPECT_EQ(BytesInWindow(buffer, 1000 + kStorageSize), 0u);
}

}  // namespace
}  // namespace vorn

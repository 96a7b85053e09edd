// Checks of the window invariant shared by the file buffer tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "files/file_buffer.h"

namespace vorn::test {

// Offsets top .. bottom - 1 hold the file's bytes (given by expected), the
// rest of the window is 0 and the 16 guard bytes are 0xFF.
inline ::testing::AssertionResult WindowIsSound(const FileBuffer& buffer,
                                                const std::function<std::uint8_t(std::uint32_t)>& expected) {
  if (buffer.bottom < buffer.top || buffer.bottom - buffer.top > kBufferSize) {
    return ::testing::AssertionFailure() << "top " << buffer.top << " bottom " << buffer.bottom;
  }
  const std::uint8_t* window = buffer.storage.get();
  const std::uint32_t valid = buffer.bottom - buffer.top;
  for (std::uint32_t i = 0; i < kStorageSize; ++i) {
    const std::uint8_t want = i < valid ? expected(buffer.top + i) : i < kBufferSize ? 0 : 0xFF;
    if (window[i] != want) {
      return ::testing::AssertionFailure() << "window byte " << i << " (offset " << buffer.top + i << ") is "
                                           << int{window[i]} << ", expected " << int{want};
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vorn::test

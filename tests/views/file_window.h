// A file window holding the given bytes, as the views see a small file that
// was read whole.
#pragma once

#include <cstring>
#include <memory>
#include <string_view>

#include "files/file_buffer.h"

namespace vorn::test {

inline FileBuffer WindowOf(std::string_view bytes) {
  FileBuffer b;
  b.storage = std::make_unique<std::uint8_t[]>(kStorageSize);
  std::memset(b.storage.get() + kBufferSize, 0xFF, kGuardBytes);
  std::memcpy(b.storage.get(), bytes.data(), bytes.size());
  b.length = b.bottom = static_cast<std::uint32_t>(bytes.size());
  b.last = b.length ? b.length - 1 : 0;
  return b;
}

}  // namespace vorn::test

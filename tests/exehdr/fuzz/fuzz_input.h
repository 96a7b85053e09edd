// The input of the header readers' fuzz targets: a copy in a block of
// exactly its length, so that AddressSanitizer reports any read past the
// file's end; and the check that stops the run when a promise is broken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace vorn::exehdr::fuzz {

inline void Check(bool condition) {
  if (!condition) __builtin_trap();
}

class FuzzFile {
 public:
  FuzzFile(const std::uint8_t* data, std::size_t size) : bytes_(std::make_unique<std::uint8_t[]>(size)), size_(size) {
    if (size != 0) std::memcpy(bytes_.get(), data, size);
  }
  std::span<const std::uint8_t> bytes() const { return {bytes_.get(), size_}; }

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t size_;
};

}  // namespace vorn::exehdr::fuzz

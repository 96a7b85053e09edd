// Checked reads of a file's bytes for the executable readers: every field is
// read through these, so a header that points past the end of the file reads
// zeros instead of bytes behind it, and a table is taken only once Holds
// says that all of it lies inside the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vorn::exehdr {

enum class ByteOrder : std::uint8_t { kLittle, kBig };

class ImageBytes {
 public:
  explicit ImageBytes(std::span<const std::uint8_t> bytes, ByteOrder order = ByteOrder::kLittle)
      : bytes_(bytes), order_(order) {}

  std::uint64_t size() const { return bytes_.size(); }
  std::span<const std::uint8_t> bytes() const { return bytes_; }

  // Whether [at, at + length) lies inside the bytes; no sum can wrap.
  bool Holds(std::uint64_t at, std::uint64_t length) const {
    return at <= bytes_.size() && length <= bytes_.size() - at;
  }

  // The value at an offset, or 0 when any of its bytes lies outside.
  std::uint8_t U8(std::uint64_t at) const { return static_cast<std::uint8_t>(Unsigned(at, 1)); }
  std::uint16_t U16(std::uint64_t at) const { return static_cast<std::uint16_t>(Unsigned(at, 2)); }
  std::uint32_t U32(std::uint64_t at) const { return static_cast<std::uint32_t>(Unsigned(at, 4)); }
  std::uint64_t U64(std::uint64_t at) const { return Unsigned(at, 8); }
  // A 32-bit or 64-bit field, as the file's class gives.
  std::uint64_t Word(std::uint64_t at, bool wide) const { return wide ? U64(at) : U32(at); }

  // The NUL-terminated string at start + index inside a table of length
  // bytes, cut at the table's end and at limit characters; empty when the
  // index lies outside the table.
  std::string String(std::uint64_t start, std::uint64_t length, std::uint64_t index, std::size_t limit) const;

 private:
  std::uint64_t Unsigned(std::uint64_t at, unsigned width) const;

  std::span<const std::uint8_t> bytes_;
  ByteOrder order_;
};

// The longest name the readers keep of a section or symbol.
inline constexpr std::size_t kNameLimit = 64;

}  // namespace vorn::exehdr

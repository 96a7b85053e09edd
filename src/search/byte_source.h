// What a search needs of the examined file and of the viewer's window over
// it. The commands implement it over the examined file (FileByteSource);
// tests implement it over memory.
//
// The search reads the file in pieces of its own (ReadSize bytes, larger than
// the window) and leaves the window alone but for one EnsureRange at the
// start and, for a match that window does not hold, one around the match.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorn {

// The viewer's window as a search sees it.
struct ViewerWindow {
  std::uint32_t top = 0;       // file offset of its first byte
  std::uint32_t bottom = 0;    // one past the last byte its last fill read
  std::uint32_t capacity = 0;  // how many bytes a fill reads at most
  // The bytes top .. bottom - 1, scanned in place before any piece is read;
  // nullptr when the source keeps none in memory.
  const std::uint8_t* bytes = nullptr;
};

inline constexpr std::size_t kDefaultReadSize = std::size_t{1} << 20;

class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // The file's length as the window last measured it.
  virtual std::uint32_t Length() = 0;

  // Makes the span bytes at offset available in the window exactly as the
  // viewer's own EnsureRange does, and gives the window afterwards; false when
  // the file could not be read.
  virtual bool EnsureRange(std::uint32_t offset, std::uint16_t span, ViewerWindow& window) = 0;

  // Reads up to into.size() bytes from offset into caller memory; the count
  // read (fewer only where the file ends), or -1 when the file could not be
  // read.
  virtual std::int64_t Read(std::uint64_t offset, std::span<std::uint8_t> into) = 0;

  // Asked between pieces once a scan has left the first window (at most
  // ReadSize bytes apart, a megabyte by default): true stops it, as Esc does.
  virtual bool StopRequested() = 0;

  // The largest piece; pieces smaller than 40 bytes are taken as 40.
  virtual std::size_t ReadSize() const { return kDefaultReadSize; }
};

}  // namespace vorn

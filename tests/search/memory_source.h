// A ByteSource over a file held in memory, with a window that refills the
// way the viewer's does, and counters of what the search asked of it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "search/byte_source.h"

namespace vorn::test {

// The file: fill everywhere, with patches of given bytes laid over it, so
// that files up to 4 GiB - 1 cost no memory.
struct FileImage {
  struct Patch {
    std::uint64_t offset = 0;
    std::vector<std::uint8_t> bytes;
  };
  std::uint64_t length = 0;
  std::uint8_t fill = 0;
  std::vector<Patch> patches;

  static FileImage Of(std::vector<std::uint8_t> bytes) {
    FileImage image;
    image.length = bytes.size();
    image.patches.push_back({0, std::move(bytes)});
    return image;
  }
  void Put(std::uint64_t offset, std::vector<std::uint8_t> bytes) { patches.push_back({offset, std::move(bytes)}); }
  void Read(std::uint64_t offset, std::uint8_t* into, std::size_t count) const {
    std::memset(into, fill, count);
    for (const Patch& patch : patches) {
      const std::uint64_t from = std::max(offset, patch.offset);
      const std::uint64_t to = std::min(offset + count, patch.offset + patch.bytes.size());
      if (from < to) std::memcpy(into + (from - offset), &patch.bytes[from - patch.offset], to - from);
    }
  }
  std::uint8_t At(std::uint64_t offset) const {
    std::uint8_t byte = 0;
    Read(offset, &byte, 1);
    return byte;
  }
};

// The viewer's window rule: the span before the offset and the span after
// the frame must be in it, else it is filled half a window before the
// offset, and near the end so that it ends with the file.
struct WindowModel {
  std::uint64_t top = 0;
  std::uint64_t bottom = 0;
  std::uint64_t frame = 0;
  std::uint64_t capacity = 49152;

  void Fill(std::uint64_t new_top, std::uint64_t length) {
    top = new_top;
    bottom = std::min(top + capacity, length);
  }
  void EnsureRange(std::uint64_t offset, std::uint64_t span, std::uint64_t length) {
    if (length <= capacity) {
      Fill(0, length);
      return;
    }
    const std::uint64_t before = std::min(offset, span);
    const std::uint64_t after = frame <= length ? std::min(length - frame, span) : span;
    if (top + before <= offset && offset + after <= bottom) return;
    const std::uint64_t half = capacity / 2;
    std::uint64_t new_top = offset > half ? offset - half : 0;
    if (new_top + capacity > length) new_top = length - capacity;
    Fill(new_top, length);
  }
};

class MemorySource : public ByteSource {
 public:
  MemorySource(FileImage image, std::uint64_t capacity = 49152) : image_(std::move(image)) {
    window.capacity = capacity;
    window.Fill(0, image_.length);
  }

  std::uint32_t Length() override { return static_cast<std::uint32_t>(image_.length); }
  bool EnsureRange(std::uint32_t offset, std::uint16_t span, ViewerWindow& out) override {
    ++ensure_calls;
    if (fail_reads) return false;
    window.EnsureRange(offset, span, image_.length);
    out = {static_cast<std::uint32_t>(window.top), static_cast<std::uint32_t>(window.bottom),
           static_cast<std::uint32_t>(window.capacity), nullptr};
    if (window_in_memory) {
      held_.resize(window.bottom - window.top);
      image_.Read(window.top, held_.data(), held_.size());
      out.bytes = held_.data();
    }
    return true;
  }
  std::int64_t Read(std::uint64_t offset, std::span<std::uint8_t> into) override {
    ++reads;
    if (fail_reads) return -1;
    if (offset >= image_.length) return 0;
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), image_.length - offset));
    image_.Read(offset, into.data(), count);
    bytes_read += count;
    return static_cast<std::int64_t>(count);
  }
  bool StopRequested() override {
    ++polls;
    return stop_after_polls >= 0 && polls > stop_after_polls;
  }
  std::size_t ReadSize() const override { return read_size; }

  const FileImage& image() const { return image_; }

  WindowModel window;
  std::size_t read_size = kDefaultReadSize;
  int stop_after_polls = -1;     // -1: never; n: the (n+1)th poll says stop
  bool window_in_memory = true;  // the window's bytes are given to the scan
  bool fail_reads = false;
  int ensure_calls = 0;
  int reads = 0;
  int polls = 0;
  std::uint64_t bytes_read = 0;

 private:
  FileImage image_;
  std::vector<std::uint8_t> held_;  // the window's bytes
};

}  // namespace vorn::test

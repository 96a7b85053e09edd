#include "batch/dump_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "term/cp437.h"

namespace vorn {
namespace {

constexpr bool IsPlainAscii(char c) {
  const auto byte = static_cast<std::uint8_t>(c);
  return byte >= 0x20 && byte < 0x7F;
}

// Replaces the characters in place by their UTF-8 glyphs from the first one
// that is not printable ASCII on, working from the back so that no character
// is overwritten before it is read.
[[gnu::noinline]] std::size_t ToGlyphs(char* line, std::size_t length) {
  const std::size_t first = FirstNotPlain({line, length});
  std::size_t glyphs = first;
  for (std::size_t i = first; i < length; ++i) glyphs += GlyphUtf8(static_cast<std::uint8_t>(line[i])).size();
  for (std::size_t i = length, end = glyphs; i-- > first;) {
    const std::string_view glyph = GlyphUtf8(static_cast<std::uint8_t>(line[i]));
    end -= glyph.size();
    std::memcpy(line + end, glyph.data(), glyph.size());
  }
  return glyphs;
}

}  // namespace

// Tested eight bytes at a time, without a branch per byte. A byte is not
// plain when its top bit is set, when it is below 0x20 or when it is 0x7F.
std::size_t FirstNotPlain(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101, kHigh = 0x8080808080808080;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, text.data() + i, sizeof w);
    const std::uint64_t below_blank = (w - 0x20 * kOnes) & ~w & kHigh;
    const std::uint64_t del = w ^ (0x7F * kOnes);
    const std::uint64_t is_del = (del - kOnes) & ~del & kHigh;
    if ((w & kHigh) | below_blank | is_del) break;
  }
  while (i < text.size() && IsPlainAscii(text[i])) ++i;
  return i;
}

char* FinishLine(char* line, std::size_t length, bool plain) {
  if (!plain) [[unlikely]]
    length = ToGlyphs(line, length);
  line[length] = '\n';
  return line + length + 1;
}

DumpOutput::DumpOutput(int handle) : handle_(handle), buffer_(new (std::nothrow) char[kChunk + kDumpLineRoom]) {
  failed_ = buffer_ == nullptr;
}

void DumpOutput::Write(std::string_view text) {
  if (used_ + text.size() <= kChunk) {
    if (!failed_) std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size();
    return;
  }
  Flush();
  WriteAll(text.data(), text.size());
}

bool DumpOutput::Flush() {
  if (buffer_ != nullptr) WriteAll(buffer_.get(), used_);
  used_ = 0;
  return !failed_;
}

void DumpOutput::WriteAll(const char* from, std::size_t count) {
  for (std::size_t done = 0; !failed_ && done < count;) {
    const ssize_t n = ::write(handle_, from + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) failed_ = true;
    done += n > 0 ? static_cast<std::size_t>(n) : 0;
  }
}

}  // namespace vorn

#include "base/printable.h"
#include "shell/dump.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "console/exit.h"
#include "disasm/code_line.h"
#include "files/file_buffer.h"
#include "files/file_open.h"
#include "term/cp437.h"
#include "views/hex_page.h"

namespace vorn {
namespace {

constexpr bool IsPlainAscii(char c) {
  const auto byte = static_cast<std::uint8_t>(c);
  return byte >= 0x20 && byte < 0x7F;
}

// Where the first byte that is not printable ASCII is, or text.size():
// tested eight bytes at a time, without a branch per byte. A byte is not when
// its top bit is set, when it is below 0x20 or when it is 0x7F.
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

bool AllPlainAscii(std::string_view text) { return FirstNotPlain(text) == text.size(); }

// Standard output in large pieces: lines collect in a buffer taken once and
// go out with write(2). The first write that fails ends the output: nothing
// more is written, and the dump stops at its next line.
class Output {
 public:
  // Room for one line however it is made: a code line copied in 16-byte
  // pieces, or a line of 132 glyphs of up to 3 bytes each, and its newline.
  static constexpr std::size_t kLineRoom = 3 * disasm::kLineLength + 8;
  static_assert(kLineRoom >= disasm::kDumpTextRoom + 1);

  Output() : buffer_(new (std::nothrow) char[kChunk + kLineRoom]) { failed_ = buffer_ == nullptr; }

  bool failed() const { return failed_; }

  // Where the next line goes; there are kLineRoom bytes.
  char* LineSpace() { return buffer_.get() + used_; }

  // Ends the line of length bytes at line (the last LineSpace()), code page
  // 437 characters that are written as the screen would show them, and
  // returns where the next line goes. A line of printable ASCII, the usual
  // case, stays as it is. The caller keeps the returned place rather than
  // asking for it again: the characters just written might, for all the
  // compiler knows, have changed what LineSpace() reads, and reading it again
  // would wait for them.
  char* EndLine(char* line, std::size_t length, bool plain) {
    if (!plain) [[unlikely]] length = ToGlyphs(line, length);
    line[length] = '\n';
    char* next = line + length + 1;
    used_ = static_cast<std::size_t>(next - buffer_.get());
    if (used_ >= kChunk) [[unlikely]] {
      Flush();
      return buffer_.get();
    }
    return next;
  }

  // Writes what is buffered; false once any write has failed.
  bool Flush() {
    for (std::size_t done = 0; !failed_ && done < used_;) {
      const ssize_t n = ::write(STDOUT_FILENO, buffer_.get() + done, used_ - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) failed_ = true;
      done += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    used_ = 0;
    return !failed_;
  }

 private:
  static constexpr std::size_t kChunk = 1 << 16;

  // Replaces the characters in place by their UTF-8 glyphs from the first
  // one that is not printable ASCII on, working from the back so that no
  // character is overwritten before it is read.
  [[gnu::noinline]] static std::size_t ToGlyphs(char* line, std::size_t length) {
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

  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

int Fail(const std::string& name, FileStatus status) {
  std::fprintf(stderr, "vorn: %s: %s\n", PrintableText(name).c_str(), std::string(StatusMessage(status)).c_str());
  return kExitFailure;
}

// What a dump covers and how it ended.
struct DumpRange {
  std::uint64_t from;
  std::uint64_t end;     // cut to the file's length when the file shrinks
  bool shrunk = false;   // the file got shorter than the dump said it would go
};

// The file window of a dump, which keeps the bytes of [offset, offset + 16)
// available, as a view would to draw from there. A refill measures the file
// again: when it has become shorter than the dump's end, the dump ends at its
// new end and reports the loss.
class DumpWindow {
 public:
  DumpWindow(FileBuffer& buffer, int handle, DumpRange& range) : buffer_(buffer), handle_(handle), range_(range) {}

  FileStatus Reach(std::uint32_t offset) {
    if (offset >= buffer_.top && offset < ready_until_) return FileStatus::kOk;
    const FileStatus status = EnsureRange(buffer_, handle_, offset, 16, offset);
    if (status != FileStatus::kOk) return status;
    if (buffer_.length < range_.end) {
      range_.end = buffer_.length;
      range_.shrunk = true;
    }
    // Every offset below this needs no refill: its 16 bytes lie in the
    // window and, where they are in the file, were read.
    std::uint64_t until = std::uint64_t{buffer_.top} + kBufferSize - 15;
    if (buffer_.bottom < buffer_.length) until = std::min<std::uint64_t>(until, std::max(buffer_.bottom, 15u) - 15);
    ready_until_ = until;
    return FileStatus::kOk;
  }

  FileBuffer& buffer() { return buffer_; }

 private:
  FileBuffer& buffer_;
  int handle_;
  DumpRange& range_;
  std::uint64_t ready_until_ = 0;
};

FileStatus DumpHex(DumpWindow& window, DumpRange& range, Output& out) {
  const Block no_block;
  LineImage image;
  FileBuffer& buffer = window.buffer();
  for (std::uint64_t o = range.from; o < range.end && !out.failed(); o += 16) {
    if (FileStatus s = window.Reach(static_cast<std::uint32_t>(o)); s != FileStatus::kOk) return s;
    if (o >= range.end) break;
    const HexPageSource source{buffer, no_block, 0, kDefaultColors, false, range.end};
    BuildHexLine(source, static_cast<std::uint32_t>(o), image);
    std::size_t length = image.chars.size() - 2;
    while (length > 0 && (image.chars[length + 1] == ' ' || image.chars[length + 1] == 0)) --length;
    char* line = out.LineSpace();
    std::memcpy(line, image.chars.data() + 2, length);
    // The test has no branch per byte, so it runs over the whole line quickly.
    out.EndLine(line, length, AllPlainAscii({line, length}));
  }
  return FileStatus::kOk;
}

FileStatus DumpCode(DumpWindow& window, std::uint16_t size, DumpRange& range, Output& out) {
  disasm::DecoderState state;
  disasm::SelectDefaultSize(state, size);
  disasm::InstructionLine line;
  FileBuffer& buffer = window.buffer();
  char* text = out.LineSpace();
  for (std::uint64_t o = range.from; o < range.end && !out.failed();) {
    const auto offset = static_cast<std::uint32_t>(o);
    if (FileStatus s = window.Reach(offset); s != FileStatus::kOk) return s;
    if (o >= range.end) break;
    const disasm::DecodeSource source{BytePointer(buffer, offset), offset, buffer.length, 0};
    const std::uint16_t length = disasm::DecodeForDump(state, line, source);
    disasm::WriteDumpStart(source, length, text);
    // Only the characters of comments can be other than printable ASCII, and
    // the decoder writes no control characters.
    const disasm::DumpTextSize written = disasm::WriteDumpEnd(line, text);
    text = out.EndLine(text, written.length, written.below_7f);
    o += length;
  }
  return FileStatus::kOk;
}

}  // namespace

int RunDump(const CommandLine& command_line) {
  const std::string& name = command_line.files.front();
  CurrentFile file;
  file.name = name;
  FileBuffer buffer;
  if (!AllocateStorage(buffer)) return Fail(name, FileStatus::kReadError);
  if (FileStatus s = OpenReadOnly(file); s != FileStatus::kOk) return Fail(name, s);
  FileStatus status = FillBuffer(buffer, file.handle);
  const std::uint64_t from = command_line.dump_from;
  DumpRange range{from, std::min<std::uint64_t>(buffer.length, from + command_line.dump_length)};
  Output out;
  DumpWindow window(buffer, file.handle, range);
  if (status == FileStatus::kOk && !out.failed()) {
    switch (command_line.dump) {
      case DumpKind::kHex: status = DumpHex(window, range, out); break;
      case DumpKind::kCode16: status = DumpCode(window, 16, range, out); break;
      case DumpKind::kCode32: status = DumpCode(window, 32, range, out); break;
      case DumpKind::kNone: break;
    }
  }
  // A file that shrank after the last refill is caught here.
  std::uint32_t length = 0;
  if (status == FileStatus::kOk && QueryLength(file.handle, length) == FileStatus::kOk && length < range.end) {
    range.shrunk = true;
  }
  Block block;
  CloseFile(file, block);
  if (!out.Flush()) {
    std::fputs("vorn: error writing the output\n", stderr);
    return kExitFailure;
  }
  if (status == FileStatus::kOk && range.shrunk) status = FileStatus::kReadError;
  if (status != FileStatus::kOk) return Fail(name, status);
  return kExitOk;
}

}  // namespace vorn

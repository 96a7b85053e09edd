// Standard output of the batch dump: lines made in place, code page 437
// characters turned into the glyphs the screen shows, written in large
// pieces.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "disasm/code_line.h"

namespace vorn {

// Room for one line however it is made: a code line copied in 16-byte
// pieces, or a line of 132 glyphs of up to 3 bytes each, and its newline.
inline constexpr std::size_t kDumpLineRoom = 3 * disasm::kLineLength + 8;
static_assert(kDumpLineRoom >= disasm::kDumpTextRoom + 1);

// Where the first byte that is not printable ASCII is, or text.size().
std::size_t FirstNotPlain(std::string_view text);
inline bool AllPlainAscii(std::string_view text) { return FirstNotPlain(text) == text.size(); }

// Ends the line of length bytes at line (which has kDumpLineRoom bytes of
// room): code page 437 characters become the UTF-8 glyphs the screen shows,
// unless the caller knows the line is plain printable ASCII, the usual case,
// and a newline follows. Returns where the next line goes.
char* FinishLine(char* line, std::size_t length, bool plain);

// Lines collect in a buffer taken once and go out with write(2). The first
// write that fails ends the output: nothing more is written, and the dump
// stops at its next line.
class DumpOutput {
 public:
  explicit DumpOutput(int handle);

  bool failed() const { return failed_; }

  // Where the next line goes; there are kDumpLineRoom bytes.
  char* LineSpace() { return buffer_.get() + used_; }

  // Ends the line of length bytes at line (the last LineSpace()), as
  // FinishLine does, and returns where the next line goes. The caller keeps
  // the returned place rather than asking for it again: the characters just
  // written might, for all the compiler knows, have changed what LineSpace()
  // reads, and reading it again would wait for them.
  char* EndLine(char* line, std::size_t length, bool plain) {
    char* next = FinishLine(line, length, plain);
    used_ = static_cast<std::size_t>(next - buffer_.get());
    if (used_ >= kChunk) [[unlikely]] {
      Flush();
      return buffer_.get();
    }
    return next;
  }

  // Writes what is buffered and then text, which is finished lines.
  void Write(std::string_view text);

  // Writes what is buffered; false once any write has failed.
  bool Flush();

 private:
  static constexpr std::size_t kChunk = 1 << 16;

  void WriteAll(const char* from, std::size_t count);

  int handle_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace vorn

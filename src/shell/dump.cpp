#include "base/printable.h"
#include "shell/dump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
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

// Whether every byte is printable ASCII, tested eight bytes at a time: a
// byte is not when its top bit is set, when it is below 0x20 or when it is 0x7F.
bool AllPlainAscii(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101, kHigh = 0x8080808080808080;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, text.data() + i, sizeof w);
    const std::uint64_t below_blank = (w - 0x20 * kOnes) & ~w & kHigh;
    const std::uint64_t del = w ^ (0x7F * kOnes);
    const std::uint64_t is_del = (del - kOnes) & ~del & kHigh;
    if ((w & kHigh) | below_blank | is_del) return false;
  }
  for (; i < text.size(); ++i) {
    if (!IsPlainAscii(text[i])) return false;
  }
  return true;
}

// Collects output lines and writes them in large pieces; remembers a failed write.
class Output {
 public:
  ~Output() { Flush(); }
  // A line of code page 437 characters, shown as the screen would show them.
  void Line(std::string_view chars) {
    while (!chars.empty() && (chars.back() == ' ' || chars.back() == '\0')) chars.remove_suffix(1);
    // A line of printable ASCII, the usual case, goes out in one piece; the
    // test has no branch, so it runs over the whole line quickly.
    if (AllPlainAscii(chars)) {
      text_.append(chars);
    } else {
      for (char c : chars) text_.append(GlyphUtf8(static_cast<std::uint8_t>(c)));
    }
    text_.push_back('\n');
    if (text_.size() >= kChunk) Flush();
  }
  bool Flush() {
    if (!text_.empty() && std::fwrite(text_.data(), 1, text_.size(), stdout) != text_.size()) failed_ = true;
    text_.clear();
    if (std::fflush(stdout) != 0) failed_ = true;
    return !failed_;
  }

 private:
  static constexpr size_t kChunk = 1 << 16;
  std::string text_;
  bool failed_ = false;
};

int Fail(const std::string& name, FileStatus status) {
  std::fprintf(stderr, "vorn: %s: %s\n", PrintableText(name).c_str(), std::string(StatusMessage(status)).c_str());
  return kExitFailure;
}

// The window around offset, as a view would make it available to draw from there.
FileStatus Reach(FileBuffer& buffer, int handle, std::uint32_t offset) {
  return EnsureRange(buffer, handle, offset, 16, offset);
}

FileStatus DumpHex(FileBuffer& buffer, int handle, std::uint64_t from, std::uint64_t end, Output& out) {
  const Block no_block;
  const HexPageSource source{buffer, no_block, 0, kDefaultColors, false, end};
  LineImage image;
  for (std::uint64_t o = from; o < end; o += 16) {
    if (FileStatus s = Reach(buffer, handle, static_cast<std::uint32_t>(o)); s != FileStatus::kOk) return s;
    BuildHexLine(source, static_cast<std::uint32_t>(o), image);
    out.Line(std::string_view(reinterpret_cast<const char*>(image.chars.data()), image.chars.size()).substr(2));
  }
  return FileStatus::kOk;
}

FileStatus DumpCode(FileBuffer& buffer, int handle, std::uint16_t size, std::uint64_t from, std::uint64_t end,
                    Output& out) {
  disasm::DecoderState state;
  disasm::SelectDefaultSize(state, size);
  disasm::InstructionLine line;
  for (std::uint64_t o = from; o < end;) {
    const auto offset = static_cast<std::uint32_t>(o);
    if (FileStatus s = Reach(buffer, handle, offset); s != FileStatus::kOk) return s;
    const disasm::DecodeSource source{BytePointer(buffer, offset), offset, buffer.length, 0};
    o += disasm::BuildCodeLine(state, line, source, nullptr);
    out.Line(disasm::DumpText(line).View());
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
  const std::uint64_t end = std::min<std::uint64_t>(buffer.length, from + command_line.dump_length);
  Output out;
  if (status == FileStatus::kOk) {
    switch (command_line.dump) {
      case DumpKind::kHex: status = DumpHex(buffer, file.handle, from, end, out); break;
      case DumpKind::kCode16: status = DumpCode(buffer, file.handle, 16, from, end, out); break;
      case DumpKind::kCode32: status = DumpCode(buffer, file.handle, 32, from, end, out); break;
      case DumpKind::kNone: break;
    }
  }
  Block block;
  CloseFile(file, block);
  if (status != FileStatus::kOk) return Fail(name, status);
  if (!out.Flush()) {
    std::fputs("vorn: error writing the output\n", stderr);
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace vorn

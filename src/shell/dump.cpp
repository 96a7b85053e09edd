#include "shell/dump.h"

#include <algorithm>
#include <cstdio>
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

// Collects output lines and writes them in large pieces; remembers a failed write.
class Output {
 public:
  ~Output() { Flush(); }
  // A line of code page 437 characters, shown as the screen would show them.
  void Line(std::string_view chars) {
    while (!chars.empty() && (chars.back() == ' ' || chars.back() == '\0')) chars.remove_suffix(1);
    for (char c : chars) {
      const auto byte = static_cast<std::uint8_t>(c);
      if (byte >= 0x20 && byte < 0x7F) {
        text_.push_back(c);
      } else {
        text_.append(GlyphUtf8(byte));
      }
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

// A name as it may go to a terminal: control characters become "?".
std::string PrintableName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return out;
}

int Fail(const std::string& name, FileStatus status) {
  std::fprintf(stderr, "vorn: %s: %s\n", PrintableName(name).c_str(), std::string(StatusMessage(status)).c_str());
  return kExitFailure;
}

// The window around offset, as a view would make it available to draw from there.
FileStatus Reach(FileBuffer& buffer, int handle, std::uint32_t offset) {
  buffer.frame = offset;
  return EnsureRange(buffer, handle, offset, 16);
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

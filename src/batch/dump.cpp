#include "base/printable.h"
#include "batch/dump.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/exit.h"
#include "files/file_buffer.h"
#include "files/file_open.h"
#include "batch/code_dump.h"
#include "batch/dump_output.h"
#include "batch/dump_window.h"
#include "views/hex_page.h"

namespace vorn {
namespace {

int Fail(const std::string& name, FileStatus status) {
  std::fprintf(stderr, "vorn: %s: %s\n", PrintableText(name).c_str(), std::string(StatusMessage(status)).c_str());
  return kExitFailure;
}

FileStatus DumpHex(DumpWindow& window, DumpRange& range, DumpOutput& out) {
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

}  // namespace

int RunDump(const DumpRequest& request) {
  const std::string& name = request.file;
  CurrentFile file;
  file.name = name;
  if (FileStatus s = OpenReadOnly(file); s != FileStatus::kOk) return Fail(name, s);
  std::uint32_t file_length = 0;
  FileStatus status = QueryLength(file.handle, file_length) == FileStatus::kReadError ? FileStatus::kReadError
                                                                                      : FileStatus::kOk;
  const std::uint64_t from = request.from;
  DumpRange range{from, std::min<std::uint64_t>(file_length, from + request.length)};
  const DumpKind kind = request.kind;
  const bool code = kind == DumpKind::kCode16 || kind == DumpKind::kCode32 || kind == DumpKind::kCode64;
  const std::uint16_t code_size = kind == DumpKind::kCode64 ? 64 : kind == DumpKind::kCode32 ? 32 : 16;
  // Several threads share a code dump when there is enough of it; they read
  // the file themselves, and only a dump in one pass reads it through the
  // window.
  const PiecePlan plan = PlanPieces(range.end - range.from);
  const bool in_pieces = code && plan.threads > 1;
  FileBuffer buffer;
  if (!in_pieces) {
    if (!AllocateStorage(buffer)) return Fail(name, FileStatus::kReadError);
    if (status == FileStatus::kOk) status = FillBuffer(buffer, file.handle);
    range.end = std::min<std::uint64_t>(buffer.length, from + request.length);
  }
  DumpOutput out(STDOUT_FILENO);
  DumpWindow window(buffer, file.handle, range);
  if (status == FileStatus::kOk && !out.failed() && request.kind != DumpKind::kNone) {
    if (in_pieces) {
      status = DumpCodeInPieces(file.handle, file_length, code_size, range, out, plan);
    } else if (code) {
      status = DumpCodeInOrder(window, code_size, range, out);
    } else {
      status = DumpHex(window, range, out);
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

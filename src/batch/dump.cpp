#include "batch/dump.h"
#include "base/printable.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "batch/code_dump.h"
#include "batch/dump_output.h"
#include "batch/dump_window.h"
#include "batch/hex_dump.h"
#include "batch/hex_piece.h"
#include "console/exit.h"
#include "files/file_buffer.h"
#include "files/file_open.h"

namespace vorn {
namespace {

int Fail(const std::string& name, FileStatus status) {
  std::fprintf(stderr, "vorn: %s: %s\n", PrintableText(name).c_str(), std::string(StatusMessage(status)).c_str());
  return kExitFailure;
}

}  // namespace

int RunDump(const DumpRequest& request) {
  const std::string& name = request.file;
  CurrentFile file;
  file.name = name;
  if (FileStatus s = OpenReadOnly(file); s != FileStatus::kOk) return Fail(name, s);
  std::uint32_t file_length = 0;
  FileStatus status =
      QueryLength(file.handle, file_length) == FileStatus::kReadError ? FileStatus::kReadError : FileStatus::kOk;
  const std::uint64_t from = request.from;
  DumpRange range{from, std::min<std::uint64_t>(file_length, from + request.length)};
  const DumpKind kind = request.kind;
  const bool code = kind == DumpKind::kCode16 || kind == DumpKind::kCode32 || kind == DumpKind::kCode64;
  const std::uint16_t code_size = kind == DumpKind::kCode64 ? 64 : kind == DumpKind::kCode32 ? 32 : 16;
  // Several threads share a dump when there is enough of it; they read
  // the file themselves, and only a dump in one pass reads it through the
  // window.
  const PiecePlan plan = code ? PlanPieces(range.end - range.from) : PlanHexPieces(range.end - range.from);
  const bool in_pieces = kind != DumpKind::kNone && plan.threads > 1;
  FileBuffer buffer;
  if (!in_pieces) {
    if (!AllocateStorage(buffer)) return Fail(name, FileStatus::kReadError);
    if (status == FileStatus::kOk) status = FillBuffer(buffer, file.handle);
    range.end = std::min<std::uint64_t>(buffer.length, from + request.length);
  }
  DumpOutput out(STDOUT_FILENO);
  DumpWindow window(buffer, file.handle, range);
  if (status == FileStatus::kOk && !out.failed() && request.kind != DumpKind::kNone) {
    if (in_pieces && code) {
      status = DumpCodeInPieces(file.handle, file_length, code_size, range, out, plan);
    } else if (in_pieces) {
      status = DumpHexInPieces(file.handle, file_length, range, out, plan);
    } else if (code) {
      status = DumpCodeInOrder(window, code_size, range, out);
    } else {
      status = DumpHexInOrder(window, range, out);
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

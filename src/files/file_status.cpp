// The words the user sees for each file status.
#include "files/file_status.h"

#include <cstdio>
#include <cstring>

namespace vorn {
namespace {

std::string Hex8(std::uint32_t value) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(value));
  return digits;
}

std::string TraceText(const WriteResult& result) {
  switch (result.trace) {
    case WriteTrace::kNone: return {};
    case WriteTrace::kUnchanged: return "; nothing was changed";
    case WriteTrace::kPartlyNew:
      return "; new bytes in " + Hex8(result.first) + "-" + Hex8(result.first + result.count - 1);
    case WriteTrace::kCounted: return "; " + Hex8(result.count) + "h bytes written";
  }
  return {};
}

}  // namespace

std::string_view StatusMessage(FileStatus status) {
  switch (status) {
    case FileStatus::kOk: return {};
    case FileStatus::kNotFound: return "File not found";
    case FileStatus::kCantOpen: return "Can't open file";
    case FileStatus::kTooLarge: return "File too large (limit: 4294967295 bytes)";
    case FileStatus::kCantCreate: return "Can't create file";
    case FileStatus::kReadError: return "Read error";
    case FileStatus::kReadOnlyMode: return "Read-only mode";
    case FileStatus::kCantRestore: return "Can't restore file mode or time stamp";
    case FileStatus::kWriteError: return "Write error";
    case FileStatus::kFlushError: return "Flush buffer failure";
    case FileStatus::kEndOfInput: return "End of inputfile";
    case FileStatus::kReplaced: return "File was replaced or removed by another program";
    case FileStatus::kCutShort: return "File was cut by another program";
    case FileStatus::kStopped: return "Aborted by hacker";
  }
  return "Can't open file";
}

std::string WriteMessage(const WriteResult& result, std::string_view prefix) {
  std::string message(prefix.empty() ? StatusMessage(result.status) : prefix);
  if (result.error != 0) message.append(": ").append(std::strerror(result.error));
  message += TraceText(result);
  if (message.size() > kMaxMessageLength) message.resize(kMaxMessageLength);
  return message;
}

}  // namespace vorn

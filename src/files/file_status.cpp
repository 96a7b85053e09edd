// The words the user sees for each file status.
#include "files/file_status.h"

#include <cstring>

namespace vorn {

// The views point at string literals, so they stay valid for the whole run.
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
  }
  // Reached only by a value that is none of the enumerators above, since each of those returns
  // from the switch.
  return "Can't open file";
}

std::string WriteMessage(const WriteResult& result) {
  std::string message(StatusMessage(result.status));
  if (result.error != 0) message.append(": ").append(std::strerror(result.error));
  // The cut counts bytes and drops the end of the reason: "Write error" and ": " take 13, which
  // leaves 59 for the system's text.
  if (message.size() > kMaxMessageLength) message.resize(kMaxMessageLength);
  return message;
}

}  // namespace vorn

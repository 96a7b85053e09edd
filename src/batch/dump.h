// The batch dump: a file's Hex view or Code view lines on standard output.
#pragma once

#include <cstdint>
#include <string>

namespace vorn {

enum class DumpKind : std::uint8_t { kNone, kHex, kCode16, kCode32, kCode64 };

// What to dump: the file's bytes from an offset, as many as length gives
// (FFFFFFFF: to the end of the file).
struct DumpRequest {
  std::string file;
  DumpKind kind = DumpKind::kNone;
  std::uint32_t from = 0;
  std::uint32_t length = 0xFFFFFFFF;
};

// Returns the exit code: 0, or 1 when the file can't be read or the output
// can't be written.
int RunDump(const DumpRequest& request);

}  // namespace vorn

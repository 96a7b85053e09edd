// The hex dump's lines: in one pass through the file window, or in pieces
// that several threads format at the same time.
#pragma once

#include <cstdint>

#include "batch/code_dump.h"
#include "batch/dump_output.h"
#include "batch/dump_window.h"
#include "files/file_status.h"

namespace vorn {

// The lines of range in one pass, read through window.
FileStatus DumpHexInOrder(DumpWindow& window, DumpRange& range, DumpOutput& out);

// The same lines, formatted in pieces read straight from handle, a file of
// file_length bytes, and written in order. plan comes from PlanHexPieces.
FileStatus DumpHexInPieces(int handle, std::uint32_t file_length, DumpRange& range, DumpOutput& out,
                           const PiecePlan& plan);

}  // namespace vorn

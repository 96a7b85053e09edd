// The header view of a PE file: the COFF and optional headers' fields, the
// data directories the header has, the section table in a pick list that
// jumps to a section's raw data, Entry, the DOS stub's header (F4), and the
// editor of the characteristics, the entry point and a section's
// characteristics.
#pragma once

#include "state/program_state.h"
#include "views/exe_jump.h"

namespace vorn {

class Console;

HeaderJump PeHeaderView(Console& console, ViewParts parts);

}  // namespace vorn

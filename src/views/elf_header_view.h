// The header view of an ELF file: the identification and the header's
// fields, the program headers and the section headers in pick lists that
// jump to their file offsets, Entry, and the editor of e_type, e_entry and
// a section's sh_flags.
#pragma once

#include "state/program_state.h"
#include "views/exe_jump.h"

namespace vorn {

class Console;

HeaderJump ElfHeaderView(Console& console, ViewParts parts);

}  // namespace vorn

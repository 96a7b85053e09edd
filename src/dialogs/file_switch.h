// Switching to another file of the list abandons every view and dialog: the
// switch is thrown and the shell's open-file loop catches it.
#pragma once

namespace vorn {

struct FileSwitch {
  int file_number;  // 1-based entry of the file list to open
};

}  // namespace vorn

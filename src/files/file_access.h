// The file access state the shell holds: the window, the open file and the
// list of names.
#pragma once

#include "files/current_file.h"
#include "files/file_buffer.h"
#include "files/file_list.h"

namespace vorn {

struct FileAccess {
  FileBuffer buffer;
  CurrentFile file;
  FileList list;
};

}  // namespace vorn

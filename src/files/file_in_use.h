// Whether a name the user typed for one of the program's own files (the
// save-state file, a crypt file) stands for a file the user works on.
#pragma once

#include <string>

#include "files/file_access.h"

namespace vorn {

// True when name is the examined file (device and inode, also after it was
// renamed) or any file of the files list: writing the program's own file
// there would replace the user's file.
bool NamesFileInUse(const std::string& name, const FileAccess& files);

}  // namespace vorn

// Reading a small file whole: the program's own settings and help files.
#pragma once

#include <cstddef>
#include <string>

#include "files/file_status.h"

namespace vorn {

// Reads the regular file name into bytes, at most limit bytes. kNotFound or
// kCantOpen when it can't be opened (a directory, FIFO or device is not
// read), kTooLarge when it is longer than limit (bytes then holds its first
// limit bytes), kReadError when reading fails.
FileStatus ReadWholeFile(const std::string& name, std::size_t limit, std::string& bytes);

}  // namespace vorn

#include "files/file_in_use.h"

#include <sys/stat.h>

#include "files/file_open.h"

namespace vorn {

bool NamesFileInUse(const std::string& name, const FileAccess& files) {
  struct stat named {};
  if (stat(name.c_str(), &named) != 0) return false;  // a new file
  struct stat other {};
  if (files.file.handle != kNoHandle && fstat(files.file.handle, &other) == 0 && SameFile(named, other)) return true;
  for (const std::string& listed : files.list.names) {
    if (stat(listed.c_str(), &other) == 0 && SameFile(named, other)) return true;
  }
  return false;
}

}  // namespace vorn

#include "persist/program_files.h"

#include <algorithm>

namespace vorn {
namespace {

bool EndsWithExe(std::string_view path) {
  constexpr std::string_view kExe = ".EXE";
  if (path.size() < kExe.size()) return false;
  const std::string_view tail = path.substr(path.size() - kExe.size());
  return std::equal(tail.begin(), tail.end(), kExe.begin(), [](char a, char b) {
    return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
  });
}

}  // namespace

std::string FileBesideProgram(std::string_view program_path, std::string_view extension) {
  if (program_path.empty()) return {};
  std::string name(program_path);
  if (EndsWithExe(program_path)) name.erase(name.size() - 4);
  return name + std::string(extension);
}

std::string SettingsFileName(std::string_view program_path) {
  return FileBesideProgram(program_path, kSettingsExtension);
}

std::string HelpFileName(std::string_view program_path) {
  return FileBesideProgram(program_path, kHelpExtension);
}

}  // namespace vorn

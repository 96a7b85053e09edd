// The names of the files that lie beside the program: the program's own path
// with ".INI" (settings) or ".HLP" (help). A path that ends in ".EXE", in any
// case, has that ending replaced; any other path gets the ending appended, so
// /usr/local/bin/vorn looks for /usr/local/bin/vorn.INI and vorn.HLP.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

inline constexpr std::string_view kSettingsExtension = ".INI";
inline constexpr std::string_view kHelpExtension = ".HLP";

// Empty when the program's path is unknown (empty), so that no file of the
// current directory is taken for one of the program's own.
std::string FileBesideProgram(std::string_view program_path, std::string_view extension);
std::string SettingsFileName(std::string_view program_path);
std::string HelpFileName(std::string_view program_path);

}  // namespace vorn

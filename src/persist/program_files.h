// Where the program's settings file (".INI") and help file (".HLP") are
// looked for, in order:
//   1. beside the program: the program's own path with the ending, where a
//      path that ends in ".EXE" (in any case) has that ending replaced and any
//      other path gets it appended, so /usr/local/bin/vorn looks for
//      /usr/local/bin/vorn.INI;
//   2. the user's own folder: $XDG_CONFIG_HOME/vorn/vorn.INI, or
//      $HOME/.config/vorn/vorn.INI when XDG_CONFIG_HOME is unset or empty;
//   3. the installed layout: ../share/vorn/vorn.INI from the program's folder,
//      so /usr/local/bin/vorn finds /usr/local/share/vorn/vorn.INI.
// The first of these that exists is the one read. The functions here only
// build the names; whoever reads the file asks whether it exists.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

inline constexpr std::string_view kSettingsExtension = ".INI";
inline constexpr std::string_view kHelpExtension = ".HLP";

// The name the files have in the user's folder and the installed one.
inline constexpr std::string_view kProgramFileStem = "vorn";

// What the look-up depends on, as the process found it: the program's path
// (from /proc/self/exe; empty when unknown) and the values of XDG_CONFIG_HOME
// and HOME (empty when unset). All empty: no file is looked for.
struct ProgramFileEnvironment {
  std::string program_path;
  std::string config_home;
  std::string home;
};

// Empty when the program's path is unknown (empty), so that no file of the
// current directory is taken for one of the program's own.
std::string FileBesideProgram(std::string_view program_path, std::string_view extension);
std::string SettingsFileName(std::string_view program_path);
std::string HelpFileName(std::string_view program_path);

// The candidate names for the file with that ending, in the order above.
// A folder given by a relative value (XDG_CONFIG_HOME, HOME, or a program
// path that is not absolute for the installed layout) is skipped: it would
// name a different file in every current directory. A name the list already
// holds is not repeated.
std::vector<std::string> ProgramFileCandidates(const ProgramFileEnvironment& environment, std::string_view extension);

// The first candidate for which exists() holds, or empty when none does.
std::string FindProgramFile(const ProgramFileEnvironment& environment, std::string_view extension,
                            const std::function<bool(const std::string&)>& exists);

}  // namespace vorn

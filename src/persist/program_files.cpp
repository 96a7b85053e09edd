/*
 * Builds the names under which a program file with a given ending may lie and picks the first one
 * the caller's test accepts. ProgramFileCandidates asks three sources in order of preference; a
 * source that can't be used yields an empty string or path and is left out. FindProgramFile walks
 * that list with the exists callback. Folder names are normalised as text alone, so symbolic links
 * in them aren't resolved.
 */
#include "persist/program_files.h"

#include <algorithm>
#include <filesystem>

namespace vorn {
namespace {

// Only the path's letters are raised, and only a to z, so kExe must stay in upper case and the
// result doesn't depend on the locale.
bool EndsWithExe(std::string_view path) {
  constexpr std::string_view kExe = ".EXE";
  if (path.size() < kExe.size()) return false;
  const std::string_view tail = path.substr(path.size() - kExe.size());
  return std::equal(tail.begin(), tail.end(), kExe.begin(),
                    [](char a, char b) { return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b; });
}

bool IsAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

// folder/vorn<extension>, with "." and ".." taken out and doubled slashes joined.
std::string InFolder(const std::filesystem::path& folder, std::string_view extension) {
  std::string leaf(kProgramFileStem);
  leaf += extension;
  return (folder / leaf).lexically_normal().string();
}

// $XDG_CONFIG_HOME/vorn, else $HOME/.config/vorn; empty when neither is an
// absolute path. A relative XDG_CONFIG_HOME counts as unset, as for every
// program that follows the base directory rules.
std::filesystem::path UserFolder(const ProgramFileEnvironment& environment) {
  if (IsAbsolute(environment.config_home)) return std::filesystem::path(environment.config_home) / "vorn";
  if (IsAbsolute(environment.home)) return std::filesystem::path(environment.home) / ".config" / "vorn";
  return {};
}

// <prefix>/share/vorn for a program in <prefix>/bin (or any folder of <prefix>).
std::filesystem::path InstalledFolder(std::string_view program_path) {
  if (!IsAbsolute(program_path)) return {};
  // Normalised before the two steps up, since "/usr/local/bin/./vorn" would otherwise lead to
  // /usr/local/bin instead of /usr/local.
  const std::filesystem::path program = std::filesystem::path(program_path).lexically_normal();
  return program.parent_path().parent_path() / "share" / "vorn";
}

}  // namespace

std::string FileBesideProgram(std::string_view program_path, std::string_view extension) {
  if (program_path.empty()) return {};
  std::string name(program_path);
  // The 4 is the length of ".EXE": "/opt/VORN.exe" with ".INI" gives "/opt/VORN.INI".
  if (EndsWithExe(program_path)) name.erase(name.size() - 4);
  return name + std::string(extension);
}

std::string SettingsFileName(std::string_view program_path) {
  return FileBesideProgram(program_path, kSettingsExtension);
}

std::string HelpFileName(std::string_view program_path) { return FileBesideProgram(program_path, kHelpExtension); }

std::vector<std::string> ProgramFileCandidates(const ProgramFileEnvironment& environment, std::string_view extension) {
  std::vector<std::string> candidates;
  auto add = [&](std::string name) {
    // Names are compared as exact text. A program at $HOME/.config/vorn/vorn gives the same name
    // for the first two sources, and it is then tried once.
    if (!name.empty() && std::find(candidates.begin(), candidates.end(), name) == candidates.end())
      candidates.push_back(std::move(name));
  };
  add(FileBesideProgram(environment.program_path, extension));
  if (const std::filesystem::path user = UserFolder(environment); !user.empty()) add(InFolder(user, extension));
  if (const std::filesystem::path installed = InstalledFolder(environment.program_path); !installed.empty())
    add(InFolder(installed, extension));
  return candidates;
}

std::string FindProgramFile(const ProgramFileEnvironment& environment, std::string_view extension,
                            const std::function<bool(const std::string&)>& exists) {
  // The list is a temporary that lives until the loop ends, so the chosen name can be moved out of
  // it.
  for (std::string& name : ProgramFileCandidates(environment, extension))
    if (exists(name)) return std::move(name);
  return {};
}

}  // namespace vorn

// The table of the layers (src/layers.txt) and the checks of the three places
// that must agree with it: the includes under src/, the libraries' links as
// CMake records them (layers-linked.txt in the build tree) and the README's
// layout table. Each check returns what disagrees, one line per finding.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vorn::test {

struct LayerRow {
  std::string folder;
  std::string what;
  std::string uses_text;          // as written, notes and all ("—" for none)
  std::vector<std::string> uses;  // the folder names alone
};

// The rows top layer first; a malformed row is a problem, not a row.
struct LayerTable {
  std::vector<LayerRow> rows;
  std::vector<std::string> problems;
};

using Layers = std::map<std::string, std::set<std::string>>;

LayerTable ReadLayerTable(const std::filesystem::path& file);
Layers AllowedUses(const LayerTable& table);

// A folder named twice, or using a folder that is not listed below it.
std::vector<std::string> CheckPointsDown(const LayerTable& table);

struct Violation {
  std::string file;
  int line;
  std::string text;
};

// Every include under root (a src/ tree) that its folder may not make, and
// every folder that has no row.
std::vector<Violation> CheckLayers(const std::filesystem::path& root, const Layers& allowed);
// Every use in the table that no include under root makes, and every row
// whose folder is not there.
std::vector<std::string> CheckUsesAreIncluded(const std::filesystem::path& root, const LayerTable& table);
// Every difference between the table and the links file ("folder: used ...").
std::vector<std::string> CheckLinks(const std::filesystem::path& links_file, const LayerTable& table);
// Every row of the README's "## Layout" table ("| `folder` | what | uses |")
// that differs from the table's.
std::vector<std::string> CheckReadme(const std::filesystem::path& readme, const LayerTable& table);

std::string Describe(const std::vector<Violation>& violations);
std::string Describe(const std::vector<std::string>& problems);

}  // namespace vorn::test

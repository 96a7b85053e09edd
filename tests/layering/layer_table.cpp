/*
 * Parses the layer table into rows and compares it with three other accounts of the same
 * dependencies: the quoted includes in the source tree, a list of library links and a layout table
 * in a Markdown file. ReadLayerTable comes first, as the other checks work on its rows;
 * CheckLayers takes the folder-to-uses map that AllowedUses makes of them. Findings are gathered
 * rather than thrown, so one run shows them together, and Describe joins them into text. No state
 * outlives a call.
 */
#include "layering/layer_table.h"

#include <algorithm>
#include <fstream>
#include <string_view>

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// Strips blanks and tabs only; text made of nothing else gives an empty string.
std::string Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// Returns at least one part and keeps empty ones: "a||b" gives {"a", "", "b"} and "" gives {""}.
// Callers rely on this to count cells, and must drop empty names themselves.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    // For the last part end is npos, so the count is huge and substr cuts it at the end of the
    // text.
    parts.push_back(Trim(text.substr(start, end - start)));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// "asm (its lines are parsed there), base" -> {"asm", "base"}; "—" -> {}.
std::vector<std::string> UsedFolders(std::string_view uses_text) {
  std::string bare;
  int depth = 0;
  // The depth goes up before the test and down after it, so both brackets vanish with the note
  // between them. Commas inside a note therefore never split a name: "asm (x, y), base" becomes
  // "asm , base", and Split trims the blank left over.
  for (const char c : uses_text) {
    if (c == '(') ++depth;
    if (depth == 0) bare += c;
    if (c == ')' && depth > 0) --depth;
  }
  std::vector<std::string> folders;
  if (Trim(bare) == "—") return folders;
  // An empty cell yields one empty name, which CheckPointsDown then reports; having no uses has to
  // be written as the dash.
  for (std::string& name : Split(bare, ',')) folders.push_back(std::move(name));
  return folders;
}

// The folder a quoted include names ("files/file_buffer.h" -> "files"), or
// empty for a header of the same folder written without one.
std::string IncludedFolder(std::string_view line) {
  // Shortens line itself, so each step below looks at what remains. This accepts blanks before and
  // after the "#".
  const auto skip_blanks = [&] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skip_blanks();
  if (!line.starts_with('#')) return {};
  line.remove_prefix(1);
  skip_blanks();
  if (!line.starts_with("include")) return {};
  line.remove_prefix(7);
  skip_blanks();
  if (!line.starts_with('"')) return {};
  line.remove_prefix(1);
  // Whichever comes first decides: in "layer_table.h" the closing quote precedes any slash, so
  // there is no folder, while "a/b/c.h" gives "a".
  const size_t slash = line.find_first_of("/\"");
  if (slash == std::string_view::npos || line[slash] != '/') return {};
  return std::string(line.substr(0, slash));
}

// Calls visit(file, line number, text, included folder) for every include of
// another folder made by a source under folder.
template <typename Visit>
void ForEachInclude(const fs::path& folder, Visit visit) {
  // The path must not end in a slash: filename() would then be empty and the folder's includes of
  // itself would be visited too.
  const std::string name = folder.filename().string();
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
      const std::string target = IncludedFolder(text);
      if (!target.empty() && target != name) visit(entry.path(), number, text, target);
    }
  }
}

// Looks at direct children only, since a layer is a top-level folder; deeper folders belong to the
// layer above them.
std::set<std::string> Folders(const fs::path& root) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
    if (entry.is_directory()) names.insert(entry.path().filename().string());
  }
  return names;
}

std::string Joined(const std::set<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : " ") + name;
  return out;
}

}  // namespace

LayerTable ReadLayerTable(const fs::path& file) {
  LayerTable table;
  std::ifstream in(file);
  if (!in) table.problems.push_back(file.string() + ": cannot be read");
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    // A comment needs its "#" in the first column; an indented one is parsed as a row.
    if (Trim(text).empty() || text.starts_with('#')) continue;
    const std::vector<std::string> cells = Split(text, '|');
    // Exactly two "|" are allowed, so a note can't contain one, and a line with outer bars in the
    // Markdown style is refused.
    if (cells.size() != 3 || cells[0].empty()) {
      table.problems.push_back(file.string() + ":" + std::to_string(number) + ": not \"folder | what | uses\"");
      continue;
    }
    table.rows.push_back({cells[0], cells[1], cells[2], UsedFolders(cells[2])});
  }
  return table;
}

// A folder without uses still gets an entry with an empty set, which CheckLayers tells apart from
// a folder that has no row. Two rows of one folder are merged here; CheckPointsDown reports them.
Layers AllowedUses(const LayerTable& table) {
  Layers allowed;
  for (const LayerRow& row : table.rows) allowed[row.folder].insert(row.uses.begin(), row.uses.end());
  return allowed;
}

std::vector<std::string> CheckPointsDown(const LayerTable& table) {
  std::vector<std::string> problems;
  for (size_t i = 0; i < table.rows.size(); ++i) {
    const LayerRow& row = table.rows[i];
    const auto is_row = [&](const LayerRow& other) { return other.folder == row.folder; };
    // Searches only the rows before this one, so the first of two equal rows is not reported.
    if (std::any_of(table.rows.begin(), table.rows.begin() + i, is_row)) {
      problems.push_back(row.folder + " has two rows");
    }
    for (const std::string& used : row.uses) {
      // Starting after row i makes a folder's use of itself, of a higher row or of an unknown name
      // fail alike. A table that passes can hold no cycle.
      const auto below = std::find_if(table.rows.begin() + i + 1, table.rows.end(),
                                      [&](const LayerRow& other) { return other.folder == used; });
      if (below == table.rows.end()) problems.push_back(row.folder + " uses " + used + ", which is not below it");
    }
  }
  return problems;
}

std::vector<Violation> CheckLayers(const fs::path& root, const Layers& allowed) {
  std::vector<Violation> found;
  for (const std::string& name : Folders(root)) {
    const auto rule = allowed.find(name);
    if (rule == allowed.end()) {
      found.push_back({(root / name).string(), 0, "folder " + name + " has no place in the layers"});
      continue;
    }
    ForEachInclude(root / name,
                   [&](const fs::path& file, int line, const std::string& text, const std::string& target) {
                     if (!rule->second.contains(target)) found.push_back({file.string(), line, text});
                   });
  }
  return found;
}

std::vector<std::string> CheckUsesAreIncluded(const fs::path& root, const LayerTable& table) {
  std::vector<std::string> problems;
  const std::set<std::string> folders = Folders(root);
  for (const LayerRow& row : table.rows) {
    if (!folders.contains(row.folder)) {
      problems.push_back(row.folder + " has a row but no folder under " + root.string());
      // Without this, the directory iterator in ForEachInclude would throw on the missing folder.
      continue;
    }
    std::set<std::string> included;
    ForEachInclude(root / row.folder, [&](const fs::path&, int, const std::string&, const std::string& target) {
      included.insert(target);
    });
    for (const std::string& used : row.uses) {
      if (!included.contains(used))
        problems.push_back(row.folder + " uses " + used + ", but no file of it includes " + used + "/");
    }
  }
  return problems;
}

std::vector<std::string> CheckLinks(const fs::path& links_file, const LayerTable& table) {
  std::vector<std::string> problems;
  std::map<std::string, std::set<std::string>> linked;
  std::ifstream in(links_file);
  if (!in) problems.push_back(links_file.string() + ": cannot be read");
  std::string text;
  while (std::getline(in, text)) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) continue;
    // Creates the entry even when nothing follows the colon, so "base:" counts as a library with
    // no links rather than as no library.
    std::set<std::string>& uses = linked[Trim(text.substr(0, colon))];
    for (const std::string& name : Split(Trim(text.substr(colon + 1)), ' ')) {
      // Runs of blanks, or nothing after the colon, make Split return empty names.
      if (!name.empty()) uses.insert(name);
    }
  }
  const Layers allowed = AllowedUses(table);
  for (const auto& [folder, uses] : allowed) {
    const auto links = linked.find(folder);
    if (links == linked.end()) {
      problems.push_back("vorn_" + folder + " is not a library");
    } else if (links->second != uses) {
      problems.push_back("vorn_" + folder + " links {" + Joined(links->second) + "}, the table gives {" + Joined(uses) +
                         "}");
    }
  }
  for (const auto& [folder, uses] : linked) {
    if (!allowed.contains(folder)) problems.push_back("vorn_" + folder + " has no row");
  }
  return problems;
}

std::vector<std::string> CheckReadme(const fs::path& readme, const LayerTable& table) {
  std::vector<std::string> shown;
  std::ifstream in(readme);
  std::string text;
  bool in_layout = false;
  while (std::getline(in, text)) {
    // Any other "## " heading ends the section; a "### " one does not, as its third character is
    // no blank.
    if (text.starts_with("## ")) in_layout = text == "## Layout";
    if (in_layout && text.starts_with("| `")) shown.push_back(text);
  }
  std::vector<std::string> problems;
  // Going to the longer list reports missing and surplus rows, the absent side shown as "". Rows
  // are compared by position, so one inserted row makes the later ones differ too.
  const size_t count = std::max(shown.size(), table.rows.size());
  for (size_t i = 0; i < count; ++i) {
    std::string expected;
    if (i < table.rows.size()) {
      const LayerRow& row = table.rows[i];
      // Uses the text as written, so notes must match as well, with one blank on each side of a
      // cell.
      expected = "| `" + row.folder + "` | " + row.what + " | " + row.uses_text + " |";
    }
    const std::string actual = i < shown.size() ? shown[i] : std::string();
    if (actual != expected) {
      problems.push_back("README layout row " + std::to_string(i + 1) + ": \"" + actual + "\", the table gives \"" +
                         expected + "\"");
    }
  }
  return problems;
}

// One "file:line: text" line per finding, and an empty string when there are none.
std::string Describe(const std::vector<Violation>& violations) {
  std::string out;
  for (const Violation& v : violations) out += v.file + ":" + std::to_string(v.line) + ": " + v.text + "\n";
  return out;
}

std::string Describe(const std::vector<std::string>& problems) {
  std::string out;
  for (const std::string& problem : problems) out += problem + "\n";
  return out;
}

}  // namespace vorn::test

// The layers point one way. Every folder under src/ may include headers of
// its own folder and of the folders this table allows, read from the
// `#include "folder/..."` lines of its files. A folder missing from the table
// fails the test, so a new folder is placed in the layers when it is added.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

using Layers = std::map<std::string, std::set<std::string>>;

// Top to bottom: shell; the batch commands; views; the commands (flows);
// dialogs (windows); the program state; the data and
// pure cores (a pure core only on cores listed after it in this order:
// persist on search, disasm, asm, crypt and exehdr; crypt on asm and disasm;
// asm on disasm; persist also takes the console's plain colour table);
// console; term; base, which every layer may use.
const Layers kAllowed = {
    {"base", {}},
    {"term", {"base"}},
    {"console", {"term", "base"}},
    {"files", {"base"}},
    {"search", {"base"}},
    {"disasm", {"base"}},
    {"exehdr", {"base"}},
    {"asm", {"disasm", "base"}},
    {"crypt", {"asm", "disasm", "base"}},
    {"persist", {"search", "disasm", "asm", "crypt", "exehdr", "console", "base"}},
    {"state", {"files", "search", "disasm", "asm", "crypt", "exehdr", "persist", "console", "term", "base"}},
    {"dialogs",
     {"state", "files", "search", "disasm", "asm", "crypt", "exehdr", "persist", "console", "term", "base"}},
    {"commands",
     {"dialogs", "state", "files", "search", "disasm", "asm", "crypt", "exehdr", "persist", "console", "term",
      "base"}},
    {"views",
     {"commands", "dialogs", "state", "files", "search", "disasm", "asm", "crypt", "exehdr", "persist", "console",
      "term", "base"}},
    {"batch",
     {"views", "commands", "dialogs", "state", "files", "search", "disasm", "asm", "crypt", "exehdr", "persist",
      "console", "term", "base"}},
    {"shell",
     {"batch", "views", "commands", "dialogs", "state", "files", "search", "disasm", "asm", "crypt", "exehdr",
      "persist", "console", "term", "base"}},
};

struct Violation {
  std::string file;
  int line;
  std::string text;
};

// The folder a quoted include names ("files/file_buffer.h" -> "files"), or
// empty for a header of the same folder written without one.
std::string IncludedFolder(std::string_view line) {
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
  const size_t slash = line.find_first_of("/\"");
  if (slash == std::string_view::npos || line[slash] != '/') return {};
  return std::string(line.substr(0, slash));
}

// Every include under root (a src/ tree) that its folder may not make.
std::vector<Violation> CheckLayers(const fs::path& root, const Layers& allowed) {
  std::vector<Violation> found;
  for (const fs::directory_entry& folder : fs::directory_iterator(root)) {
    if (!folder.is_directory()) continue;
    const std::string name = folder.path().filename().string();
    const auto rule = allowed.find(name);
    if (rule == allowed.end()) {
      found.push_back({folder.path().string(), 0, "folder " + name + " has no place in the layers"});
      continue;
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.path())) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::ifstream in(entry.path());
      std::string text;
      for (int number = 1; std::getline(in, text); ++number) {
        const std::string target = IncludedFolder(text);
        if (target.empty() || target == name || rule->second.contains(target)) continue;
        found.push_back({entry.path().string(), number, text});
      }
    }
  }
  return found;
}

std::string Describe(const std::vector<Violation>& violations) {
  std::string out;
  for (const Violation& v : violations) out += v.file + ":" + std::to_string(v.line) + ": " + v.text + "\n";
  return out;
}

TEST(Layers, EveryIncludeUnderSrcPointsDown) {
  const std::vector<Violation> violations = CheckLayers(fs::path(VORN_SOURCE_DIR) / "src", kAllowed);
  EXPECT_TRUE(violations.empty()) << Describe(violations);
}

// The table itself points one way: no folder may reach itself again.
TEST(Layers, TheTableHasNoCycle) {
  for (const auto& [start, _] : kAllowed) {
    std::set<std::string> seen;
    std::vector<std::string> stack(kAllowed.at(start).begin(), kAllowed.at(start).end());
    while (!stack.empty()) {
      const std::string folder = stack.back();
      stack.pop_back();
      ASSERT_NE(folder, start) << start << " can reach itself";
      ASSERT_TRUE(kAllowed.contains(folder)) << folder;
      if (seen.insert(folder).second) stack.insert(stack.end(), kAllowed.at(folder).begin(), kAllowed.at(folder).end());
    }
  }
}

// A tree with one include that climbs, one sideways between cores, and an
// unknown folder: each is reported with its place; the allowed ones are not.
TEST(Layers, AWrongIncludeIsFound) {
  test::TempDir dir;
  fs::create_directories(dir.Path("src/files"));
  fs::create_directories(dir.Path("src/views"));
  fs::create_directories(dir.Path("src/gadgets"));
  std::ofstream(dir.Path("src/files/a.h")) << "#pragma once\n#include \"base/offset.h\"\n#include \"console/console.h\"\n";
  std::ofstream(dir.Path("src/files/b.cpp")) << "#include \"files/a.h\"\n  #  include \"search/search_state.h\"\n";
  std::ofstream(dir.Path("src/views/c.cpp")) << "#include \"dialogs/file_dialogs.h\"\n#include <vector>\n";
  const std::vector<Violation> violations = CheckLayers(dir.Path("src"), kAllowed);
  ASSERT_EQ(violations.size(), 3u) << Describe(violations);
  std::set<std::string> where;
  for (const Violation& v : violations) where.insert(fs::path(v.file).filename().string() + ":" + std::to_string(v.line));
  EXPECT_EQ(where, (std::set<std::string>{"a.h:3", "b.cpp:2", "gadgets:0"}));
}

}  // namespace
}  // namespace vorn

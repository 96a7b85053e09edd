// The layers point one way, and src/layers.txt is their one table. Every
// folder under src/ may include headers of its own folder and of the folders
// its row names, read from the `#include "folder/..."` lines of its files;
// every folder a row names is one its files include, each further down the
// table; the libraries link what the rows name; and the README's layout table
// shows the same rows. A folder missing from the table fails the test, so a
// new folder is placed in the layers when it is added.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "layering/layer_table.h"
#include "support/temp_dir.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = VORN_SOURCE_DIR;

const LayerTable& Table() {
  static const LayerTable table = ReadLayerTable(kSource / "src/layers.txt");
  return table;
}

TEST(Layers, TheTableIsReadAndPointsDown) {
  EXPECT_TRUE(Table().problems.empty()) << Describe(Table().problems);
  EXPECT_GE(Table().rows.size(), 10u);
  const std::vector<std::string> problems = CheckPointsDown(Table());
  EXPECT_TRUE(problems.empty()) << Describe(problems);
}

TEST(Layers, EveryIncludeUnderSrcPointsDown) {
  const std::vector<Violation> violations = CheckLayers(kSource / "src", AllowedUses(Table()));
  EXPECT_TRUE(violations.empty()) << Describe(violations);
}

TEST(Layers, EveryUseOfTheTableIsAnInclude) {
  const std::vector<std::string> problems = CheckUsesAreIncluded(kSource / "src", Table());
  EXPECT_TRUE(problems.empty()) << Describe(problems);
}

TEST(Layers, TheLibrariesLinkWhatTheTableGives) {
  const std::vector<std::string> problems = CheckLinks(VORN_LAYER_LINKS, Table());
  EXPECT_TRUE(problems.empty()) << Describe(problems);
}

TEST(Layers, TheReadmeShowsTheTable) {
  const std::vector<std::string> problems = CheckReadme(kSource / "README.md", Table());
  EXPECT_TRUE(problems.empty()) << Describe(problems);
}

// The table itself points one way: no folder may reach itself again.
TEST(Layers, TheTableHasNoCycle) {
  const Layers allowed = AllowedUses(Table());
  for (const auto& [start, _] : allowed) {
    std::set<std::string> seen;
    std::vector<std::string> stack(allowed.at(start).begin(), allowed.at(start).end());
    while (!stack.empty()) {
      const std::string folder = stack.back();
      stack.pop_back();
      ASSERT_NE(folder, start) << start << " can reach itself";
      ASSERT_TRUE(allowed.contains(folder)) << folder;
      if (seen.insert(folder).second) stack.insert(stack.end(), allowed.at(folder).begin(), allowed.at(folder).end());
    }
  }
}

// A small table of four layers for the trees the tests below plant.
constexpr const char* kPlantedTable =
    "# the layers of a planted tree\n"
    "views   | the views   | dialogs (its windows), files, base\n"
    "dialogs | the windows | files, base\n"
    "files   | file access | base\n"
    "base    | helpers     | —\n";

LayerTable PlantTable(const TempDir& dir, const std::string& text = kPlantedTable) {
  std::ofstream(dir.Path("layers.txt")) << text;
  return ReadLayerTable(dir.Path("layers.txt"));
}

// A tree with one include that climbs, one sideways between cores, and an
// unknown folder: each is reported with its place; the allowed ones are not.
TEST(Layers, AWrongIncludeIsFound) {
  TempDir dir;
  const LayerTable table = PlantTable(dir);
  fs::create_directories(dir.Path("src/files"));
  fs::create_directories(dir.Path("src/views"));
  fs::create_directories(dir.Path("src/gadgets"));
  std::ofstream(dir.Path("src/files/a.h"))
      << "#pragma once\n#include \"base/offset.h\"\n#include \"console/console.h\"\n";
  std::ofstream(dir.Path("src/files/b.cpp")) << "#include \"files/a.h\"\n  #  include \"search/search_state.h\"\n";
  std::ofstream(dir.Path("src/views/c.cpp")) << "#include \"dialogs/file_dialogs.h\"\n#include <vector>\n";
  const std::vector<Violation> violations = CheckLayers(dir.Path("src"), AllowedUses(table));
  ASSERT_EQ(violations.size(), 3u) << Describe(violations);
  std::set<std::string> where;
  for (const Violation& v : violations)
    where.insert(fs::path(v.file).filename().string() + ":" + std::to_string(v.line));
  EXPECT_EQ(where, (std::set<std::string>{"a.h:3", "b.cpp:2", "gadgets:0"}));
}

// Expects exactly one problem, and that it says what is given.
void ExpectOneProblem(const std::vector<std::string>& problems, const std::string& says) {
  ASSERT_EQ(problems.size(), 1u) << Describe(problems);
  EXPECT_NE(problems[0].find(says), std::string::npos) << problems[0];
}

TEST(Layers, ATableRowThatIsWrongIsFound) {
  TempDir dir;
  const LayerTable planted = PlantTable(dir);
  EXPECT_TRUE(planted.problems.empty()) << Describe(planted.problems);
  ASSERT_EQ(planted.rows.size(), 4u);
  EXPECT_EQ(planted.rows[0].uses, (std::vector<std::string>{"dialogs", "files", "base"}));
  EXPECT_TRUE(planted.rows[3].uses.empty());
  EXPECT_TRUE(CheckPointsDown(planted).empty()) << Describe(CheckPointsDown(planted));

  ExpectOneProblem(CheckPointsDown(PlantTable(dir, "files | f | base\nviews | v | files\nbase | b | —\n")),
                   "views uses files, which is not below it");
  ExpectOneProblem(CheckPointsDown(PlantTable(dir, "files | f | base\nfiles | g | base\nbase | b | —\n")),
                   "files has two rows");
  ExpectOneProblem(PlantTable(dir, "files | file access, base\nbase | b | —\n").problems, "layers.txt:1:");
}

// The planted tree includes all its table names; then views stops including
// files/, and a folder is missing.
TEST(Layers, AUseNoIncludeMakesIsFound) {
  TempDir dir;
  const LayerTable table = PlantTable(dir);
  for (const char* folder : {"views", "dialogs", "files", "base"})
    fs::create_directories(dir.Path(std::string("src/") + folder));
  std::ofstream(dir.Path("src/views/v.cpp"))
      << "#include \"dialogs/d.h\"\n#include \"files/f.h\"\n#include \"base/b.h\"\n";
  std::ofstream(dir.Path("src/dialogs/d.h")) << "#include \"files/f.h\"\n#include \"base/b.h\"\n";
  std::ofstream(dir.Path("src/files/f.h")) << "#include \"base/b.h\"\n";
  EXPECT_TRUE(CheckUsesAreIncluded(dir.Path("src"), table).empty())
      << Describe(CheckUsesAreIncluded(dir.Path("src"), table));

  std::ofstream(dir.Path("src/views/v.cpp")) << "#include \"dialogs/d.h\"\n#include \"base/b.h\"\n";
  ExpectOneProblem(CheckUsesAreIncluded(dir.Path("src"), table), "views uses files, but no file of it includes files/");
  fs::remove_all(dir.Path("src/dialogs"));
  EXPECT_EQ(CheckUsesAreIncluded(dir.Path("src"), table).size(), 2u)
      << Describe(CheckUsesAreIncluded(dir.Path("src"), table));
}

TEST(Layers, ALinkThatDiffersIsFound) {
  TempDir dir;
  const LayerTable table = PlantTable(dir);
  const fs::path links = dir.Path("layers-linked.txt");
  std::ofstream(links) << "base: \nfiles: base\ndialogs: base files\nviews: dialogs files base\n";
  EXPECT_TRUE(CheckLinks(links, table).empty()) << Describe(CheckLinks(links, table));

  std::ofstream(links) << "base: \nfiles: base\ndialogs: base files\nviews: dialogs files base console\n";
  ExpectOneProblem(CheckLinks(links, table),
                   "vorn_views links {base console dialogs files}, the table gives {base dialogs files}");
  std::ofstream(links) << "base: \nfiles: base\nviews: dialogs files base\n";
  ExpectOneProblem(CheckLinks(links, table), "vorn_dialogs is not a library");
}

TEST(Layers, AReadmeRowThatDiffersIsFound) {
  TempDir dir;
  const LayerTable table = PlantTable(dir);
  const fs::path readme = dir.Path("README.md");
  const std::string before =
      "# Tool\n\n| `key` | not a layer |\n\n## Layout\n\n| Folder | What | Uses |\n|---|---|---|\n";
  const std::string rows =
      "| `views` | the views | dialogs (its windows), files, base |\n"
      "| `dialogs` | the windows | files, base |\n"
      "| `files` | file access | base |\n";
  const std::string last = "| `base` | helpers | — |\n";
  const std::string after = "\n## Benchmarks\n\n| `bench` | not a layer |\n";
  std::ofstream(readme) << before << rows << last << after;
  EXPECT_TRUE(CheckReadme(readme, table).empty()) << Describe(CheckReadme(readme, table));

  std::ofstream(readme) << before << rows << "| `base` | helpers | files |\n" << after;
  ExpectOneProblem(CheckReadme(readme, table), "README layout row 4: \"| `base` | helpers | files |\"");
  std::ofstream(readme) << before << rows << after;
  ExpectOneProblem(CheckReadme(readme, table), "row 4: \"\", the table gives \"| `base` | helpers | — |\"");
}

}  // namespace
}  // namespace vorn::test

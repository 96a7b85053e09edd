// Tables of cases run as one test entry. Every row says where it was
// written, and a failing check names that row (file:line) in its message, so
// a table of hundreds of rows is one ctest entry yet still points at the row
// that broke.
//
//   struct Case { int line; int input; int want; };
//   constexpr Case kCases[] = {
//       {__LINE__, 1, 2},
//       {__LINE__, 3, 4},
//   };
//   TEST(Thing, FollowsTheTable) {
//     ForEachRow(__FILE__, kCases, [](const Case& c) { EXPECT_EQ(F(c.input), c.want); });
//   }
//
// Rows read from a data file carry a RowSite instead of a line (see ReadDataLines).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorn::test {

struct RowSite {
  std::string file;
  int line = 0;
};

// One line of a data file: its text and where it stands.
struct DataLine {
  RowSite site;
  std::string text;
};

// The lines of a data file that hold a case: blank lines and lines starting
// with "#" are left out. Throws when the file can't be read, so a missing
// table never passes as an empty one.
inline std::vector<DataLine> ReadDataLines(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("can't read " + path);
  std::vector<DataLine> lines;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos || text[first] == '#') continue;
    lines.push_back({{path, number}, text});
  }
  if (lines.empty()) throw std::runtime_error(path + " holds no cases");
  return lines;
}

// Runs check on every row; failures inside it name the row's file:line.
// A row gives its place either as `site` (a RowSite) or as `line` (a line
// of the file named by file, normally __FILE__).
template <class Rows, class Check>
void ForEachRow(const char* file, const Rows& rows, Check check) {
  for (const auto& row : rows) {
    if constexpr (requires { row.site.file; }) {
      const ::testing::ScopedTrace trace(row.site.file.c_str(), row.site.line, "in this row");
      check(row);
    } else {
      const ::testing::ScopedTrace trace(file, row.line, "in this row");
      check(row);
    }
  }
}

// For rows that all carry a site.
template <class Rows, class Check>
void ForEachRow(const Rows& rows, Check check) {
  ForEachRow("", rows, check);
}

}  // namespace vorn::test
